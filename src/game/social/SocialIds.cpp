/*
 * Accepts an id of 1 to 32 ASCII digits and builds a friend's preference key only from an id that
 * passes.
 */
#include "game/social/SocialIds.h"

#include <algorithm>

namespace capshot {

bool SocialIds::IsUserId(std::string_view id) {
  return !id.empty() && id.size() <= kMaxLength &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> SocialIds::FriendKey(std::string_view id) {
  if (!IsUserId(id)) return std::nullopt;
  return std::string(kFriendKeyPrefix) + std::string(id);
}

}  // namespace capshot
