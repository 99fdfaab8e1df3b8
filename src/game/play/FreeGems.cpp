#include "game/play/FreeGems.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/ads/ISMediation.h"
#include "game/ads/RewardedVideoFlow.h"
#include "game/audio/SoundManager.h"
#include "game/events/GameChannels.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/FlyerManager.h"

namespace capshot {

void FreeGems::Offer(engine::Selectable* button, engine::LifeToken owner) {
  // The balance is read when the reward is paid, not now: gems won or spent while the video plays
  // must not be lost or paid twice.
  engine::Ref<engine::GameObject> from(button ? &button->gameObject() : nullptr);
  RewardedVideoFlow::Show([from](int, const std::string&) { Pay(kAmount, from.get()); }, {},
                          std::move(owner));
  if (button) button->SetInteractable(false);
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
}

void FreeGems::Refresh(engine::Selectable* button) {
  if (!button || button->IsInteractable()) return;
  ISMediation* ads = ISMediation::Instance();
  if (ads && ads->IsRewardedVideoReady()) button->SetInteractable(true);
}

namespace {
// The gem counter shown on the same canvas as `from`.
GemAmount* CounterBeside(engine::GameObject* from) {
  auto* canvas = from ? from->GetComponentInParent<engine::Canvas>() : nullptr;
  if (!canvas) return nullptr;
  for (GemAmount* counter : canvas->gameObject().GetComponentsInChildren<GemAmount>())
    if (counter->isActiveAndEnabled()) return counter;
  return nullptr;
}
}  // namespace

void FreeGems::Pay(int amount, engine::GameObject* from) {
  CurrencyManager* currencies = CurrencyManager::Instance();
  if (!currencies) return;
  // Stored first, flown after: a kill during the flight keeps the gems.
  GemAmount* counter = CounterBeside(from);
  if (counter) counter->Hold(amount);
  currencies->SetCurrencyValue(CurrencyManager::Type::Gems, amount);
  currencies->Save();
  GameChannels::Instance().GemChangeEvent.Raise();
  if (!counter) return;
  FlyerManager* flyers = FlyerManager::Instance();
  if (!flyers) {
    counter->Release(amount);
    return;
  }
  const engine::Vec2 at = from->transform().position().xy();
  flyers->SpawnAt(flyers->CanvasToViewport(at), static_cast<unsigned>(amount), &counter->gameObject());
}

}  // namespace capshot
