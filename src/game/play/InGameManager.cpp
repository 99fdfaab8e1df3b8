#include "game/play/InGameManager.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/levels/LoadLevelManager.h"
#include "game/physics/ForceController.h"
#include "game/progress/Define.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"
#include "game/ui/SoundManager.h"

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
  StartTask(LastChanceWait());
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
    std::string kind = force->gameObject().name();
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    if (kind.find("spray") != std::string::npos) continue;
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
  StartTask(ResultTask());
}

engine::Task InGameManager::ResultTask() {
  co_await engine::Seconds(1.0);
  if (levelText) levelText->gameObject().SetActive(false);
  if (!OfflineData::ContainsKey(FIRST_PLAY)) OfflineData::SetInt(FIRST_PLAY, 1);
  const bool passed = getStar >= passStar;
  GameDataManager* progress = GameDataManager::Instance();
  // The level just played keeps its best result, and the next one opens.
  if (passed && progress) progress->SetPassLevel(getStar);
  if (progress) progress->SaveData();
  SoundManager* sound = SoundManager::Instance();
  if (!passed) {
    ShowRetry(true);
    if (sound) sound->SetLevelStatus(0);
    Show(resultPanel, false);
  } else {
    GamePopTopManager* pointer = GamePopTopManager::Instance();
    Track("completed_level_" + std::to_string(pointer ? pointer->currentLevel : currentLevel),
          std::to_string(getStar));
    if (sound) sound->SetLevelStatus(3);
    Show(resultPanel, true);
    ShowRetry(false);
    OnCompleteLevel();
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
  if (GamePopTopManager* pointer = GamePopTopManager::Instance())
    pointer->UpdateCurrentLevel(pointer->currentLevel + 1);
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
  auto closed = std::make_shared<bool>(false);
  if (ISMediation* ads = ISMediation::Instance())
    ads->ShowInterstitial([closed] { *closed = true; });
  else
    *closed = true;
  co_await engine::Until([closed] { return *closed; });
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
  // Replays never show an interstitial: the retry switch is off in this game.
  OnReloadGame();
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
