#include "game/menus/MenuItem.h"

#include "engine/render/VisualPose.h"

namespace capshot {

bool ClipsCall(const engine::AnimatorController& controller, const std::string& hook) {
  for (const engine::AnimatorState& state : controller.states())
    if (state.clip)
      for (const engine::AnimationEvent& e : state.clip->events())
        if (e.name == hook) return true;
  return false;
}

void MenuItem::Awake() {
  engine::Animator* found = GetComponent<engine::Animator>();
  if (!found && useDefaultAnimations) {
    found = gameObject().AddComponent<engine::Animator>();
    found->SetController(MenuAnimations::Controller(DefaultAnimationStyle()));
    // Transparent until the show starts: the animator only draws from its first frame on.
    engine::VisualPose* pose = GetComponent<engine::VisualPose>();
    if (!pose) pose = gameObject().AddComponent<engine::VisualPose>();
    pose->SetAlpha(0);
  }
  // The pause panel stops scaled time; screens must still come and go.
  if (found) found->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  animator_ = found;
}

void MenuItem::Start() { isStart = true; }

engine::Animator* MenuItem::PlayingAnimator() const {
  engine::Animator* a = animator_.get();
  if (!a || !a->enabled() || !a->gameObject().activeInHierarchy() || !a->controller()) return nullptr;
  return a;
}

void MenuItem::Play(const char* trigger, const char* otherTrigger, const char* startHook, const char* endHook,
                    void (MenuItem::*onStart)(), void (MenuItem::*onEnd)()) {
  isInMenuTransision = true;
  engine::Animator* a = PlayingAnimator();
  if (a) {
    // A trigger left from a cut transition must not replay it later.
    a->ResetTrigger(otherTrigger);
    a->SetTrigger(trigger);
  }
  // Without the end hook the manager goes on at once and the clip may never get to its start: both
  // hooks are called now, and the clip's own start hook, if it comes later, is not heard twice.
  const bool clipEnds = a && ClipsCall(*a->controller(), endHook);
  const bool clipStarts = clipEnds && ClipsCall(*a->controller(), startHook);
  awaitedStartHook_ = clipStarts ? startHook : "";
  const engine::LifeToken self = life();
  if (!clipStarts) (this->*onStart)();
  if (self->alive && !clipEnds) (this->*onEnd)();
}

void MenuItem::PlayShowAnimation() {
  Play(kShowTrigger, kHideTrigger, kShowStarted, kShowEnded, &MenuItem::OnStartPlayingAnimShow,
       &MenuItem::OnEndPlayingAnimShow);
}

void MenuItem::PlayHideAnimation() {
  Play(kHideTrigger, kShowTrigger, kHideStarted, kHideEnded, &MenuItem::OnStartPlayingAnimHide,
       &MenuItem::OnEndPlayingAnimHide);
}

void MenuItem::OnStartPlayingAnimShow() {
  if (pushMenuEvent) pushMenuEvent->Raise(GetMenuType());
}

void MenuItem::OnEndPlayingAnimShow() { isInMenuTransision = false; }

void MenuItem::OnStartPlayingAnimHide() {
  if (popMenuEvent) popMenuEvent->Raise(GetMenuType());
}

void MenuItem::OnEndPlayingAnimHide() { isInMenuTransision = false; }

void MenuItem::OnAnimationEvent(const std::string& name) {
  if (name == kShowStarted || name == kHideStarted) {
    if (name != awaitedStartHook_) return;
    awaitedStartHook_.clear();
    if (name == kShowStarted)
      OnStartPlayingAnimShow();
    else
      OnStartPlayingAnimHide();
  } else if (name == kShowEnded) {
    OnEndPlayingAnimShow();
  } else if (name == kHideEnded) {
    OnEndPlayingAnimHide();
  }
}

}  // namespace capshot
