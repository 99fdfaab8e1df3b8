/*
 * Pins down the string rules for links: what counts as a package name, how text is escaped for a
 * query, how a store address is built and which addresses may be opened. The checks call static
 * functions on plain strings and need no world or opener. StorePageUrl yields nothing when the
 * package name or the query breaks a rule.
 */
#include "platform/links/LinkPolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct PackageCase {
  const char* id;
  bool valid;
};

TEST(LinkPolicy, PackageNamesFollowTheAndroidPattern) {
  const PackageCase cases[] = {
      {"com.tarvock.lidrunner", true},
      {"co.tarvock.capshot", true},
      {"a.b", true},
      {"com.Game_2.x9", true},
      {"", false},
      {"lidrunner", false},  // one part
      {"com..game", false},  // empty part
      {".com.game", false},
      {"com.game.", false},
      {"com.2game", false},            // a part starting with a digit
      {"com.game&referrer=x", false},  // would add its own query
      {"com.game;rm -rf /", false},
      {"com.game\nHost: x", false},
      {"com.ga me", false},
      {"com.gäme", false},
  };
  for (const PackageCase& c : cases) EXPECT_EQ(LinkPolicy::IsPackageName(c.id), c.valid) << c.id;
  // 2 + 253 = 255 characters is still accepted, and the next line is one over.
  EXPECT_TRUE(LinkPolicy::IsPackageName("a." + std::string(253, 'b')));
  EXPECT_FALSE(LinkPolicy::IsPackageName("a." + std::string(254, 'b')));  // 256 characters
}

TEST(LinkPolicy, PercentEncodingLeavesOnlyUnreservedBytes) {
  EXPECT_EQ(LinkPolicy::PercentEncode("spring-7_a.b~"), "spring-7_a.b~");
  // The percent sign is escaped too, so encoding twice turns an equals sign into %3D and then
  // %253D, the form seen in the referrer values below.
  EXPECT_EQ(LinkPolicy::PercentEncode("a&b=c d/%"), "a%26b%3Dc%20d%2F%25");
  // Encoding works on bytes: the two UTF-8 bytes of one letter give two escapes, and the newline
  // keeps its leading zero.
  EXPECT_EQ(LinkPolicy::PercentEncode("\xc3\xa4\n"), "%C3%A4%0A");
}

TEST(LinkPolicy, StorePagesOnlyForPackagesWithEncodedQueries) {
  EXPECT_EQ(LinkPolicy::StorePageUrl("com.tarvock.lidrunner"), "market://details?id=com.tarvock.lidrunner");
  // The query must arrive already encoded. It is appended unchanged, so %253D is not escaped a
  // second time.
  EXPECT_EQ(LinkPolicy::StorePageUrl("com.a.b", "&referrer=campaign_id%253Dx"),
            "market://details?id=com.a.b&referrer=campaign_id%253Dx");
  EXPECT_FALSE(LinkPolicy::StorePageUrl("com.a.b&x=1"));
  EXPECT_FALSE(LinkPolicy::StorePageUrl("com.a.b", "&referrer=a b"));
  EXPECT_FALSE(LinkPolicy::StorePageUrl("com.a.b", "referrer=a"));  // must start a new pair
  EXPECT_FALSE(LinkPolicy::StorePageUrl("com.a.b", "&r=%2"));       // a cut escape
}

TEST(LinkPolicy, OnlyStorePagesAndHttpsAreOpenable) {
  EXPECT_TRUE(LinkPolicy::IsOpenable("market://details?id=com.a.b"));
  EXPECT_TRUE(LinkPolicy::IsOpenable("market://details?id=com.a.b&referrer=campaign_id%253Dx"));
  EXPECT_TRUE(LinkPolicy::IsOpenable("https://community.example.com/capshot?x=1"));
  EXPECT_FALSE(LinkPolicy::IsOpenable("market://details?id=com..b"));
  EXPECT_FALSE(LinkPolicy::IsOpenable("market://details?id=com.a.b&referrer=<script>"));
  EXPECT_FALSE(LinkPolicy::IsOpenable("http://example.com/"));
  EXPECT_FALSE(LinkPolicy::IsOpenable("file:///etc/passwd"));
  EXPECT_FALSE(LinkPolicy::IsOpenable("javascript:alert(1)"));
  // The right scheme is not enough: an address without a host is refused, and so is one with a
  // space or a line break in its path.
  EXPECT_FALSE(LinkPolicy::IsOpenable("https://"));
  EXPECT_FALSE(LinkPolicy::IsOpenable("https://example.com/a b"));
  EXPECT_FALSE(LinkPolicy::IsOpenable("https://example.com/\n--flag"));
}

}  // namespace
}  // namespace platform
