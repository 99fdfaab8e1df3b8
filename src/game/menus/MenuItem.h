#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "game/events/EventChannels.h"
#include "game/menus/MenuAnimations.h"

namespace capshot {

// The base of every screen the menu stack shows. The manager plays its show and hide animations and
// waits for their end hooks; a screen whose animation cannot call them (no animator, or no clip that
// names the hook) completes at once, so the stack never waits for a call that cannot come.
class MenuItem : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // Triggers fired on the screen's animator, and the hooks its clips call by name at their start and end.
  static constexpr const char* kShowTrigger = "Show";
  static constexpr const char* kHideTrigger = "Hide";
  static constexpr const char* kShowStarted = "OnStartPlayingAnimShow";
  static constexpr const char* kShowEnded = "OnEndPlayingAnimShow";
  static constexpr const char* kHideStarted = "OnStartPlayingAnimHide";
  static constexpr const char* kHideEnded = "OnEndPlayingAnimHide";

  // Authored by the screen's builder. The type GetMenuType reports unless a screen class overrides it.
  MenuType menuType = MenuType::MENU_DEFAULT;
  // A screen without an animator of its own gets the default show and hide clips when it wakes.
  bool useDefaultAnimations = true;

  bool IsStart() const { return isStart; }
  virtual bool IsInAnimation() const { return isInMenuTransision; }
  virtual MenuType GetMenuType() const { return menuType; }
  virtual void SetPushMenuEvent(MenuTypeEvent* event) { pushMenuEvent = event; }
  virtual void SetPopMenuEvent(MenuTypeEvent* event) { popMenuEvent = event; }
  virtual void PlayShowAnimation();
  virtual void OnStartPlayingAnimShow();
  virtual void OnEndPlayingAnimShow();
  virtual void PlayHideAnimation();
  virtual void OnStartPlayingAnimHide();
  virtual void OnEndPlayingAnimHide();
  virtual void OnMenuFocus() {}
  virtual void OnMenuDefocus() {}

  engine::Animator* animator() const { return animator_.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnAnimationEvent(const std::string& name) override;
  virtual MenuAnimations::Style DefaultAnimationStyle() const { return MenuAnimations::Style::Menu; }

  bool isInMenuTransision = false;
  MenuTypeEvent* pushMenuEvent = nullptr;
  MenuTypeEvent* popMenuEvent = nullptr;
  bool isStart = false;

 private:
  // The animator when it can play now: alive, enabled, on an active object, with a controller.
  engine::Animator* PlayingAnimator() const;
  void Play(const char* trigger, const char* otherTrigger, const char* startHook, const char* endHook,
            void (MenuItem::*onStart)(), void (MenuItem::*onEnd)());

  engine::Ref<engine::Animator> animator_;  // on the same object, found (or given the default) when it wakes
  std::string awaitedStartHook_;            // the start hook the playing clip is to call
};

// True when some clip of the controller calls the named hook as an animation event.
bool ClipsCall(const engine::AnimatorController& controller, const std::string& hook);

}  // namespace capshot
