/*
 * Moves a counter up and back in fixed steps, driven by the jump flag that other code sets. While
 * the flag is on, FixedUpdate heads for jumpPosition; on arrival it clears the flag and the
 * following steps head back to stayPosition. Both ends are measured in Start, from where the
 * counter stands then.
 */
#include "game/progress/GemBarAnimation.h"

#include "engine/ui/RectTransform.h"

namespace capshot {

void CounterBarAnimation::Start() {
  stayPosition = Position();
  jumpPosition = stayPosition + engine::Vec3{0, kJumpHeight, 0};
}

engine::RectTransform* CounterBarAnimation::Rect() const {
  if (!rect_) rect_ = GetComponent<engine::RectTransform>();
  return rect_.get();
}

engine::Vec3 CounterBarAnimation::Position() const {
  if (auto* rt = Rect()) return {rt->anchoredPosition().x, rt->anchoredPosition().y, 0};
  return transform().localPosition();
}

void CounterBarAnimation::SetPosition(engine::Vec3 p) {
  if (auto* rt = Rect())
    rt->SetAnchoredPosition(p.xy());
  else
    transform().SetLocalPosition(p);
}

void CounterBarAnimation::FixedUpdate() {
  const float step = kSpeed * world().time().fixedDeltaTime;
  engine::Vec3 p = Position();
  if (!jump && p == stayPosition) {  // settled: nothing moves until the next hop
    isFirstJump = true;
    return;
  }
  engine::Vec3 target = jump ? jumpPosition : stayPosition;
  if (jump && isFirstJump) {
    isFirstJump = false;
    if (refreshCounter) refreshCounter();
  }
  engine::Vec3 d = target - p;
  float len = d.Length();
  // The last step lands exactly on the target, which the equality tests on y rely on. With a 0.02
  // s step the bar rises 10, 20, 25.
  SetPosition(len <= step ? target : p + d * (step / len));
  if (jump && Position().y == jumpPosition.y) jump = false;
  if (!jump && Position().y == stayPosition.y) isFirstJump = true;
}

}  // namespace capshot
