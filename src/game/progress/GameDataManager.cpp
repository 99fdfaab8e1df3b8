/*
 * Loads, completes and saves the player's progress record, and answers questions about levels,
 * stars and chapters from it. LoadData reads the stored text or builds defaults, and
 * CheckLevelData fills in missing entries before the record is written back. Chapter views are
 * computed on demand from level stars, bought stars and the last unlocked episode. SetPassLevel
 * and SetCurrentLastEpisode change memory only, so their results last only after a SaveData; the
 * unlock methods save by themselves.
 */
#include "game/progress/GameDataManager.h"

#include <algorithm>
#include <optional>

#include "engine/json/RecordText.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/levels/LoadLevelManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/Define.h"
#include "game/progress/GameDataReader.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"

namespace capshot {

namespace {

// Theme 0 starts unlocked and free; each next one costs 100 more, so theme 3 starts locked at 300.
ThemeDataSaving DefaultTheme(int i) {
  ThemeDataSaving theme;
  theme.themeID = i;
  theme.unlock = i == 0;
  theme.price = 100 * i;
  theme.type = 0;
  theme.color = "#ffffff";
  return theme;
}

GamePopTopManager* Pointer() { return GamePopTopManager::Instance(); }

}  // namespace

void GameDataManager::LoadData() {
  const std::string text = OfflineData::GetString(Define::DEFINE_SAVE_GAME_DATA, "");
  // Empty text marks a first run, the only case that gives the 100 starting gems.
  bool firstRun = text.empty();
  if (!firstRun) {
    if (std::optional<GameData> loaded = ReadGameData(text)) {
      gameData = std::move(*loaded);
    } else {
      // Keep the only copy of the player's progress before anything writes the key again, and go on
      // with a fresh record: this is not a first run, so no second starting gift.
      Logger::Error("the saved progress could not be read; a copy is kept under " + std::string(BACKUP_KEY));
      if (OfflineData::KeepAside(BACKUP_KEY, text).empty()) {
        // No copy could be made: the stored text stays the only one, so this run never writes over it.
        Logger::Error("the saved progress could not be kept aside; progress of this run is not saved");
        storedTextProtected_ = true;
      }
      gameData = GameData{};
      AddDefaultData();
    }
  } else {
    gameData = GameData{};
    AddDefaultData();
    moveToNextLevel = true;
    if (CurrencyManager* currency = CurrencyManager::Instance()) {
      currency->SetValue(CurrencyManager::Type::Gems, 100);
      currency->Save();
    }
  }
  // Runs for a loaded record too: one saved with fewer levels or themes grows to the present
  // counts, and its new levels start locked.
  CheckLevelData();
  SaveData();
}

void GameDataManager::SaveData() {
  if (storedTextProtected_) return;
  OfflineData::SetString(Define::DEFINE_SAVE_GAME_DATA, engine::json::Write(gameData, "GameData"));
}

void GameDataManager::AddDefaultData() {
  const int total = TotalLevel();
  for (int i = 0; i < total; ++i) gameData.listLevel.push_back({i, i == 0 ? 0 : -1});
}

void GameDataManager::CheckLevelData() {
  // Levels are looked up by their position in the list, so the appended entries work although
  // their levelID is -1.
  const int total = TotalLevel();
  while (static_cast<int>(gameData.listLevel.size()) < total) gameData.listLevel.push_back({-1, -1});
  for (int i = static_cast<int>(gameData.listTheme.size()); i < Define::DEFINE_TOTAL_THEME; ++i)
    gameData.listTheme.push_back(DefaultTheme(i));
}

int GameDataManager::CurrentLevel() const {
  GamePopTopManager* pointer = Pointer();
  // The pointer counts from 1 and listLevel from 0: level 21 there is index 20 here.
  // SetCurrentLevel adds the 1 back.
  return pointer ? pointer->currentLevel - 1 : 0;
}

void GameDataManager::SetCurrentLevel(int level) {
  if (GamePopTopManager* pointer = Pointer()) pointer->UpdateCurrentLevel(level + 1);
}

void GameDataManager::SetCurrentLastEpisode(int episode) {
  if (episode > gameData.currentLastUnlockEpisode) gameData.currentLastUnlockEpisode = episode;
}

int GameDataManager::TotalLevel() const {
  LoadLevelManager* loader = LoadLevelManager::Instance();
  return loader ? loader->GetCountLevel() : LoadLevelManager::kDefaultLevelCount;
}

int GameDataManager::TotalStars() const {
  int sum = 0;
  for (const auto& level : gameData.listLevel)
    if (level.stars > 0) sum += level.stars;
  return sum;
}

int GameDataManager::PlusStars() const {
  CurrencyManager* currency = CurrencyManager::Instance();
  return currency ? currency->GetCurrencyValue(CurrencyManager::Type::BuyingStar) : 0;
}

LevelSavingData GameDataManager::GetLevelSavingDataById(int levelID) const {
  if (levelID >= 0 && levelID < static_cast<int>(gameData.listLevel.size()))
    return gameData.listLevel[static_cast<size_t>(levelID)];
  // The default record has stars -1, so an index outside the list reads as locked.
  return LevelSavingData{};
}

void GameDataManager::SetPassLevelById(int level, int star) {
  if (level >= 0 && level < static_cast<int>(gameData.listLevel.size())) {
    LevelSavingData& record = gameData.listLevel[static_cast<size_t>(level)];
    // Only a better result is kept. A star count of 0 lifts a locked level from -1 to 0 and so
    // unlocks it, while a level already at 2 stays at 2.
    if (record.stars < star) record.stars = star;
    return;
  }
  // An index outside the list changes no record and is only tracked. Passing the last level leads
  // here, when SetPassLevel tries to open the one after it.
  if (TrackingManager* tracking = TrackingManager::Instance()) {
    const std::string name = "game_unlockall_levels_" + std::to_string(level);
    tracking->SendEvent(name, std::to_string(level));
    Logger::Info(name);
  }
}

void GameDataManager::SetPassLevel(int star) {
  const int level = CurrentLevel();
  SetPassLevelById(level, std::clamp(star, 0, 3));
  SetPassLevelById(level + 1, 0);
}

int GameDataManager::RequireStarsForChapter(int chapID) {
  switch (chapID) {
    case 0:
      return 0;
    case 1:
      return 35;
    case 2:
      return 60;
    case 3:
      return 105;
    case 4:
      return 155;
    case 5:
      return 225;
    default:
      return 300;
  }
}

ChapterSavingData GameDataManager::GetChapterById(int chapID) const {
  ChapterSavingData chapter;
  chapter.chapID = chapID;
  if (chapID < TotalChapter()) {
    for (int i = chapID * kLevelsPerChapter; i < chapID * kLevelsPerChapter + kLevelsPerChapter; ++i) {
      int stars = GetLevelSavingDataById(i).stars;
      if (stars >= 0) chapter.totalStars += stars;
    }
  }
  chapter.requireStars = RequireStarsForChapter(chapID);
  // Enough stars or an earlier unlock opens the chapter. Chapter 2 needs 60: 45 earned plus 15
  // bought are enough, and so is a last unlocked episode of 2 or more.
  chapter.isUnlock =
      TotalStars() + PlusStars() >= chapter.requireStars || gameData.currentLastUnlockEpisode >= chapID;
  return chapter;
}

int GameDataManager::GetMissingStarsForChapter(int chapID) const {
  return std::max(0, GetChapterById(chapID).requireStars - TotalStars());
}

int GameDataManager::GetPrizeForChapter(int chapID) const {
  // With 50 earned stars and the 60 needed for chapter 2, 10 are missing at 100 each, so the price
  // is 1000.
  return GetMissingStarsForChapter(chapID) * Define::DEFINE_PRICE_FOR_MISSING_STAR;
}

bool GameDataManager::UnlockChapter(int chapId) {
  gameData.currentLastUnlockEpisode = chapId;
  // Opens the chapter's first level; stars already won there stay, since SetPassLevelById only
  // raises them.
  SetPassLevelById(chapId * kLevelsPerChapter, 0);
  SaveData();
  return true;
}

bool GameDataManager::UnlockNextEpisode() {
  gameData.currentLastUnlockEpisode += 1;
  SetPassLevelById(gameData.currentLastUnlockEpisode * kLevelsPerChapter, 0);
  SaveData();
  return true;
}

bool GameDataManager::AddMoreStars(int stars) {
  CurrencyManager* currency = CurrencyManager::Instance();
  // SetCurrencyValue adds with the sign it is given, so a negative count would take bought stars
  // away.
  if (stars <= 0 || !currency) return false;
  currency->SetCurrencyValue(CurrencyManager::Type::BuyingStar, stars);
  currency->Save();
  return true;
}

bool GameDataManager::UnLockChapterByBuyingMoreStar(int chapID, int stars) {
  // The stars are added and saved first; when that is refused, the chapter is left as it was.
  if (!AddMoreStars(stars)) return false;
  return UnlockChapter(chapID);
}

}  // namespace capshot
