#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Life.h"
#include "engine/core/Singleton.h"

namespace capshot {

// Shows the decoration of the chosen theme in this scene. Screens call LoadSavingTheme when they
// start and after the player picks a theme.
class ThemeManager : public engine::SingletonSceneBehavior<ThemeManager> {
 public:
  // One decoration object per theme, by themeID.
  std::vector<engine::Ref<engine::GameObject>> _listTheme;
  // Whether this scene shows a theme at all.
  bool isShowingTheme = true;

  // The saved theme (CharacterDataController's current theme; 0 without one).
  void LoadSavingTheme();
  // Hides every decoration, then (when themes show here) shows the one of themeID; an id past the
  // list (or below 0) shows decoration 0.
  void UpdateThemeWithID(int themeID);
  // The decoration shown, -1 for none.
  int shownTheme() const { return shown_; }

 private:
  int shown_ = -1;
};

}  // namespace capshot
