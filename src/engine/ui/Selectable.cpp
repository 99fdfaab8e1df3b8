/*
 * Turns a press into two effects: a scale that Update eases through the VisualPose, and a tint on
 * the target graphic. The pointer handlers change the pressed flag and retint at once, while the
 * scale catches up in later updates. Both effects go through IsInteractable, which joins the
 * object's own flag with a cached walk over the canvas groups above.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/VisualPose.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// Seconds for the press feedback to settle most of the way.
constexpr float kFeedbackTime = 0.05f;
}  // namespace

void Selectable::Awake() {
  if (!target_) target_ = GetComponent<Graphic>();
  VisualPose* v = GetComponent<VisualPose>();
  if (!v) v = gameObject().AddComponent<VisualPose>();
  visual_ = v;
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  const std::uint64_t version = gameObject().scene().compositionVersion();
  if (version != groupsVersion_) {
    groupsAllow_ = GroupsAllowInteraction();
    groupsVersion_ = version;
  }
  return groupsAllow_;
}

bool Selectable::GroupsAllowInteraction() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    // A disabled group has no say. One that ignores its parents still applies its own flag before
    // it ends the walk.
    if (CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
      if (!g->interactable()) return false;
      if (g->ignoreParentGroups()) break;
    }
  }
  return true;
}

void Selectable::ApplyTint() {
  if (!target_ && !targetSet_) target_ = GetComponent<Graphic>();  // added after this component
  if (Graphic* g = target_.get())
    g->SetTint(!IsInteractable() ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal);
}

void Selectable::OnDisable() {
  pressed_ = false;
  // Jumps to rest without easing, so the object does not come back partly shrunk.
  feedback_ = 1;
  if (VisualPose* v = visual_.get()) v->SetFeedbackScale(1);
  ApplyTint();
}

void Selectable::Update() {
  // A press lost this way stays lost: becoming interactable again needs a new pointer down.
  if (pressed_ && !IsInteractable()) pressed_ = false;
  const float target = pressed_ ? pressedScale_ : 1.0f;
  if (feedback_ != target) {  // settled, the easing below would give the target again
    const float dt = world().time().unscaledDeltaTime;
    // The exponential makes the easing independent of frame rate: two steps of dt/2 land where one
    // of dt does. From 1 towards 0.94, a step of 0.05 s gives 0.94 + 0.06 * 0.368, about 0.962.
    feedback_ = target + (feedback_ - target) * std::exp(-dt / kFeedbackTime);
    if (std::fabs(feedback_ - target) < 1e-3f) feedback_ = target;
  }
  if (VisualPose* v = visual_.get()) v->SetFeedbackScale(feedback_);
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  ApplyTint();
}

}  // namespace engine
