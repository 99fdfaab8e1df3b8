/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position.
 * ApplyLayout does the full computation and stores the parent size and anchor point that the
 * setters reuse between passes. The last written position is kept so that outside moves can be
 * told from its own.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::WritePosition() {
  Transform& t = transform();
  const Vec2 p = anchorRef_ + anchoredPosition_;
  t.SetLocalPosition({p.x, p.y, t.localPosition().z});
  // Must match what was just written, or the next ApplyLayout would count this write as an outside
  // move.
  written_ = p;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  anchoredPosition_ = p;
  if (laidOut_) WritePosition();
}

void RectTransform::SetSize(Vec2 size) {
  // Inverse of the size formula in ApplyLayout: anchors 0 to 1 in a parent 400 wide and a size of
  // 300 give a delta of -100.
  sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * parentSize_.x,
                size.y - (anchorMax_.y - anchorMin_.y) * parentSize_.y};
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {};
  sizeDelta_ = {};
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
  if (laidOut_) {
    // Someone moved the transform since the last pass: keep the move.
    const Vec3 lp = transform().localPosition();
    if (lp.x != written_.x || lp.y != written_.y) anchoredPosition_ += Vec2{lp.x, lp.y} - written_;
  }
  parentSize_ = {parentRect.width, parentRect.height};
  const Vec2 aMin{parentRect.x + anchorMin_.x * parentRect.width,
                  parentRect.y + anchorMin_.y * parentRect.height};
  const Vec2 aMax{parentRect.x + anchorMax_.x * parentRect.width,
                  parentRect.y + anchorMax_.y * parentRect.height};
  const Vec2 size = (aMax - aMin) + sizeDelta_;
  anchorRef_ = {aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  laidOut_ = true;
  WritePosition();
}

}  // namespace engine
