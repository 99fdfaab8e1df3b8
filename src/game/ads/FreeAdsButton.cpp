/*
 * Drives the free gems button from the FreeAdsHelper timer. Refresh runs each frame until the wait
 * is over and then sets collectable_, which stops the polling and lets a click pay out; the click
 * clears the flag and restarts the timer.
 */
#include "game/ads/FreeAdsButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/FreeAdsHelper.h"
#include "game/core/Logger.h"
#include "game/core/Utils.h"
#include "game/i18n/Localization.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

void FreeAdsButton::Awake() {
  // The listener is tied to this component's life() because it captures this.
  if (auto* button = gameObject().GetComponent<engine::Button>())
    button->onClick().AddListener([this] { OnClickFreeButton(); }, life());
}

// The builder sets the label and image after Awake, so the first look waits for Start.
void FreeAdsButton::Start() { Refresh(); }

void FreeAdsButton::Update() {
  if (!collectable_) Refresh();
}

void FreeAdsButton::Refresh() {
  const long long wait = FreeAdsHelper::GetWaitingTimeForFreeGem();
  if (wait > 0) {
    if (engine::Text* label = l_timeWait.get()) label->SetText(Utils::GetTimeString(wait));
    if (engine::Image* image = i_button.get()) image->SetColor(inActiveColor);
    return;
  }
  if (engine::Text* label = l_timeWait.get()) label->SetText(Localization::GetTextWithID("UI_COLLECT"));
  if (engine::Image* image = i_button.get()) image->SetColor(activeColor);
  collectable_ = true;
}

void FreeAdsButton::OnClickFreeButton() {
  if (!collectable_) {
    if (playBackSound) playBackSound();
    return;
  }
  CurrencyManager* currencies = CurrencyManager::Instance();
  // Returning before the flag and the timer are touched is what leaves the gems collectable.
  if (!currencies) {
    // Shutting down: keep the gems owed for the next start.
    Logger::Error("No currency manager: the free gems wait for the next start", "[FreeAds]");
    return;
  }
  if (playClickSound) playClickSound();
  collectable_ = false;
  currencies->SetCurrencyValue(CurrencyEnum::Type::Gems, kFreeGems);
  currencies->Save();
  if (showGain) showGain(kFreeGems);
  FreeAdsHelper::OnResetTime();
  // Shows the new countdown at once instead of on the next frame.
  Refresh();
}

}  // namespace capshot
