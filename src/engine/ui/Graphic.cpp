/*
 * Gives every UI graphic a rect transform, a material copied only when someone wants to change it,
 * and a colour combined from its own settings and the alpha inherited through its node.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

Material& Graphic::material() {
  // The flag prevents another clone on later calls, until SetSharedMaterial clears it.
  if (!ownsMaterial_) {
    material_ = material_ ? material_->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material_;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::DrawColor(const UiNode& node) const {
  Color c = color_ * tint_;
  c.a *= node.alpha * alphaMultiplier_;
  return c;
}

bool Graphic::HitLocal(Vec2 local, const UiNode& node) const { return node.rect.Contains(local); }

}  // namespace engine
