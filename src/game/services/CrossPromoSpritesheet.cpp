/*
 * Cuts the promotion spritesheet into separate frame images and plays them in a loop on one
 * picture object that moves from parent to parent. Every update first checks whether the promotion
 * has a different sheet, so one that arrives late is picked up without a call from outside; the
 * clock then picks the frame. `image` must be set before a frame can show, and SetTranform is what
 * switches the picture on.
 */
#include "game/services/CrossPromoSpritesheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/CrossPromo.h"

namespace capshot {

namespace {

// One frame of the sheet, copied out row by row.
Texture2D CutFrame(const engine::RgbaImage& sheet, int column, int row) {
  const int side = CrossPromoSheet::FRAME_SIZE;
  auto frame = std::make_shared<engine::RgbaImage>(side, side);
  const std::vector<std::uint8_t>& from = sheet.pixels();
  std::vector<std::uint8_t>& to = frame->mutablePixels();
  const std::size_t rowBytes = static_cast<std::size_t>(side) * 4;
  for (int y = 0; y < side; ++y) {
    // Byte offset of this pixel row, at 4 bytes a pixel. In a 512-wide sheet, column 1, row 1, y 0
    // gives (256 * 512 + 256) * 4 = 525312.
    const std::size_t src = (static_cast<std::size_t>(row * side + y) * sheet.width() + column * side) * 4;
    std::memcpy(to.data() + y * rowBytes, from.data() + src, rowBytes);
  }
  frame->MarkChanged();
  return frame;
}

}  // namespace

CrossPromoSpritesheet* CrossPromoSpritesheet::Create(engine::World& world) {
  engine::GameObject* object = world.scene().CreateObject("CrossPromoSpritesheet");
  object->AddComponent<engine::RectTransform>()->Stretch();
  auto* picture = object->AddComponent<engine::Image>();
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);  // the button under it takes the tap
  // Stays hidden until SetTranform has given it a place.
  picture->SetEnabled(false);
  auto* sheet = object->AddComponent<CrossPromoSpritesheet>();
  sheet->image = picture;
  return sheet;
}

void CrossPromoSpritesheet::SetTranform(engine::Transform* tf) {
  if (!tf) return;
  // Read before SetParent, which replaces it.
  engine::Transform* previous = transform().parent();
  returnParent_ = previous ? &previous->gameObject() : &tf->gameObject();
  transform().SetParent(tf, false);
  transform().SetLocalPosition({0, 0, 0});
  transform().SetLocalScale({1, 1, 1});
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    rect->Stretch();
  }
  // Frames are refreshed before the image is enabled, so a sheet that is already there shows at
  // once instead of after the next Update.
  RefreshFrames();
  if (engine::Image* picture = image.get(); picture && !picture->enabled()) picture->SetEnabled(true);
}

void CrossPromoSpritesheet::OnPutMeBack() {
  engine::GameObject* back = returnParent_.get();
  engine::Transform* current = transform().parent();
  if (back && back->activeInHierarchy() && (!current || &current->gameObject() != back)) {
    transform().SetParent(&back->transform(), false);
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalScale({1, 1, 1});
    return;
  }
  transform().SetParent(nullptr, false);
}

void CrossPromoSpritesheet::RefreshFrames() {
  CrossPromo* promo = CrossPromo::Instance();
  Texture2D sheet = promo ? promo->Spritesheet() : nullptr;
  // Compares the image objects, not their pixels. This runs on every Update, so the costly cutting
  // must happen only on a change.
  if (sheet == source_) return;
  source_ = sheet;
  frames_.clear();
  frame_ = 0;
  clock_ = 0;
  if (!sheet) return;
  const CrossPromoGrid grid = CrossPromoSheet::GridOf(sheet->width(), sheet->height());
  for (int row = 0; row < grid.y; ++row)
    for (int column = 0; column < grid.x; ++column) frames_.push_back(CutFrame(*sheet, column, row));
  ShowFrame(0);
}

void CrossPromoSpritesheet::ShowFrame(int frame) {
  engine::Image* picture = image.get();
  if (!picture || frames_.empty()) return;
  frame_ = std::clamp(frame, 0, FrameCount() - 1);
  picture->SetSprite(engine::Sprite::FromImage(frames_[frame_], "CrossPromoFrame"));
}

void CrossPromoSpritesheet::Update() {
  RefreshFrames();
  if (frames_.size() < 2) return;
  const double loop = FrameCount() / kFramesPerSecond;
  // Wrapping at the loop length keeps the clock small. With 8 frames at 12 a second the loop lasts
  // about 0.667 s, and a clock of 0.5 s shows frame 6.
  clock_ = std::fmod(clock_ + world().time().unscaledDeltaTime, loop);
  // The remainder keeps the index in range should rounding bring the product up to the frame
  // count.
  const int frame = static_cast<int>(std::floor(clock_ * kFramesPerSecond)) % FrameCount();
  if (frame != frame_) ShowFrame(frame);
}

}  // namespace capshot
