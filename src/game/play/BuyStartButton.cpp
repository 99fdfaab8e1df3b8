/*
 * Exchanges gems for stars behind a short loading display. A tap starts a task that shows the
 * loading, waits, hides it and then makes the purchase, so nothing is charged until the wait is
 * over. The gem event leads back to the button, which refreshes its price text and greyed look.
 */
#include "game/play/BuyStartButton.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/events/GameChannels.h"
#include "game/progress/ChapterPurchase.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/RewardSpawners.h"
#include "game/ui/CustomizeButton.h"

namespace capshot {

namespace {

int StarPackGems() {
  CurrencyManager* currency = CurrencyManager::Instance();
  return currency ? currency->GetCurrencyValue(CurrencyManager::Type::Gems) : 0;
}

}  // namespace

void BuyStartButton::Awake() {
  if (!GemChangeEvent) GemChangeEvent = &GameChannels::Instance().GemChangeEvent;
  auto* listener = gameObject().AddComponent<BasicEventListener>();
  listener->Event = GemChangeEvent;
  // The callback holds a checked reference, so an event arriving after the button is gone does
  // nothing.
  listener->Response.push_back([self = engine::Ref<BuyStartButton>(this)] {
    if (self) self->OnGemChange();
  });
  // The event is assigned after AddComponent, so a listener that is already enabled is registered
  // by hand.
  if (listener->isActiveAndEnabled()) GemChangeEvent->RegisterListener(listener);
}

void BuyStartButton::Start() { OnGemChange(); }

void BuyStartButton::OnDisable() {
  // A hidden button's task would only pause and pay on its next showing: the exchange not yet made is
  // dropped (nothing was charged), and the next tap is heard again.
  if (exchange_ != 0) StopTask(exchange_);
  exchange_ = 0;
  canClickMe = true;
  if (loadingShown_ && LoadingEvent) LoadingEvent->Raise(false);
  loadingShown_ = false;
}

void BuyStartButton::OnGemChange() {
  gem = StarPackGems();
  if (look) look->SetEnable(gem >= price);
  if (l_price) l_price->SetText(std::to_string(price) + "<sprite name=\"gem\">");
}

void BuyStartButton::OnClickMe() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  // The balance is read afresh instead of trusting `gem`, which is only as recent as the last
  // event.
  if (StarPackGems() >= price && canClickMe) {
    canClickMe = false;
    exchange_ = StartTask(Exchange());
  }
}

engine::Task BuyStartButton::Exchange() {
  // This wait also lets OnClickMe store the task id before the body can reset it to 0.
  co_await engine::NextFrame();
  // Set before the event is raised, so a button hidden in response still lowers the loading.
  loadingShown_ = true;
  if (LoadingEvent) LoadingEvent->Raise(true);
  co_await engine::Seconds(kWaitSeconds);
  loadingShown_ = false;
  if (LoadingEvent) LoadingEvent->Raise(false);
  // A set shopController replaces OnBuyStarPack entirely, including its gem event and counter
  // updates.
  if (shopController)
    shopController(price, stars);
  else
    OnBuyStarPack(price, stars);
  canClickMe = true;
  exchange_ = 0;
}

bool BuyStartButton::OnBuyStarPack(int buyGem, int getStar) {
  const bool bought = ChapterPurchase::BuyStarPack(buyGem, getStar) == ChapterPurchase::Result::Bought;
  // The burst needs a completed purchase; the event and counters below run after a refusal too.
  if (bought && starBurst) starBurst->starSpawn = true;
  if (GemChangeEvent) GemChangeEvent->Raise();
  if (gemCounter) gemCounter->UpdateGem();
  if (starCounter) starCounter->UpdateStar();
  return bought;
}

}  // namespace capshot
