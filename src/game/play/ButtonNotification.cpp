/*
 * Switches three kinds of badge on buttons: two poll every frame, one for the gem balance and one
 * for the free-gem wait, while the third looks only when it is enabled.
 */
#include "game/play/ButtonNotification.h"

#include "game/ads/FreeAdsHelper.h"
#include "game/core/Utils.h"
#include "game/looks/CharacterDataController.h"
#include "game/progress/Constant.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

void ButtonNotification::Start() {
  if (badgeTemplate) badge_ = world().Instantiate(badgeTemplate, &gameObject());
  if (badge_) badge_->SetActive(false);
}

void ButtonNotification::Update() {
  if (!thresholdRead_) {
    CharacterDataController* looks = CharacterDataController::Instance();
    if (looks && looks->loadingComplete) {
      threshold_ = looks->GetLowPriceToBuy();
      thresholdRead_ = true;
    }
  }
  CurrencyManager* currency = CurrencyManager::Instance();
  const bool show = currency && currency->GetCurrencyValue(CurrencyEnum::Type::Gems) >= threshold_;
  // Touches the badge only on a change; `shown_` starts false to match the badge hidden in Start.
  // A balance equal to the threshold already shows it.
  if (show == shown_) return;
  shown_ = show;
  if (badge_) badge_->SetActive(show);
}

void BtnShopNotication::OnEnable() {
  if (badge) badge->SetActive(Constant::lastUnlockItem >= 0);
}

void StoreHomeNotify::Start() {
  if (badge) badge->SetActive(false);
}

void StoreHomeNotify::Update() {
  if (done_) return;
  const long long wait = FreeAdsHelper::GetWaitingTimeForFreeGem();
  if (wait > 0) {
    if (l_waittime) l_waittime->SetText(Utils::GetTimeString(wait));
    if (objTimeContainer) objTimeContainer->SetActive(true);
    return;
  }
  if (l_waittime) l_waittime->SetText("");
  if (badge) badge->SetActive(true);
  if (objTimeContainer) objTimeContainer->SetActive(false);
  // Final for this component: once the wait has reached zero, the countdown does not return.
  done_ = true;
}

}  // namespace capshot
