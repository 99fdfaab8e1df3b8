#include "game/progress/GamePopTopManager.h"

#include "game/core/OfflineData.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

void GamePopTopManager::Awake() {
  starScore = OfflineData::GetFloat(SCORE_KEY, 0.0f);
  starScoreEachLevel = 0;
  currentLevel = OfflineData::GetInt(LEVEL_CURRENT_KEY, 1);
  if (currentLevel < 2) currentLevel = 1;
  if (CurrencyManager* currency = CurrencyManager::Instance()) currency->SetupCurrency();
  starsConfig.clear();
  isReady = true;
}

void GamePopTopManager::UpdateCurrentLevel(int level) {
  currentLevel = level;
  OfflineData::SetInt(LEVEL_CURRENT_KEY, level);
}

void GamePopTopManager::UpdateStarScore(float score) {
  starScore = score;
  OfflineData::SetFloat(SCORE_KEY, score);
}

void GamePopTopManager::SetStarsConfigList(const std::vector<StarConfig>& list) {
  if (list.empty()) return;
  starsConfig = list;
}

StarConfig GamePopTopManager::GetCurrentStarConfig() const {
  const int k = currentLevel;
  const int n = static_cast<int>(starsConfig.size());
  if (k < n && k >= 1) return starsConfig[static_cast<size_t>(k - 1)];
  StarConfig fallback;
  fallback.position = k;
  fallback.LevelName = k;
  fallback.Stars = 3;
  return fallback;
}

}  // namespace capshot
