#include "game/progress/FlyingGemObject.h"

#include "engine/ui/RectTransform.h"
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

void GemBarAnimation::Start() {
  stayPosition = Position();
  jumpPosition = stayPosition + engine::Vec3{0, 25, 0};
}

engine::Vec3 GemBarAnimation::Position() const {
  if (auto* rt = GetComponent<engine::RectTransform>())
    return {rt->anchoredPosition().x, rt->anchoredPosition().y, 0};
  return transform().localPosition();
}

void GemBarAnimation::SetPosition(engine::Vec3 p) {
  if (auto* rt = GetComponent<engine::RectTransform>())
    rt->SetAnchoredPosition(p.xy());
  else
    transform().SetLocalPosition(p);
}

void GemBarAnimation::FixedUpdate() {
  const float step = 500.0f * world().time().fixedDeltaTime;
  engine::Vec3 p = Position();
  engine::Vec3 target = jump ? jumpPosition : stayPosition;
  if (jump && isFirstJump) {
    isFirstJump = false;
    if (refreshCounter) refreshCounter();
  }
  engine::Vec3 d = target - p;
  float len = d.Length();
  SetPosition(len <= step ? target : p + d * (step / len));
  if (jump && Position().y == jumpPosition.y) jump = false;
}

}  // namespace capshot
