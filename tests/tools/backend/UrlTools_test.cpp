/*
 * Checks the backend's small text helpers one by one: splitting addresses, percent and Base64
 * coding, random ids, content stamps and string comparison. The tests share no state and need no
 * server, so they can run in any order. Most compare fixed inputs with exact results, including
 * malformed input that must be refused or passed through unchanged.
 */
#include "backend/UrlTools.h"

#include <gtest/gtest.h>

namespace capshot::test {
namespace {

TEST(UrlTools, ParsesOnlyPlainHttpAddresses) {
  struct Case {
    const char* text;
    bool ok;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
    const char* query;
  };
  // Accepted addresses come out normalised: scheme and host in lower case, port 80 or 443 when
  // none is given, an empty path as "/", the fragment dropped and the IPv6 brackets removed.
  // Refused are user names, other or absent schemes, empty hosts, spaces, and ports that are zero,
  // above 65535 or followed by letters.
  const Case cases[] = {
      {"http://127.0.0.1:8765/config/a.json", true, "http", "127.0.0.1", 8765, "/config/a.json", ""},
      {"HTTPS://Example.COM", true, "https", "example.com", 443, "/", ""},
      {"http://host/p?x=1#frag", true, "http", "host", 80, "/p", "x=1"},
      {"http://[::1]:9000/x", true, "http", "::1", 9000, "/x", ""},
      {"http://a:b@host/", false, "", "", 0, "", ""},
      {"http://host:0/", false, "", "", 0, "", ""},
      {"http://host:70000/", false, "", "", 0, "", ""},
      {"http://host:12ab/", false, "", "", 0, "", ""},
      {"http:///path", false, "", "", 0, "", ""},
      {"ftp://host/", false, "", "", 0, "", ""},
      {"host/path", false, "", "", 0, "", ""},
      {"http://ho st/", false, "", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    const auto url = backend::ParseUrl(c.text);
    ASSERT_EQ(url.has_value(), c.ok) << c.text;
    // A refused address has no parts to compare, so its remaining columns are unused.
    if (!url) continue;
    EXPECT_EQ(url->scheme, c.scheme) << c.text;
    EXPECT_EQ(url->host, c.host) << c.text;
    EXPECT_EQ(url->port, c.port) << c.text;
    EXPECT_EQ(url->path, c.path) << c.text;
    EXPECT_EQ(url->query, c.query) << c.text;
  }
  // Origin puts back the brackets that host leaves out; without them the port could not be told
  // from the address.
  EXPECT_EQ(backend::ParseUrl("http://[::1]:9000/")->Origin(), "http://[::1]:9000");
}

TEST(UrlTools, PercentCodingRoundTripsAndKeepsBrokenSequences) {
  // Hex digits work in either case, and a plus stays a plus instead of becoming a space as in form
  // data.
  EXPECT_EQ(backend::PercentDecode("a%2Fb%3a%20c+d"), "a/b: c+d");
  EXPECT_EQ(backend::PercentDecode("100%"), "100%");
  // Neither "zz" nor a lone "4" is a pair of hex digits, so the text is kept as it is.
  EXPECT_EQ(backend::PercentDecode("%zz%4"), "%zz%4");
  const std::string address = "http://127.0.0.1:8765/config/x.json?a=1&b=two words";
  EXPECT_EQ(backend::PercentDecode(backend::PercentEncode(address)), address);
  EXPECT_EQ(backend::PercentEncode("a-b_c.d~e/f"), "a-b_c.d~e%2Ff");
}

TEST(UrlTools, DecodesStandardBase64Only) {
  EXPECT_EQ(backend::DecodeBase64("aHR0cDovLzEyNy4wLjAuMTo4NzY1Lw=="), "http://127.0.0.1:8765/");
  // One, two and three bytes need two, one and no padding signs.
  EXPECT_EQ(backend::DecodeBase64("YQ=="), "a");
  EXPECT_EQ(backend::DecodeBase64("YWI="), "ab");
  EXPECT_EQ(backend::DecodeBase64("YWJj"), "abc");
  EXPECT_EQ(backend::DecodeBase64(""), "");
  // Three characters without padding are refused, not completed.
  EXPECT_FALSE(backend::DecodeBase64("YWJ"));
  EXPECT_FALSE(backend::DecodeBase64("http://x/"));
  EXPECT_FALSE(backend::DecodeBase64("YW J"));
}

TEST(UrlTools, RandomIdsAreLongAndDistinct) {
  // Each of the 16 bytes becomes two hex digits, hence 32 characters.
  const std::string a = backend::RandomHex(16);
  const std::string b = backend::RandomHex(16);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(UrlTools, ContentStampFollowsTheContent) {
  EXPECT_EQ(backend::ContentStamp("abc"), backend::ContentStamp("abc"));
  EXPECT_NE(backend::ContentStamp("abc"), backend::ContentStamp("abd"));
  EXPECT_EQ(backend::ContentStamp("").size(), 16u);
}

TEST(UrlTools, ConstantTimeEqualsIsPlainEquality) {
  EXPECT_TRUE(backend::ConstantTimeEquals("token", "token"));
  EXPECT_FALSE(backend::ConstantTimeEquals("token", "tokem"));
  // A shared beginning is not enough: the lengths must match too.
  EXPECT_FALSE(backend::ConstantTimeEquals("token", "token2"));
  EXPECT_FALSE(backend::ConstantTimeEquals("", "x"));
  EXPECT_TRUE(backend::ConstantTimeEquals("", ""));
}

}  // namespace
}  // namespace capshot::test
