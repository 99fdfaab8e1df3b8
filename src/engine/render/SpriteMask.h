#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Pose2D.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer;

// Limits the sprites that are visible inside it (a bottle's liquid) to its rectangle: the drawn
// rect of its sprite (or its size) at its pose. The mask itself is not drawn. Masking follows the
// mask's rectangle, not the alpha of its sprite.
class SpriteMask : public Component {
 public:
  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite s) { sprite_ = std::move(s); }
  // Size in scene units; the sprite's native size until set.
  Vec2 size() const;
  void SetSize(Vec2 s) {
    size_ = s;
    sizeSet_ = true;
  }
  Rect LocalRect() const;

  // The mask a renderer that is visible inside a mask uses when none is set: the first one found
  // on the renderer's object or below its nearest ancestors.
  static SpriteMask* FindFor(const SpriteRenderer& renderer);

 private:
  Sprite sprite_;
  Vec2 size_{1, 1};
  bool sizeSet_ = false;
};

}  // namespace engine
