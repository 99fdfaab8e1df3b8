/*
 * Builds the animator controller that shows and hides a screen, with fades and scales that depend
 * on the style. MenuItem fires its triggers and listens for the events placed at both ends of each
 * clip. Each call makes a new controller.
 */
#include "game/menus/MenuAnimations.h"

#include "engine/ui/Animator.h"
#include "game/menus/MenuItem.h"

namespace capshot {

using engine::AnimationClip;
using engine::AnimatorTransition;
using engine::AnimProperty;

std::shared_ptr<const engine::AnimatorController> MenuAnimations::Controller(Style style) {
  const float t = kSeconds;
  const bool popup = style == Style::Popup;
  // With 0.2 seconds in all, a popup passes full size at 0.14 seconds (1.04) and settles to 1 at
  // the end; a menu only grows from 0.94.
  std::vector<engine::Keyframe> grow =
      popup ? std::vector<engine::Keyframe>{{0, 0.8f}, {t * 0.7f, 1.04f}, {t, 1}}
            : std::vector<engine::Keyframe>{{0, 0.94f}, {t, 1}};
  std::vector<engine::Keyframe> shrink = popup ? std::vector<engine::Keyframe>{{0, 1}, {t, 0.85f}}
                                               : std::vector<engine::Keyframe>{{0, 1}, {t, 0.96f}};

  auto hidden = AnimationClip::Builder("Hidden").Curve("", AnimProperty::Alpha, {{0, 0}}).Build();
  // The event names must stay those MenuItem looks for with ClipsCall: without the end event it
  // would call its hooks at once and not wait for the clip.
  auto show = AnimationClip::Builder("Show")
                  .Curve("", AnimProperty::Alpha, {{0, 0}, {t, 1}}, engine::CurveInterpolation::Linear)
                  .Curve("", AnimProperty::Scale, std::move(grow))
                  .Event(0, MenuItem::kShowStarted)
                  .Event(t, MenuItem::kShowEnded)
                  .Build();
  // Starts at alpha 1 and scale 1, where Show ends, so a finished show passes into it without a
  // jump.
  auto hide = AnimationClip::Builder("Hide")
                  .Curve("", AnimProperty::Alpha, {{0, 1}, {t, 0}}, engine::CurveInterpolation::Linear)
                  .Curve("", AnimProperty::Scale, std::move(shrink))
                  .Event(0, MenuItem::kHideStarted)
                  .Event(t, MenuItem::kHideEnded)
                  .Build();

  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Hidden", hidden).AddState("Show", show).AddState("Hide", hide);
  // From any state, replaying itself too: a show cut short by the manager can be shown again.
  controller->AddTransition(AnimatorTransition::kAnyState, "Show")
      .OnTrigger(MenuItem::kShowTrigger)
      .AllowSelf();
  // Leaving from any state lets a hide cut into a show that is still running.
  controller->AddTransition(AnimatorTransition::kAnyState, "Hide")
      .OnTrigger(MenuItem::kHideTrigger)
      .AllowSelf();
  return controller;
}

}  // namespace capshot
