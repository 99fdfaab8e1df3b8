#include "game/play/BuyStartButton.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/events/GameChannels.h"
#include "game/progress/ChapterPurchase.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/CurrencyManager.h"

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
  listener->Response.push_back([self = engine::Ref<BuyStartButton>(this)] {
    if (self) self->OnGemChange();
  });
  if (listener->isActiveAndEnabled()) GemChangeEvent->RegisterListener(listener);
}

void BuyStartButton::Start() { OnGemChange(); }

void BuyStartButton::OnDisable() {
  // The exchange's task stops with the button: the next tap must be heard again.
  canClickMe = true;
  if (LoadingEvent) LoadingEvent->Raise(false);
}

void BuyStartButton::OnGemChange() {
  gem = StarPackGems();
  if (l_price) l_price->SetText(std::to_string(price) + "<sprite name=\"gem\">");
}

void BuyStartButton::OnClickMe() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  if (StarPackGems() >= price && canClickMe) {
    canClickMe = false;
    StartTask(Exchange());
  }
}

engine::Task BuyStartButton::Exchange() {
  co_await engine::NextFrame();
  if (LoadingEvent) LoadingEvent->Raise(true);
  co_await engine::Seconds(kWaitSeconds);
  if (LoadingEvent) LoadingEvent->Raise(false);
  if (shopController)
    shopController(price, stars);
  else
    OnBuyStarPack(price, stars);
  canClickMe = true;
}

void BuyStartButton::OnBuyStarPack(int buyGem, int getStar) {
  ChapterPurchase::BuyStarPack(buyGem, getStar);
  if (GemChangeEvent) GemChangeEvent->Raise();
  if (gemCounter) gemCounter->UpdateGem();
  if (starCounter) starCounter->UpdateStar();
}

}  // namespace capshot
