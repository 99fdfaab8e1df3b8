#include "game/play/ResultPanel.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/flow/BootState.h"
#include "game/looks/CharacterDataController.h"
#include "game/progress/GamePopTopManager.h"
#include "game/ui/HapticFeedback.h"
#include "game/ui/SoundManager.h"

namespace capshot {

void ResultPanel::OnStartStar() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StarStart();
}

void ResultPanel::OnPanelShow() {
  if (SoundManager* sound = SoundManager::Instance()) sound->LevelComplete();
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

void RetryPopup::OnClickRetry() {
  if (objWaiting) objWaiting->SetActive(true);
}

void RetryPopup::OnTick() { HapticFeedback::Generate(UIFeedbackType::ImpactMedium); }

int EndGameProcessBar::ProgressFor(int finishedLevel, bool everythingUnlocked) {
  if (everythingUnlocked) return -1;
  return finishedLevel % 5 == 0 ? 4 : finishedLevel % 5 - 1;
}

void EndGameProcessBar::OnEnable() {
  if (!BootState::Instance().IsBootLoaded()) return;
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  const int finished = std::max(1, (pointer ? pointer->currentLevel : currentLevel) - 1);
  if (l_level) l_level->SetText(std::to_string(finished));
  CharacterDataController* looks = CharacterDataController::Instance();
  const bool all = looks && looks->IsUnlockAll();
  if (objProgress) objProgress->SetActive(!all);
  const int k = ProgressFor(finished, all);
  for (size_t i = 0; i < listImage.size(); ++i)
    if (listImage[i]) listImage[i]->SetColor(static_cast<int>(i) < k ? activeColor : engine::Color::White());
  for (size_t i = 0; i < listDots.size(); ++i)
    if (listDots[i]) listDots[i]->SetActive(static_cast<int>(i) == k);
}

}  // namespace capshot
