/*
 * Checks three layers that build on each other: unpadded URL-safe Base64, a signed token holding
 * an encoded payload before a dot, and a claims token whose payload is JSON with a subject and an
 * expiry. Decoding and verifying return an optional, and a refusal is an empty one.
 */
#include "engine/crypto/SignedToken.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

constexpr std::string_view kKey = "dev-social-key-change-me";

TEST(Base64Url, RoundTripsEveryLengthAndByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    // The string grows by one byte a round, so lengths 1 to 256 are tried and the last holds every
    // byte value.
    bytes.push_back(static_cast<char>(i));
    const auto decoded = DecodeBase64Url(EncodeBase64Url(bytes));
    ASSERT_TRUE(decoded.has_value()) << i;
    EXPECT_EQ(*decoded, bytes);
  }
  // The bits 111110 111111 1111, padded with 00, are 62, 63 and 60: "-", "_" and "8".
  EXPECT_EQ(EncodeBase64Url("\xfb\xff"), "-_8");
}

TEST(Base64Url, RefusesTextOutsideTheAlphabet) {
  // "-_9" would decode to the same bytes as "-_8" but has a stray low bit set, so each byte string
  // keeps a single spelling. A lone "a" holds only six bits.
  for (const char* bad : {"ab=", "a+b/", "a", "ab cd", "-_9"}) {
    EXPECT_FALSE(DecodeBase64Url(bad).has_value()) << bad;
  }
}

TEST(SignedToken, CarriesItsPayloadUnderTheRightKeyOnly) {
  const std::string token = SignToken(kKey, R"({"sub":"1001"})");
  EXPECT_EQ(VerifySignedToken(kKey, token), R"({"sub":"1001"})");
  EXPECT_FALSE(VerifySignedToken("another key", token).has_value());
  EXPECT_FALSE(VerifySignedToken("", SignToken("", "x")).has_value());
}

TEST(SignedToken, RefusesATamperedOrMalformedToken) {
  const std::string token = SignToken(kKey, R"({"sub":"1001"})");
  // The new payload keeps the old token's dot and signature.
  const std::string forgedPayload = EncodeBase64Url(R"({"sub":"1002"})") + token.substr(token.find('.'));
  std::string flipped = token;
  // Picks a letter that differs from the present one, so the token really changes.
  flipped.back() = flipped.back() == 'A' ? 'B' : 'A';
  for (const std::string& bad : {forgedPayload, flipped, token.substr(0, token.find('.')), token + ".x",
                                 std::string("."), std::string()}) {
    EXPECT_FALSE(VerifySignedToken(kKey, bad).has_value()) << bad;
  }
}

TEST(ClaimsToken, HoldsUntilItsExpiry) {
  const std::string token = IssueClaimsToken(kKey, {"1001", 2000});
  const auto claims = VerifyClaimsToken(kKey, token, 1999);
  ASSERT_TRUE(claims.has_value());
  EXPECT_EQ(claims->subject, "1001");
  EXPECT_EQ(claims->expiresAt, 2000);
  // The expiry second itself is already too late: 1999 passes, 2000 does not.
  EXPECT_FALSE(VerifyClaimsToken(kKey, token, 2000).has_value());
}

TEST(ClaimsToken, RefusesSignedPayloadsThatAreNotClaims) {
  for (const char* payload : {"not json", "[]", R"({"exp":5000})", R"({"sub":"","exp":5000})",
                              R"({"sub":7,"exp":5000})", R"({"sub":"1","exp":"5000"})"}) {
    // These payloads are properly signed and the time is 0, so the refusal must come from the
    // claims check.
    EXPECT_FALSE(VerifyClaimsToken(kKey, SignToken(kKey, payload), 0).has_value()) << payload;
  }
}

}  // namespace
}  // namespace engine
