#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class RenderContext;
class RectTransform;
struct UiNode;

// Something the UI draws inside its rect transform: images and text. A graphic with raycastTarget
// set takes presses (and so hides whatever is under it from the pointer).
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
  }
  // This graphic's own copy of its material (made on first use).
  Material& material();

  // Press/disabled tint from a button, multiplied into the colour.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  // Extra alpha a toggle uses to show or hide its checkmark.
  float alphaMultiplier() const { return alphaMultiplier_; }
  void SetAlphaMultiplier(float a) { alphaMultiplier_ = a; }

  RectTransform* rectTransform() const;

  // Final colour of this graphic at a node.
  Color DrawColor(const UiNode& node) const;
  virtual void DrawUi(RenderContext& context, const UiNode& node) = 0;
  // Hit test in local units (around the pivot).
  virtual bool HitLocal(Vec2 local, const UiNode& node) const;

 protected:
  void Awake() override;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  float alphaMultiplier_ = 1;
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

// Components a layout group can ask for their natural size (text, images).
class LayoutSizeSource {
 public:
  virtual ~LayoutSizeSource() = default;
  virtual Vec2 PreferredLayoutSize() = 0;
};

}  // namespace engine
