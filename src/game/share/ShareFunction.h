#pragma once

#include "engine/core/Engine.h"
#include "game/menus/PopupItem.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace capshot {

// The share popup: the captured picture and a share button that hands it to the share sheet.
class ShareFunction : public PopupItem {
 public:
  engine::Image* image = nullptr;            // shows the captured picture
  engine::GameObject* gemAmount = nullptr;   // the gem counter (no reward is attached to sharing)
  engine::GameObject* objData = nullptr;     // the picture and the share button
  engine::GameObject* objSharing = nullptr;  // shown while the picture is being written
  // The picture is fitted into this box (canvas units) at the shape it was captured in; `frame` (the
  // picture's border) follows it with `border` on each side.
  engine::Vec2 pictureBox{600, 860};
  engine::RectTransform* frame = nullptr;
  float border = 14;

  MenuType GetMenuType() const override { return MenuType::SHARE_POPUP; }
  void OnClickShareButton();

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace capshot
