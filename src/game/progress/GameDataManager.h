#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "game/progress/GameData.h"

namespace capshot {

// The progress facade: the saved record of per-level stars and the highest unlocked chapter, and
// every chapter question. Levels here are 0-based; the level pointer it wraps is 1-based.
class GameDataManager : public engine::SingletonPersistent<GameDataManager> {
 public:
  // Where an unreadable progress text is kept before anything writes the progress key again.
  static constexpr const char* BACKUP_KEY = "DEFINE_SAVE_GAME_DATA_backup";

  GameData gameData;
  bool moveToNextLevel = false;

  void LoadData();
  void SaveData();

  int CurrentLevel() const;
  void SetCurrentLevel(int level);
  int CurrentChapter() const { return CurrentLevel() / kLevelsPerChapter; }
  void SetCurrentChapter(int chapter) { SetCurrentLevel(chapter * kLevelsPerChapter); }
  int CurrentLastEpisode() const { return gameData.currentLastUnlockEpisode; }
  // Raises the highest unlocked chapter; never lowers it.
  void SetCurrentLastEpisode(int episode);
  int TotalLevel() const;
  int TotalChapter() const { return TotalLevel() / kLevelsPerChapter; }
  int TotalStars() const;
  int PlusStars() const;

  LevelSavingData GetLevelSavingDataById(int levelID) const;
  bool IsLevelUnlocked(int levelId) const { return GetLevelSavingDataById(levelId).stars >= 0; }
  // Raises a level's best stars (never lowers); does not save.
  void SetPassLevelById(int level, int star);
  // Records a passed attempt of the level just played (the level pointer's level): it keeps the best
  // of its stored stars and `star` (capped at 3), and the next level opens with 0 stars.
  void SetPassLevel(int star);
  ChapterSavingData GetChapterById(int chapID) const;
  bool IsUnlockChapterId(int chapId) const { return GetChapterById(chapId).isUnlock; }
  bool CanPlayLevelById(int levelId) const { return GetChapterById(levelId / kLevelsPerChapter).isUnlock; }
  int GetMissingStarsForChapter(int chapID) const;
  int GetPrizeForChapter(int chapID) const;
  bool UnlockChapter(int chapId);
  bool UnlockNextEpisode();
  bool AddMoreStars(int stars);
  bool UnLockChapterByBuyingMoreStar(int chapID, int stars);

  // Stars a chapter needs to open.
  static int RequireStarsForChapter(int chapID);

 protected:
  void Start() override { LoadData(); }

 private:
  static constexpr int kLevelsPerChapter = 20;
  void AddDefaultData();
  void CheckLevelData();

  // Set when an unreadable stored record could not be kept aside: it is then never written over.
  bool storedTextProtected_ = false;
};

}  // namespace capshot
