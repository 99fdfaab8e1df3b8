#pragma once

#include <vector>

#include "game/looks/BottleSaveData.h"
#include "game/looks/ItemData.h"
#include "game/looks/ThemeDataSaving.h"

namespace capshot {

// The player's looks as saved under "CHARACTER_SAVE_DATA": the chosen theme, one look per bottle
// kind, and the owned state of every face, colour and theme.
struct CharacterData {
  int currentThemeId = 0;
  std::vector<BottleSaveData> listBottleData;
  std::vector<FaceData> listFace;
  std::vector<ColorData> listColor;
  std::vector<ThemeDataSaving> listTheme;

  template <class V>
  void Fields(V& v) {
    v("currentThemeId", currentThemeId);
    v("listBottleData", listBottleData);
    v("listFace", listFace);
    v("listColor", listColor);
    v("listTheme", listTheme);
  }
};

}  // namespace capshot
