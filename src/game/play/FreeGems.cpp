#include "game/play/FreeGems.h"

#include "engine/ui/Selectable.h"
#include "game/ads/ISMediation.h"
#include "game/ads/RewardedVideoFlow.h"
#include "game/audio/SoundManager.h"
#include "game/events/GameChannels.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

void FreeGems::Offer(engine::Selectable* button, engine::LifeToken owner) {
  // The balance is read when the reward is paid, not now: gems won or spent while the video plays
  // must not be lost or paid twice.
  RewardedVideoFlow::Show([](int, const std::string&) { Pay(kAmount); }, {}, std::move(owner));
  if (button) button->SetInteractable(false);
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
}

void FreeGems::Refresh(engine::Selectable* button) {
  if (!button || button->IsInteractable()) return;
  ISMediation* ads = ISMediation::Instance();
  if (ads && ads->IsRewardedVideoReady()) button->SetInteractable(true);
}

void FreeGems::Pay(int amount) {
  CurrencyManager* currencies = CurrencyManager::Instance();
  if (!currencies) return;
  currencies->SetCurrencyValue(CurrencyManager::Type::Gems, amount);
  currencies->Save();
  GameChannels::Instance().GemChangeEvent.Raise();
}

}  // namespace capshot
