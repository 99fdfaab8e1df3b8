#pragma once

#include <vector>

#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace capshot {

class SocialMenu;

// The social screen on the menu stack (MenuType::SOCIAL_MENU): friends to send gifts to and the gifts
// received, each a list of reusable rows, with the login or logout button at its foot.
struct SocialScreens {
  static constexpr const char* kSendRow = "social/GiftFriendItem";
  static constexpr const char* kInboxRow = "social/GiftInboxItem";

  static void Register(engine::World& world);
  // Pushes the screen; the send tab first.
  static SocialMenu* Open(engine::World& world);
  // The gift button's face pictures, by face item id.
  static std::vector<engine::Sprite> FacePreviews();
};

}  // namespace capshot
