#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/render/Pose2D.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer;

// Limits the sprites that are visible inside it (a bottle's liquid) to its shape at its pose: the
// outline it is given (the outline of its sprite's opaque part, such as a glass's inside), else the
// drawn rect of its sprite (or its size). The mask itself is not drawn. A mask may lie within another
// (a moving box within the still glass): then only what both show is visible.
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
  // The shape as a polygon in local units (any simple polygon, either winding); none: the rect.
  const std::vector<Vec2>& outline() const { return outline_; }
  void SetOutline(std::vector<Vec2> points);
  // The shape in local units as convex pieces that do not overlap.
  const std::vector<std::vector<Vec2>>& LocalPieces() const;
  SpriteMask* within() const { return within_.get(); }
  void SetWithin(SpriteMask* outer);

  // The mask a renderer that is visible inside a mask uses when none is set: the first one found
  // on the renderer's object or below its nearest ancestors.
  static SpriteMask* FindFor(const SpriteRenderer& renderer);

 private:
  Sprite sprite_;
  Vec2 size_{1, 1};
  bool sizeSet_ = false;
  std::vector<Vec2> outline_;
  mutable std::vector<std::vector<Vec2>> pieces_;
  mutable bool piecesFromRect_ = true;
  mutable Rect piecesRect_{};
  Ref<SpriteMask> within_;
};

}  // namespace engine
