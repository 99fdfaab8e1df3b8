#include "engine/render/SpriteMask.h"

#include "engine/core/GameObject.h"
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

SpriteMask* SpriteMask::FindFor(const SpriteRenderer& renderer) {
  for (const GameObject* o = &renderer.gameObject(); o; o = o->parent())
    if (SpriteMask* m = o->GetComponentInChildren<SpriteMask>()) return m;
  return nullptr;
}

}  // namespace engine
