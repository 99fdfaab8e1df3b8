/*
 * Decides whether one level button is open, shows the matching face and starts the level when it
 * is tapped. Setup works out the lock from the saved record and the level count, and the click
 * handlers rely on its result. countLevel must be set before Setup runs, since at its default of 0
 * every level stays locked.
 */
#include "game/play/LevelItem.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/levels/LoadLevelManager.h"
#include "game/progress/Define.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"

namespace capshot {

namespace {

void ShowLevelPart(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void LevelItem::Setup(int n) {
  level = n;
  GameDataManager* progress = GameDataManager::Instance();
  // Saved records count from 0 and levels from 1, so level 5 reads record 4.
  const LevelSavingData record = progress ? progress->GetLevelSavingDataById(n - 1) : LevelSavingData{};
  const std::string number = std::to_string(n);
  if (levelName) levelName->SetText(number);
  if (unblockLevelName) unblockLevelName->SetText(number);
  // A stored record can outlive its level (a longer index once): without a file it stays locked.
  unlocked_ = record.stars >= 0 && n >= 1 && n <= countLevel;
  ShowLevelPart(unblockLevelObj, !unlocked_);
  ShowLevelPart(starsObject, unlocked_);
  ShowLevelPart(levelButton, unlocked_);
  // A locked level counts as 0 stars, whatever its record holds. An open level with 2 stars shows
  // star1 and star2 and hides star3.
  const int stars = unlocked_ ? record.stars : 0;
  ShowLevelPart(star1, stars > 0);
  ShowLevelPart(star2, stars > 1);
  ShowLevelPart(star3, stars > 2);
}

void LevelItem::OnClickLevelItem() {
  if (!unlocked_ && !Define::DEFINE_DEBUG) return;
  if (level < 1 || level > countLevel) {
    // Not even in debug: the level manager would look for a file that is not there.
    Logger::Error("level " + std::to_string(level) + " is not in the level index (" +
                  std::to_string(countLevel) + " levels); not played");
    if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
    return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  // The loader's level is emptied and the pointer moved before onPlayLevel, so the callback runs
  // with both already set for the new choice.
  LoadLevelManager::Instance()->level = Level{};
  if (GamePopTopManager* pointer = GamePopTopManager::Instance()) pointer->UpdateCurrentLevel(level);
  if (onPlayLevel) onPlayLevel(level);
}

// Outside debug the locked face only answers with the back sound. In debug a level within the
// index goes on to OnClickLevelItem, whose own lock check debug also passes.
void LevelItem::OnClickBlockButton() {
  if (!Define::DEFINE_DEBUG || level < 1 || level > countLevel) {
    if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
    return;
  }
  OnClickLevelItem();
}

}  // namespace capshot
