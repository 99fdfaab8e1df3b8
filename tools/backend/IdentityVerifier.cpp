/*
 * Turns a signed token into a player's social id by passing key, token and current time to the
 * engine's token check and keeping just the subject.
 */
#include "backend/IdentityVerifier.h"

#include "engine/crypto/SignedToken.h"

namespace backend {

std::optional<std::string> SignedTokenVerifier::Verify(std::string_view token,
                                                       std::int64_t nowSeconds) const {
  if (key_.empty() || token.empty()) return std::nullopt;
  auto claims = engine::VerifyClaimsToken(key_, token, nowSeconds);
  if (!claims) return std::nullopt;
  return std::move(claims->subject);
}

}  // namespace backend
