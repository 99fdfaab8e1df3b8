/*
 * Draws one entry of _listColor whenever the component is enabled and writes its two colours to
 * the sprite's material, looking the renderer up on the same object when none is set.
 */
#include "game/objects/BackgroundGradient.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace capshot {

void BackgroundGradient::OnEnable() {
  if (!imgBg) imgBg = GetComponent<engine::SpriteRenderer>();
  // No gradients: the background keeps the colours it has.
  if (!imgBg || _listColor.empty()) return;
  const int last = static_cast<int>(_listColor.size()) - 1;
  int index = world().random().Stream(kRandomStream).RangeInt(0, last);
  // An index outside 0 to last falls back to the first gradient, which keeps the lookup in range.
  if (index < 0 || index > last) index = 0;
  const GradientColor& pick = _listColor[static_cast<size_t>(index)];
  engine::Material& material = imgBg->material();
  material.SetColor(engine::Material::kGradientBottom, pick.colorButtom);
  material.SetColor(engine::Material::kGradientTop, pick.colorTop);
}

}  // namespace capshot
