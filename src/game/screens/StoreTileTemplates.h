#pragma once

#include "engine/core/Template.h"

namespace engine {
class World;
}

namespace capshot {

// The store's tile templates: "store/FaceItem", "store/ColorItem", "store/ThemeItem" (a tile root
// with its button, pictures, price marker, worn marks, rank badge and "new" badge).
struct StoreTileTemplates {
  static constexpr const char* kFace = "store/FaceItem";
  static constexpr const char* kColor = "store/ColorItem";
  static constexpr const char* kTheme = "store/ThemeItem";
  static constexpr float kThemeWidth = 470;
  static constexpr float kThemeHeight = 420;
  static constexpr const char* kBadge = "store/NotifyBadge";
  static void Register(engine::World& world);
  // The badge template (registered first when missing).
  static engine::Template Badge(engine::World& world);
};

}  // namespace capshot
