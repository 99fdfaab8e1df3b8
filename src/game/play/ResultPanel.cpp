/*
 * Runs the screens at the end of an attempt: the star show, the retry offer and the gift bar.
 * ShowController builds the clip and names its events with the strings OnAnimationEvent dispatches
 * on, so a name changed on one side has to change on the other. RetryPopup and EndGameProcessBar
 * share no state with the panel and set themselves up from game singletons when enabled.
 */
#include "game/play/ResultPanel.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/audio/HapticFeedback.h"
#include "game/audio/SoundManager.h"
#include "game/boot/BootLoaded.h"
#include "game/looks/CharacterDataController.h"
#include "game/play/InGameManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/progress/RewardSpawners.h"

namespace capshot {

void ResultPanel::OnStartStar() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StarStart();
}

// The index is zero-based, and a star that was not earned lands without a burst: with 2 stars
// earned, 0 and 1 set starSpawn and 2 returns. Without a manager nothing counts as earned.
void ResultPanel::OnEndStar(int index) {
  InGameManager* manager = InGameManager::Instance();
  const int earned = manager ? std::min(3, manager->GetCurrentStar()) : 0;
  if (index >= earned || index >= static_cast<int>(starSpawners.size())) return;
  if (StarSpawnAnimation* spawner = starSpawners[static_cast<size_t>(index)]) spawner->starSpawn = true;
}

void ResultPanel::OnPanelShow() {
  if (SoundManager* sound = SoundManager::Instance()) sound->LevelComplete();
}

void ResultPanel::OnAnimationEvent(const std::string& name) {
  if (name == "OnStartStar")
    OnStartStar();
  else if (name == "OnPanelShow")
    OnPanelShow();
  else if (name == "OnEndStar1")
    OnEndStar1();
  else if (name == "OnEndStar2")
    OnEndStar2();
  else if (name == "OnEndStar3")
    OnEndStar3();
}

std::shared_ptr<const engine::AnimatorController> ResultPanel::ShowController(
    const std::vector<std::string>& starPaths) {
  using engine::AnimProperty;
  constexpr float kPop = 0.18f;  // a star grows past its size, then settles
  engine::AnimationClip::Builder show("Show");
  show.Curve("", AnimProperty::Scale, {{0, 0.6f}, {0.2f, 1.06f}, {0.32f, 1}})
      .Curve("", AnimProperty::Alpha, {{0, 0}, {0.15f, 1}})
      // The gift bar comes in with the stars, after the level pointer has moved on.
      .Curve("GiftProgress", AnimProperty::Active, {{0, 0}, {kFirstStarAt - kPop, 1}},
             engine::CurveInterpolation::Step)
      .Event(0, "OnPanelShow")
      .Event(kFirstStarAt - kPop, "OnStartStar");
  // Star i lands at 0.55 + 0.35 * i seconds, so at 0.55, 0.90 and 1.25. Its scale stays 0 until
  // 0.18 s before that, peaks at 1.3 on landing and is back to 1 after another 0.12 s.
  for (size_t i = 0; i < starPaths.size(); ++i) {
    const float lands = kFirstStarAt + kStarInterval * static_cast<float>(i);
    show.Curve(starPaths[i], AnimProperty::Scale,
               {{0, 0}, {lands - kPop, 0}, {lands, 1.3f}, {lands + 0.12f, 1}},
               engine::CurveInterpolation::Linear);
    show.Event(lands, "OnEndStar" + std::to_string(i + 1), [i](engine::GameObject&) {
      if (SoundManager* sound = SoundManager::Instance()) sound->EndStars(static_cast<int>(i));
    });
  }
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Show", show.Build());
  return controller;
}

void RetryPopup::OnEnable() {
  if (objWaiting) objWaiting->SetActive(false);
  ISMediation* ads = ISMediation::Instance();
  const bool ready = ads && ads->IsRewardedVideoReady();
  if (btnRetry) btnRetry->SetInteractable(ready);
  if (anim) anim->SetTrigger(ready ? "adsoff" : "adson");
  // Cross promotion is not part of this build: its button stays hidden.
  if (btnCross) btnCross->SetActive(false);
}

void RetryPopup::LateUpdate() {
  InGameManager* manager = InGameManager::Instance();
  if (objWaiting && objWaiting->activeSelf() && (!manager || !manager->Result().IsWaitSkipRv()))
    objWaiting->SetActive(false);
}

// This only shows the indicator. LateUpdate hides it once IsWaitSkipRv is false, so that flag has
// to be set by the next LateUpdate for the indicator to stay.
void RetryPopup::OnClickRetry() {
  if (objWaiting) objWaiting->SetActive(true);
}

void RetryPopup::OnTick() { HapticFeedback::Generate(UIFeedbackType::ImpactMedium); }

// Counts 0 to 4 within each block of five levels: 1 gives 0, 5 gives 4, 6 gives 0 again. Multiples
// of five need their own case because 5 % 5 - 1 would be -1, the value for everything unlocked.
int EndGameProcessBar::ProgressFor(int finishedLevel, bool everythingUnlocked) {
  if (everythingUnlocked) return -1;
  return finishedLevel % 5 == 0 ? 4 : finishedLevel % 5 - 1;
}

void EndGameProcessBar::OnEnable() {
  if (!IsBootLoaded()) return;
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  const int finished = std::max(1, (pointer ? pointer->currentLevel : currentLevel) - 1);
  if (l_level) l_level->SetText(std::to_string(finished));
  CharacterDataController* looks = CharacterDataController::Instance();
  const bool all = looks && looks->IsUnlockAll();
  if (objProgress) objProgress->SetActive(!all);
  const int k = ProgressFor(finished, all);
  // After level 8, k is 2: images 0 and 1 take activeColor and only dot 2 is active. With k at -1
  // every image is white and no dot shows.
  for (size_t i = 0; i < listImage.size(); ++i)
    if (listImage[i]) listImage[i]->SetColor(static_cast<int>(i) < k ? activeColor : engine::Color::White());
  for (size_t i = 0; i < listDots.size(); ++i)
    if (listDots[i]) listDots[i]->SetActive(static_cast<int>(i) == k);
}

}  // namespace capshot
