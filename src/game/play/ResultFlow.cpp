#include "game/play/ResultFlow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/ads/RewardedVideoFlow.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/i18n/AutoLoadLocalization.h"
#include "game/i18n/TextIds.h"
#include "game/levels/LoadLevelManager.h"
#include "game/play/AttemptRules.h"
#include "game/play/PlayParts.h"
#include "game/progress/Constant.h"
#include "game/progress/Define.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"

namespace capshot {

namespace {

constexpr const char* kFirstPlay = "firstPlay";

}  // namespace

void ResultFlow::Reset() {
  isIncreaseLevel = false;
  // A skip still waiting for its video belongs to the attempt that asked for it.
  ++attemptGeneration_;
  isWaitSkipRv = false;
}

void ResultFlow::ShowResult() { host_.StartTask(ResultTask()); }

engine::Task ResultFlow::ResultTask() {
  co_await engine::Seconds(1.0);
  if (hud_.levelText) hud_.levelText->gameObject().SetActive(false);
  if (!OfflineData::ContainsKey(kFirstPlay)) OfflineData::SetInt(kFirstPlay, 1);
  const bool passed = attempt_.Passed();
  GameDataManager* progress = GameDataManager::Instance();
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  const int playedLevel = pointer ? pointer->currentLevel : attempt_.currentLevel();
  {
    // The level just played keeps its best result, the next one opens and the pointer moves on, all in
    // one save: a kill in between must not leave the level passed with the pointer still on it.
    OfflineData::Batch save;
    if (passed && progress) progress->SetPassLevel(attempt_.getStar());
    if (progress) progress->SaveData();
    if (passed) OnCompleteLevel();
  }
  SoundManager* sound = SoundManager::Instance();
  // The end screen replaces the hints: a banner or hand left over the result would cover it.
  hud_.HideTutorials();
  ShowObject(hud_.objHandHelper, false);
  if (!passed) {
    ShowRetry(true);
    if (sound) sound->SetLevelStatus(0);
    ShowObject(screen_.resultPanel, false);
  } else {
    TrackingManager::Send("completed_level_" + std::to_string(playedLevel),
                          std::to_string(attempt_.getStar()));
    if (sound) sound->SetLevelStatus(3);
    ShowObject(screen_.resultPanel, true);
    ShowRetry(false);
    ShowObject(screen_.btnNext, true);
  }
  if (!hud_.mainCamera) {
    if (chooseOffers) chooseOffers();
    co_return;
  }
  engine::GameObject* data = hud_.objLevelData;
  engine::Ref<engine::Component> host(&host_);
  host_.world()
      .tweens()
      .MoveY(hud_.mainCamera->transform(), 80, 1.5f)
      .SetEase(engine::Ease::InQuint)
      .OnComplete([this, host, data] {
        ShowObject(data, false);
        if (host && chooseOffers) chooseOffers();
      });
}

void ResultFlow::ShowRetry(bool isChange) {
  ShowObject(screen_.buttonRetry, isChange);
  ShowObject(screen_.titleRetry, isChange);
  ShowObject(screen_.buttonNextLevel, !isChange);
  ShowObject(screen_.titleComplete, !isChange);
  ShowObject(screen_.objParticle, !isChange);
  if (isChange)
    if (SoundManager* sound = SoundManager::Instance()) sound->LevelFail();
  ShowObject(screen_.btnRetryHome, false);
  ShowObject(screen_.btnShopHome, true);
  hud_.SetScoreText("");
  ShowObject(screen_.buttonSetting, true);
}

void ResultFlow::OnCompleteLevel() {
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

int ResultFlow::LastLevel() {
  const LoadLevelManager* loader = LoadLevelManager::Instance();
  return std::max(loader ? loader->GetCountLevel() : LoadLevelManager::kDefaultLevelCount, 1);
}

int ResultFlow::FirstLevelNotPerfect() {
  const GameDataManager* progress = GameDataManager::Instance();
  if (!progress) return 1;
  const int last = LastLevel();
  for (int index = 0; index < last; ++index)
    if (progress->GetLevelSavingDataById(index).stars < 3) return index + 1;
  return 1;
}

void ResultFlow::ShowAllLevelsDone(bool done) {
  allLevelsDone_ = done;
  if (!screen_.titleComplete) return;
  for (AutoLoadLocalization* label :
       screen_.titleComplete->GetComponentsInChildren<AutoLoadLocalization>(true)) {
    label->String_ID = done ? TextIds::UI_ALL_LEVELS_DONE : TextIds::UI_LEVEL_PASSED;
    label->Apply();
  }
}

// ---- Leaving the result ----

void ResultFlow::OnClickResultPanel() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (pointer && pointer->currentLevel >= Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS) {
    OnReloadInters();
  } else {
    Logger::Important("TARVOCK: no to show interstitial");
    OnReloadGame();
  }
}

void ResultFlow::OnReloadInters() {
  if (isWaitingReloadInter) return;
  host_.StartTask(ReloadIntersTask());
}

engine::Task ResultFlow::ReloadIntersTask() {
  isWaitingReloadInter = true;
  interstitialClosed_ = false;
  // The front keeps the callback while the ad is up and drops it if the level manager goes first (a
  // quit with the ad open).
  if (ISMediation* ads = ISMediation::Instance())
    ads->ShowInterstitial([this] { interstitialClosed_ = true; }, host_.life());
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

void ResultFlow::OnReloadGame() {
  if (loading_) return;
  if (screen_.ResetGameEvent) screen_.ResetGameEvent->Raise();
}

void ResultFlow::OnClickReplayButton() {
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  if (pointer) pointer->UpdateCurrentLevel(attempt_.currentLevel());
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  TrackingManager::Send("failed_level_" +
                        std::to_string(pointer ? pointer->currentLevel : attempt_.currentLevel()));
  OnReplayLevel();
}

void ResultFlow::OnReplayLevel() {
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  const int level = pointer ? pointer->currentLevel : attempt_.currentLevel();
  if (!Constant::AdsOnRetry || level < Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS) {
    OnReloadGame();
    return;
  }
  TrackingManager::Send("INGAME_SHOW_INTERSTITIAL_RETRY_START");
  OnReloadInters();
}

// The two halves of the skip's video, which may come in either order.
struct ResultFlow::SkipWait {
  bool rewarded = false;
  bool closed = false;
};

void ResultFlow::OnRewardedSkipLevel() {
  ISMediation* ads = ISMediation::Instance();
  if (!ads || !ads->IsRewardedVideoReady() || isWaitSkipRv) return;
  if (screen_.LoadingEvent) screen_.LoadingEvent->Raise(true);
  Logger::Important("Rewarded start", "[TARVOCK]");
  isWaitSkipRv = true;
  auto wait = std::make_shared<SkipWait>();
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  const int level = pointer ? pointer->currentLevel : attempt_.currentLevel();
  // The level manager owns the callbacks: a video that ends after it does nothing. The reward is
  // reported when it comes, not when the video is asked for (a video closed early pays nothing).
  ads->ShowRewardedVideo(
      [wait, level](int, const std::string&) {
        if (wait->rewarded) return;
        wait->rewarded = true;
        TrackingManager::Send("video_reward_received_skip_level_" + std::to_string(level));
      },
      [this, wait] {
        if (wait->closed) return;
        wait->closed = true;
        if (screen_.LoadingEvent) screen_.LoadingEvent->Raise(false);
        // Closed without its reward (yet): the button may be pressed again.
        if (!wait->rewarded) isWaitSkipRv = false;
      },
      host_.life());
  host_.StartTask(SkipTask(wait));
}

engine::Task ResultFlow::SkipTask(std::shared_ptr<SkipWait> wait) {
  // A named predicate: GCC 12 destroys a closure built inside a co_await expression twice.
  const uint64_t generation = attemptGeneration_;
  const auto done = [this, wait, generation] {
    return (wait->rewarded && wait->closed) || attemptGeneration_ != generation;
  };
  co_await engine::Until(done);
  if (attemptGeneration_ != generation) co_return;
  isWaitSkipRv = true;
  co_await engine::Seconds(0.1);
  if (screen_.LoadingEvent) screen_.LoadingEvent->Raise(false);
  OnCompleteLevel();
  OnReloadGame();
  isWaitSkipRv = false;
}

void ResultFlow::OnClickHomeButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  OnReloadGame();
}

void ResultFlow::OnClickBackButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
  if (LoadLevelManager* loader = LoadLevelManager::Instance()) loader->level = Level{};
  OnReloadGame();
}

}  // namespace capshot
