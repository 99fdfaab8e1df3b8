#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A token that carries a payload and proves who issued it: "<payload>.<mac>", both base64url without
// padding, where mac = HMAC-SHA256(key, payload bytes). The payload is readable by anyone; only its
// integrity is protected, so it must never hold a secret.
std::string SignToken(std::string_view key, std::string_view payload);

// The payload when `token` is well formed and its mac matches under `key` (compared in constant time);
// nullopt otherwise. An empty key verifies nothing.
std::optional<std::string> VerifySignedToken(std::string_view key, std::string_view token);

// Who a token speaks for and until when (UTC epoch seconds), carried as the JSON payload
// {"sub": subject, "exp": expiresAt}.
struct TokenClaims {
  std::string subject;
  std::int64_t expiresAt = 0;
};

std::string IssueClaimsToken(std::string_view key, const TokenClaims& claims);

// The claims of a genuine token that has not expired at `now` (a token is expired once `now` reaches
// its expiry); nullopt for a forged, malformed or expired token, or one without a subject.
std::optional<TokenClaims> VerifyClaimsToken(std::string_view key, std::string_view token, std::int64_t now);

std::string EncodeBase64Url(std::string_view bytes);
// nullopt for text outside the base64url alphabet, with padding, or of an impossible length.
std::optional<std::string> DecodeBase64Url(std::string_view text);

}  // namespace engine
