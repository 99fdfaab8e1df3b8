/*
 * Loads the level pointer and star score from the stored preferences at Awake, and the update
 * methods write each new value back at once, so memory and store change together. The star configs
 * are held in memory only: Awake empties the list, and until SetStarsConfigList supplies one,
 * GetCurrentStarConfig makes up an entry that asks for 3 stars.
 */
#include "game/progress/GamePopTopManager.h"

#include "engine/store/Storage.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

namespace {

// A pointer stored as text or a fraction is not one the game wrote: keep it for a look and start over.
void KeepAsideUnlessInt(const std::string& key) {
  engine::PreferencesStore& prefs = engine::Storage::Instance().prefs;
  const std::optional<engine::PreferenceType> type = prefs.TypeOf(key);
  if (!type || *type == engine::PreferenceType::Int) return;
  const std::string text =
      *type == engine::PreferenceType::String ? prefs.GetString(key) : std::to_string(prefs.GetFloat(key));
  Logger::Error("the stored level pointer \"" + key + "\" is not a whole number (\"" + text +
                "\"); starting at level 1");
  // The key is deleted only when KeepAside returns something; on an empty result the original
  // value stays under its key.
  if (!OfflineData::KeepAside(key + "_backup", text).empty()) OfflineData::DeleteKey(key);
}

}  // namespace

void GamePopTopManager::Awake() {
  starScore = OfflineData::GetFloat(SCORE_KEY, 0.0f);
  starScoreEachLevel = 0;
  // Has to run before the read below, which expects a whole number under the key.
  KeepAsideUnlessInt(LEVEL_CURRENT_KEY);
  currentLevel = OfflineData::GetInt(LEVEL_CURRENT_KEY, 1);
  // Zero and negative pointers become 1 in memory; the stored value is not rewritten here.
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
  // The pointer counts from 1 and the list from 0: level 3 takes entry 2.
  if (k < n && k >= 1) return starsConfig[static_cast<size_t>(k - 1)];
  StarConfig fallback;
  fallback.position = k;
  fallback.LevelName = k;
  fallback.Stars = 3;
  return fallback;
}

}  // namespace capshot
