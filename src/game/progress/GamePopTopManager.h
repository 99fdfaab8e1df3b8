#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "game/services/StarConfig.h"

namespace capshot {

// Holds the 1-based level pointer, the lifetime star score and the per-level star requirements.
class GamePopTopManager : public engine::SingletonPersistent<GamePopTopManager> {
 public:
  static constexpr const char* LEVEL_CURRENT_KEY = "levelcurrentkey";
  static constexpr const char* SCORE_KEY = "scorekey";

  int currentLevel = 1;
  float starScore = 0;
  int starScoreEachLevel = 0;
  std::vector<StarConfig> starsConfig;
  bool isReady = false;

  int GetCurrentLevel() const { return currentLevel; }
  void UpdateCurrentLevel(int level);
  float GetStarScore() const { return starScore; }
  void UpdateStarScore(float score);
  int GetStarScoreEachLevel() const { return starScoreEachLevel; }
  void UpdateStarScoreEachLevel(int n) { starScoreEachLevel = n; }
  // Replaces the list when the given one has entries; an empty list leaves the previous one in force.
  void SetStarsConfigList(const std::vector<StarConfig>& list);
  // The level file and stars to pass for the level pointer.
  StarConfig GetCurrentStarConfig() const;

 protected:
  void Awake() override;
};

}  // namespace capshot
