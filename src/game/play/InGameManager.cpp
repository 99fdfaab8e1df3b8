#include "game/play/InGameManager.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/ads/RewardedVideoFlow.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/levels/LoadLevelManager.h"
#include "game/physics/ForceController.h"
#include "game/progress/Constant.h"
#include "game/progress/Define.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"
#include "game/ui/AutoLoadLocalization.h"
#include "game/ui/SoundManager.h"
#include "game/ui/TextIds.h"

namespace capshot {

namespace {

void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

void Track(const std::string& name, const std::string& value = "") {
  if (TrackingManager* t = TrackingManager::Instance()) t->SendEvent(name, value);
}

}  // namespace

std::string InGameManager::ScoreText() const {
  return "<sprite name=\"star\">" + std::to_string(getStar) + "/" + std::to_string(passStar);
}

void InGameManager::HideTutorials() {
  for (engine::GameObject* t : _listTutorials) Show(t, false);
}

// ---- A shot, lid motion, pickups ----

void InGameManager::MakeAShoot() {
  if (IsShowEndGame || isCheckAllShoot) return;
  Show(objHandHelper, false);
  ++TotalShootTime;
  if (TotalShootTime >= TotalShootableTime) {
    StartTask(AllShotCheck());
    isCheckAllShoot = true;
    HideTutorials();
  }
}

void InGameManager::SetMoreMovingObject(bool ismore) {
  if (ismore) {
    ++TotalMovingObject;
    if (currentLevel != 2) HideTutorials();
    return;
  }
  --TotalMovingObject;
  // Lids that go with a reload report here too, while the play area is switched off: no attempt is
  // running then, so there is nothing to wait for.
  if (gameObject().activeInHierarchy()) StartTask(LastChanceWait());
}

engine::Task InGameManager::LastChanceWait() {
  co_await engine::Seconds(0.5);
  if (!_isCheckLastChance) LastChanceCheck();
}

void InGameManager::LastChanceCheck() {
  isLastChoose = false;
  // Wine, coke, soda, milk and energy bottles: one that still stands unshot keeps the attempt open.
  // Spray bottles are not looked at.
  for (const engine::Ref<ForceController>& alive : listForce) {
    ForceController* force = alive.get();
    if (!force || !force->gameObject().IsAlive()) continue;
    if (const BottleKindInfo* kind = force->KindInfo(); kind && kind->sprays) continue;
    if (!force->IsShooted()) {
      isLastChoose = true;
      return;
    }
  }
  HideTutorials();
  _isCheckLastChance = true;
  StartTask(AllShotCheck());
}

engine::Task InGameManager::AllShotCheck() {
  co_await engine::Seconds(0.5);
  int polls = 0;
  for (;;) {
    if (TotalMovingObject <= 0) {
      OnPassLevel(false);
      HideTutorials();
      co_return;
    }
    // Lids that never settle: stop waiting for them after 21 polls.
    if (++polls > 20) TotalMovingObject = 0;
    co_await engine::Seconds(0.5);
  }
}

void InGameManager::UpdateScoreText(int score) {
  currentStar = std::max(score, 0);
  getStar += 1;
  if (t_CurrentScore) t_CurrentScore->SetText(ScoreText());
}

void InGameManager::CheckEndGame() {
  if (getStar >= passStar) OnPassLevel(false);
}

void InGameManager::OnShowGetGemAnimation(int /*gem*/) {
  if (_panelAnimator) _panelAnimator->SetBool("disappear", true);
}

// ---- Outcome ----

void InGameManager::OnPassLevel(bool isForceShow) {
  if (IsShowEndGame && !isForceShow) return;
  IsShowEndGame = true;
  TakeScreenShoot();
  StartTask(ResultTask());
}

void InGameManager::TakeScreenShoot() {
  if (_isScreenShootTaken) return;
  _isScreenShootTaken = true;
  // A share picture is worth taking only with bottles still standing in the shot.
  int resting = 0;
  for (const engine::Ref<ForceController>& alive : listForce)
    if (ForceController* force = alive.get())
      if (!force->IsMoving() && !force->IsOut()) ++resting;
  const float draw = world().random().Stream("share").Range(0, 10);
  IsTakeScreenShoot = draw > 6 && resting > 0 && getStar >= passStar;
}

engine::Task InGameManager::ResultTask() {
  co_await engine::Seconds(1.0);
  if (levelText) levelText->gameObject().SetActive(false);
  if (!OfflineData::ContainsKey(FIRST_PLAY)) OfflineData::SetInt(FIRST_PLAY, 1);
  const bool passed = getStar >= passStar;
  GameDataManager* progress = GameDataManager::Instance();
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  const int playedLevel = pointer ? pointer->currentLevel : currentLevel;
  {
    // The level just played keeps its best result, the next one opens and the pointer moves on, all in
    // one save: a kill in between must not leave the level passed with the pointer still on it.
    OfflineData::Batch save;
    if (passed && progress) progress->SetPassLevel(getStar);
    if (progress) progress->SaveData();
    if (passed) OnCompleteLevel();
  }
  SoundManager* sound = SoundManager::Instance();
  // The end screen replaces the hints: a banner or hand left over the result would cover it.
  HideTutorials();
  Show(objHandHelper, false);
  if (!passed) {
    ShowRetry(true);
    if (sound) sound->SetLevelStatus(0);
    Show(resultPanel, false);
  } else {
    Track("completed_level_" + std::to_string(playedLevel), std::to_string(getStar));
    if (sound) sound->SetLevelStatus(3);
    Show(resultPanel, true);
    ShowRetry(false);
    Show(btnNext, true);
  }
  if (mainCamera) {
    engine::GameObject* data = objLevelData;
    world().tweens().MoveY(mainCamera->transform(), 80, 1.5f).SetEase(engine::Ease::InQuint).OnComplete([data] {
      Show(data, false);
    });
  }
}

void InGameManager::ShowRetry(bool isChange) {
  Show(buttonRetry, isChange);
  Show(titleRetry, isChange);
  Show(buttonNextLevel, !isChange);
  Show(titleComplete, !isChange);
  Show(objPraticle, !isChange);
  if (isChange)
    if (SoundManager* sound = SoundManager::Instance()) sound->LevelFail();
  Show(btnRetryHome, false);
  Show(btnShopHome, true);
  if (t_CurrentScore) t_CurrentScore->SetText("");
  Show(buttonSetting, true);
}

void InGameManager::OnCompleteLevel() {
  if (isIncreaseLevel) return;
  isIncreaseLevel = true;
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (!pointer) return;
  if (pointer->currentLevel < LastLevel()) {
    pointer->UpdateCurrentLevel(pointer->currentLevel + 1);
    return;
  }
  // Past the last level there is no level to go to: the player goes back to one not yet perfect.
  allLevelsDone_ = true;
  ShowAllLevelsDone(true);
  pointer->UpdateCurrentLevel(FirstLevelNotPerfect());
}

int InGameManager::LastLevel() const {
  const LoadLevelManager* loader = LoadLevelManager::Instance();
  return std::max(loader ? loader->GetCountLevel() : LoadLevelManager::kDefaultLevelCount, 1);
}

int InGameManager::FirstLevelNotPerfect() const {
  const GameDataManager* progress = GameDataManager::Instance();
  if (!progress) return 1;
  const int last = LastLevel();
  for (int index = 0; index < last; ++index)
    if (progress->GetLevelSavingDataById(index).stars < 3) return index + 1;
  return 1;
}

void InGameManager::ShowAllLevelsDone(bool done) {
  if (!titleComplete) return;
  for (AutoLoadLocalization* label : titleComplete->GetComponentsInChildren<AutoLoadLocalization>(true)) {
    label->String_ID = done ? TextIds::UI_ALL_LEVELS_DONE : TextIds::UI_LEVEL_PASSED;
    label->Apply();
  }
}

// ---- Leaving the result ----

void InGameManager::OnClickResultPanel() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (pointer && pointer->currentLevel >= Define::DEFINE_MINIMUMLELVEL_SHOWING_ADS) {
    OnReloadInters();
  } else {
    Logger::Important("TARVOCK: no to show interstitial");
    OnReloadGame();
  }
}

void InGameManager::OnReloadInters() {
  if (isWaitingReloadInter) return;
  StartTask(ReloadIntersTask());
}

engine::Task InGameManager::ReloadIntersTask() {
  isWaitingReloadInter = true;
  interstitialClosed_ = false;
  // The front keeps the callback while the ad is up and drops it if this manager goes first (a quit
  // with the ad open).
  if (ISMediation* ads = ISMediation::Instance())
    ads->ShowInterstitial([this] { interstitialClosed_ = true; }, life());
  else
    interstitialClosed_ = true;
  // A named predicate: GCC 12 destroys a closure built inside a co_await expression twice, which
  // freed whatever it captured while the ad still held it.
  const auto closed = [this] { return interstitialClosed_; };
  co_await engine::Until(closed);
  co_await engine::Seconds(0.1);
  isWaitingReloadInter = false;
  OnReloadGame();
}

void InGameManager::OnReloadGame() {
  if (isLoading) return;
  if (ResetGameEvent) ResetGameEvent->Raise();
}

void InGameManager::OnClickReplayButton() {
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (pointer) pointer->UpdateCurrentLevel(currentLevel);
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  Track("failed_level_" + std::to_string(pointer ? pointer->currentLevel : currentLevel));
  OnReplayLevel();
}

void InGameManager::OnReplayLevel() {
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  const int level = pointer ? pointer->currentLevel : currentLevel;
  if (!Constant::AdsOnRetry || level < Define::DEFINE_MINIMUMLELVEL_SHOWING_ADS) {
    OnReloadGame();
    return;
  }
  Track("INGAME_SHOW_INTERSTITIAL_RETRY_START");
  OnReloadInters();
}

void InGameManager::OnRewaredSkipLevel() {
  ISMediation* ads = ISMediation::Instance();
  if (!ads || !ads->IsRewardedVideoReady() || isWaitSkipRv) return;
  if (LoadingEvent) LoadingEvent->Raise(true);
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  Track("video_reward_received_skip_level_" + std::to_string(pointer ? pointer->currentLevel : currentLevel));
  Logger::Important("Rewarded start", "[TARVOCK]");
  isWaitSkipRv = true;
  engine::Ref<InGameManager> self(this);
  RewardedVideoFlow::Show(
      [self](int, const std::string&) {
        if (InGameManager* m = self.get()) m->StartTask(m->SkipAfterReward());
      },
      [self] {
        InGameManager* m = self.get();
        if (!m) return;
        if (m->LoadingEvent) m->LoadingEvent->Raise(false);
        m->isWaitSkipRv = false;
      });
}

engine::Task InGameManager::SkipAfterReward() {
  co_await engine::Seconds(0.1);
  if (LoadingEvent) LoadingEvent->Raise(false);
  OnCompleteLevel();
  OnReloadGame();
  isWaitSkipRv = false;
}

void InGameManager::OnClickHomeButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  OnReloadGame();
}

void InGameManager::OnClickBackButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
  if (LoadLevelManager* loader = LoadLevelManager::Instance()) loader->level = Level{};
  OnReloadGame();
}

}  // namespace capshot
