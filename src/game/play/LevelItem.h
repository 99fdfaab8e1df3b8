#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace capshot {

// One level button of the level screen: its number, its best stars, or the locked face.
class LevelItem : public engine::Component {
 public:
  // ---- Authored ----
  int level = 0;  // 1-based
  engine::Text* levelName = nullptr;
  engine::Text* unblockLevelName = nullptr;
  engine::Ref<engine::GameObject> unblockLevelObj;  // the locked face
  engine::Ref<engine::GameObject> starsObject;
  engine::Ref<engine::GameObject> star1, star2, star3;
  engine::Ref<engine::GameObject> levelButton;

  // ---- Wired by the level screen ----
  // The number of levels the index holds: a button past it has no level to load and stays locked.
  int countLevel = 0;
  // Shows the play area once the pointer is on this level.
  std::function<void(int level)> onPlayLevel;

  void Setup(int n);
  bool IsUnlocked() const { return unlocked_; }
  void OnClickLevelItem();
  void OnClickBlockButton();

 private:
  bool unlocked_ = false;
};

}  // namespace capshot
