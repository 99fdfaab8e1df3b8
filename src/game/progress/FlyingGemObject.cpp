/*
 * Flies a gem up and then to its target, then pays one gem, announces the change and removes the
 * object. Start runs Fly, which waits out each tween by time and ends in OnCallMe, the single
 * point of payment.
 */
#include "game/progress/FlyingGemObject.h"

#include "game/audio/HapticFeedback.h"
#include "game/audio/SoundManager.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

void FlyingGemObject::Start() { StartTask(Fly()); }

engine::Task FlyingGemObject::Fly() {
  engine::GameObject* mover = objMove ? objMove : &gameObject();
  // Up and away from the broken bottle, then to the counter's world position.
  engine::Vec3 from = mover->transform().position();
  engine::Vec3 to = targetPosition ? targetPosition() : from + engine::Vec3{0, 8, 0};
  // With the default 0.8 seconds the two legs take 0.28 and 0.52 seconds.
  world()
      .tweens()
      .Move(mover->transform(), from + engine::Vec3{0, 1.2f, 0}, flightSeconds * 0.35f)
      .SetEase(engine::Ease::OutCubic);
  co_await engine::Seconds(flightSeconds * 0.35f);
  world().tweens().Move(mover->transform(), to, flightSeconds * 0.65f).SetEase(engine::Ease::InCubic);
  co_await engine::Seconds(flightSeconds * 0.65f);
  if (gemBar) gemBar->jump = true;
  OnCallMe();
}

void FlyingGemObject::OnCallMe() {
  // OnCallMe is public and can be called before the flight ends; the flag keeps the gem from being
  // paid twice.
  if (paid_) return;
  paid_ = true;
  StartTask(DestroyLater());
  HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
  if (CurrencyManager* currency = CurrencyManager::Instance()) {
    currency->SetCurrencyValue(CurrencyManager::Type::Gems, 1);
    currency->Save();
  }
  if (GemChangeEvent) GemChangeEvent->Raise();
  if (SoundManager* sound = SoundManager::Instance()) sound->OnGetGems();
}

engine::Task FlyingGemObject::DestroyLater() {
  co_await engine::Seconds(2.0);
  gameObject().scene().Destroy(&gameObject());
}

}  // namespace capshot
