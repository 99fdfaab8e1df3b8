/*
 * Builds the two-colour gradient material and looks up properties by name, with a default for
 * missing ones.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Gradient(Color bottom, Color top) {
  auto m = std::make_shared<Material>("Gradient");
  // Setting both colours makes HasGradient true from the start, even for white to white.
  m->SetColor(kGradientBottom, bottom);
  m->SetColor(kGradientTop, top);
  return m;
}

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::White() : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

}  // namespace engine
