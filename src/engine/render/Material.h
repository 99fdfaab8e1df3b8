#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/Sprite.h"

namespace engine {

// Drawing parameters shared by the renderers that point at it. Properties are looked up by name.
// The two-colour gradient: when "_Color1" and "_Color2" are both set, the sprite is multiplied by a
// vertical gradient from _Color1 at its bottom edge to _Color2 at its top edge.
class Material {
 public:
  static constexpr const char* kGradientBottom = "_Color1";
  static constexpr const char* kGradientTop = "_Color2";
  // A texture here replaces the renderer's own sprite (a billboard showing a render texture).
  static constexpr const char* kMainTexture = "_MainTex";

  explicit Material(std::string name = "Sprites-Default") : name_(std::move(name)) {}
  // A gradient material, white to white until its colours are set.
  static std::shared_ptr<Material> Gradient(Color bottom = Color::White(), Color top = Color::White());

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetColor(const std::string& property, Color c) { colors_[property] = c; }
  // White when the property was never set.
  Color GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
  void SetFloat(const std::string& property, float v) { floats_[property] = v; }
  float GetFloat(const std::string& property, float fallback = 0) const;
  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }

  void SetTexture(const std::string& property, Sprite sprite) { textures_[property] = std::move(sprite); }
  // nullptr when the property was never set.
  const Sprite* GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : &it->second;
  }

  bool HasGradient() const { return HasColor(kGradientBottom) && HasColor(kGradientTop); }

  // A copy for one renderer ("material" as opposed to "sharedMaterial").
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::string name_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, Sprite> textures_;
};

}  // namespace engine
