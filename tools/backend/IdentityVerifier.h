#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace backend {

// Works out which social (Facebook) player a request speaks for, from the access token the game
// sends in the "Social-Token" header. A real provider check (asking the provider about the token)
// would be another implementation of this; the server never takes a player's id from a body.
class IdentityVerifier {
 public:
  virtual ~IdentityVerifier() = default;
  // The player's social id, or nullopt for a missing, forged, malformed or expired token.
  // `nowSeconds` is UTC epoch seconds.
  virtual std::optional<std::string> Verify(std::string_view token, std::int64_t nowSeconds) const = 0;
};

// Tokens the development social stand-in issues: signed claims under a shared key, whose subject
// is the player's social id. An empty key accepts no token at all.
class SignedTokenVerifier final : public IdentityVerifier {
 public:
  explicit SignedTokenVerifier(std::string key) : key_(std::move(key)) {}
  std::optional<std::string> Verify(std::string_view token, std::int64_t nowSeconds) const override;

 private:
  std::string key_;
};

}  // namespace backend
