/*
 * Fills the share popup when it opens and keeps its sharing notice in step with the share task.
 * Enabling fits the last capture into the picture box, if there is one. A tap on the button asks
 * ShareManager to start a share, and LateUpdate hides the notice once IsSharing() is false.
 */
#include "game/share/ShareFunction.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/EventsDef.h"
#include "game/services/TrackingManager.h"
#include "game/share/ShareManager.h"

namespace capshot {

void ShareFunction::OnEnable() {
  if (objData) objData->SetActive(true);
  if (objSharing) objSharing->SetActive(false);
  ShareManager* share = ShareManager::Instance();
  if (!image || !share || !share->screenShot() || share->screenShot()->empty()) return;
  const engine::RgbaImage& picture = *share->screenShot();
  image->SetSprite(engine::Sprite::FromImage(share->screenShot(), "shareImage"));
  image->SetPreserveAspect(true);
  const float aspect = static_cast<float>(picture.width()) / static_cast<float>(picture.height());
  engine::Vec2 size{pictureBox.y * aspect, pictureBox.y};
  // The height is tried first. A 1080x1920 capture in a 600x860 box gets 483.75x860; a 1920x1080
  // one would be about 1529 wide, so the width limits it and it becomes 600x337.5.
  if (size.x > pictureBox.x) size = {pictureBox.x, pictureBox.x / aspect};
  image->rectTransform()->SetSizeDelta(size);
  if (frame) frame->SetSizeDelta({size.x + 2 * border, size.y + 2 * border});
}

void ShareFunction::LateUpdate() {
  ShareManager* share = ShareManager::Instance();
  if (objSharing && objSharing->activeSelf() && (!share || !share->IsSharing())) objSharing->SetActive(false);
}

void ShareFunction::OnClickShareButton() {
  if (TrackingManager* tracking = TrackingManager::Instance())
    tracking->SendEvent(EventsDef::ENDGAME_BTN_SHARE_CLICKED);
  ShareManager* share = ShareManager::Instance();
  if (share && share->Share() && objSharing) objSharing->SetActive(true);
}

}  // namespace capshot
