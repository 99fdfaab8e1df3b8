/*
 * Works out a mask's shape in local units as convex pieces, and finds the mask for a renderer. An
 * outline of three or more points is triangulated once, when set; otherwise LocalPieces makes a
 * single rectangle from the size and pivot.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaskShape.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

Vec2 SpriteMask::size() const {
  if (sizeSet_) return size_;
  const Vec2 native = sprite_.valid() ? sprite_.NativeSize() : Vec2{};
  return native.x > 0 && native.y > 0 ? native : Vec2{1, 1};
}

Rect SpriteMask::LocalRect() const {
  const Vec2 s = size();
  const Vec2 p = sprite_.pivot();
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

void SpriteMask::SetOutline(std::vector<Vec2> points) {
  outline_ = std::move(points);
  pieces_ = outline_.size() >= 3 ? mask_shape::Triangulate(outline_) : std::vector<std::vector<Vec2>>{};
  piecesFromRect_ = outline_.size() < 3;
}

const std::vector<std::vector<Vec2>>& SpriteMask::LocalPieces() const {
  if (piecesFromRect_) {
    const Rect r = LocalRect();
    // SetSprite and SetSize leave the pieces alone, so the rectangle is compared here and rebuilt
    // when it differs.
    if (pieces_.empty() || r.x != piecesRect_.x || r.y != piecesRect_.y || r.width != piecesRect_.width ||
        r.height != piecesRect_.height) {
      piecesRect_ = r;
      pieces_ = {{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}};
    }
  }
  return pieces_;
}

void SpriteMask::SetWithin(SpriteMask* outer) { within_ = outer; }

SpriteMask* SpriteMask::FindFor(const SpriteRenderer& renderer) {
  // Each step up searches a larger subtree, so the nearest ancestor with a mask wins.
  for (const GameObject* o = &renderer.gameObject(); o; o = o->parent())
    if (SpriteMask* m = o->GetComponentInChildren<SpriteMask>()) return m;
  return nullptr;
}

}  // namespace engine
