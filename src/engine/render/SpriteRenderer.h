#pragma once

#include <memory>

#include "engine/core/Life.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

// Simple stretches the whole sprite over the drawn size; Sliced keeps the border insets at their
// own size (in scene units: border pixels / pixels per unit) and stretches the middle. Tiled is
// drawn as Sliced.
enum class SpriteDrawMode { Simple, Sliced, Tiled };
// VisibleInsideMask shows only what lies inside a sprite mask (the set one, else the nearest one
// found from this object up); without any mask nothing shows.
enum class SpriteMaskInteraction { None, VisibleInsideMask };

class SpriteMask;

// Draws a sprite at its object's pose. The drawn size is the sprite's native size until SetSize
// gives another one (lids and bodies are sized this way, so size changes the shape, not the scale).
class SpriteRenderer : public Renderable {
 public:
  const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }

  // Drawn size in scene units (before the transform's scale).
  Vec2 size() const;
  void SetSize(Vec2 size) {
    size_ = size;
    sizeSet_ = true;
  }
  SpriteDrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool f) { flipY_ = f; }

  SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }
  void SetMask(SpriteMask* mask);

  // The material shared with other renderers (may be null: plain sprite drawing).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
  }
  // This renderer's own copy of its material, made on first use; changing it touches no one else.
  Material& material();

  // Drawn rectangle around the pivot, local units.
  Rect LocalRect() const;
  // World-space box around the drawn sprite at its transform.
  Rect bounds() const;

  void Render(RenderContext& context, const DrawState& state) override;

 private:
  Sprite sprite_;
  Vec2 size_{1, 1};
  bool sizeSet_ = false;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Color color_ = Color::White();
  bool flipX_ = false, flipY_ = false;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
  Ref<SpriteMask> mask_;
};

// Colours a mesh with a renderer's tint and its material's gradient over a local y span.
VertexColors MaterialColors(Color tint, const Material* material, float minY, float maxY);

}  // namespace engine
