#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace capshot {

// Social network user ids are digits; anything else from outside is no id of ours.
struct SocialIds {
  static constexpr std::size_t kMaxLength = 32;
  static bool IsUserId(std::string_view id);
  // The preference key of a friend's invite reward: "fbfriend_" + the id, only for an id of digits,
  // so no friend id can reach another key.
  static constexpr const char* kFriendKeyPrefix = "fbfriend_";
  static std::optional<std::string> FriendKey(std::string_view id);
};

}  // namespace capshot
