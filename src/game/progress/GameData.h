#pragma once

#include <string>
#include <vector>

#include "game/looks/ThemeDataSaving.h"

namespace capshot {

// One level's saved state: stars -1 = locked, 0..3 = unlocked with that best count.
struct LevelSavingData {
  int levelID = -1;
  int stars = -1;
  template <class V>
  void Fields(V& v) {
    v("levelID", levelID);
    v("stars", stars);
  }
};

// The saved progress record.
struct GameData {
  int currentLevel = 0;  // written as 0: the level pointer lives in GamePopTopManager
  int currentLastUnlockEpisode = 0;
  int currentThemeId = 0;  // written as 0: the chosen theme lives in the item data
  std::vector<LevelSavingData> listLevel;
  std::vector<ThemeDataSaving> listTheme;
  template <class V>
  void Fields(V& v) {
    v("currentLevel", currentLevel);
    v("currentLastUnlockEpisode", currentLastUnlockEpisode);
    v("currentThemeId", currentThemeId);
    v("listLevel", listLevel);
    v("listTheme", listTheme);
  }
};

// A computed view of one chapter; never stored.
struct ChapterSavingData {
  int chapID = 0;
  int totalStars = 0;
  bool isUnlock = false;
  int requireStars = 0;
};

// The cloud-saved record.
struct SyncGameData {
  int Currency = 0;
  template <class V>
  void Fields(V& v) {
    v("Currency", Currency);
  }
};

}  // namespace capshot
