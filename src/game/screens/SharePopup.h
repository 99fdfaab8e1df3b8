#pragma once

#include <string>

namespace engine {
class World;
}

namespace capshot {

class ShareManager;

// The share manager of the play scene and the share popup the end screen's share button opens
// (MenuType::SHARE_POPUP): the captured picture in a frame, a share button and a close button.
class SharePopup {
 public:
  // `shareLink` is the build's share link (the settings' shareURL).
  static ShareManager* Build(engine::World& world, const std::string& shareLink);
  // Opens the popup over the end screen.
  static void Open();
};

}  // namespace capshot
