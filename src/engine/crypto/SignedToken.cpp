/*
 * Signs payloads and checks them again, using HMAC-SHA256 and unpadded base64url text. Issuing
 * runs from claims to JSON to a signed token; verifying goes the other way and looks at the JSON
 * only after the mac has matched. Failed checks come back as nullopt without a reason.
 */
#include "engine/crypto/SignedToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The order must agree with AlphabetIndex, which computes the same positions by arithmetic.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int AlphabetIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Returns raw bytes, not text; they may include zeros, hence the explicit length.
std::string Mac(std::string_view key, std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &length);
  return {reinterpret_cast<const char*>(out.data()), length};
}

}  // namespace

std::string EncodeBase64Url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    // Bits already written stay above the low `bits` bits of the buffer; the mask drops them and
    // later shifts push them out.
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(buffer >> bits) & 0x3F]);
    }
  }
  // Pads the last bits with zeros on the right. "M" (0x4D) first gives 19, 'T'; its remaining bits
  // 01 become 010000, 16, so the text is "TQ".
  if (bits > 0) out.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3F]);
  return out;
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
  // A single character left after groups of four holds 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int index = AlphabetIndex(c);
    if (index < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<std::uint32_t>(index);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  // Leftover bits must be zero, or two texts would decode to the same bytes.
  if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

std::string SignToken(std::string_view key, std::string_view payload) {
  return EncodeBase64Url(payload) + "." + EncodeBase64Url(Mac(key, payload));
}

std::optional<std::string> VerifySignedToken(std::string_view key, std::string_view token) {
  if (key.empty()) return std::nullopt;
  const auto dot = token.find('.');
  // Exactly one dot is allowed, so the split into payload and mac is unambiguous.
  if (dot == std::string_view::npos || token.find('.', dot + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  auto payload = DecodeBase64Url(token.substr(0, dot));
  const auto mac = DecodeBase64Url(token.substr(dot + 1));
  if (!payload || !mac) return std::nullopt;
  // The mac covers the decoded bytes, matching what SignToken signed, not their base64url text.
  const std::string expected = Mac(key, *payload);
  // Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both sides.
  if (mac->size() != expected.size() || CRYPTO_memcmp(mac->data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  return payload;
}

std::string IssueClaimsToken(std::string_view key, const TokenClaims& claims) {
  const nlohmann::json payload = {{"sub", claims.subject}, {"exp", claims.expiresAt}};
  // dump() throws if the subject is not valid UTF-8.
  return SignToken(key, payload.dump());
}

std::optional<TokenClaims> VerifyClaimsToken(std::string_view key, std::string_view token, std::int64_t now) {
  const auto payload = VerifySignedToken(key, token);
  if (!payload) return std::nullopt;
  // With exceptions turned off, bad JSON yields a discarded value, which the object check below
  // rejects.
  const auto json = nlohmann::json::parse(*payload, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto sub = json.find("sub");
  const auto exp = json.find("exp");
  if (sub == json.end() || !sub->is_string() || sub->get<std::string>().empty()) return std::nullopt;
  // A fractional or quoted expiry is refused rather than converted.
  if (exp == json.end() || !exp->is_number_integer()) return std::nullopt;
  TokenClaims claims{sub->get<std::string>(), exp->get<std::int64_t>()};
  if (now >= claims.expiresAt) return std::nullopt;
  return claims;
}

}  // namespace engine
