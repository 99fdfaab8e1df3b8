#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace capshot {

class ThemeManager;

// Builds a scene's ThemeManager with one decoration per theme id 0..10, drawn from
// assets/art/backgrounds/theme_NN. Decorations start hidden; LoadSavingTheme shows the chosen one.
class ThemeDecor {
 public:
  static constexpr int kThemeCount = 11;
  // The drawings are 1080 x 1920 (9:16).
  static constexpr float kAspect = 1080.0f / 1920.0f;
  static constexpr int kDefaultSortingOrder = -50;

  // In the world: sprites of the given height (scene units) centred on the manager's object, drawn
  // above the background and below the play objects.
  static ThemeManager* Build(engine::Scene& scene, engine::GameObject* parent, float height,
                             bool isShowingTheme = true, int sortingOrder = kDefaultSortingOrder);
  // On a canvas: images that fill the parent's rectangle (screens made of UI).
  static ThemeManager* BuildUI(engine::Scene& scene, engine::GameObject* canvasParent,
                               bool isShowingTheme = true);

  // "backgrounds/theme_03".
  static std::string ThemeArt(int themeID);
};

}  // namespace capshot
