#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

namespace capshot {

// The show and hide clips of screens built in code: a short fade and scale whose start and end call
// the screen's hooks by name (MenuItem hears them as animation events). States: "Hidden" (the default,
// fully transparent, so a screen never flashes before its show starts), "Show" and "Hide", entered on
// the triggers of the same names.
struct MenuAnimations {
  static constexpr float kSeconds = 0.2f;

  enum class Style {
    Menu,   // fades in from slightly small
    Popup,  // grows in with a little overshoot
  };

  static std::shared_ptr<const engine::AnimatorController> Controller(Style style);
};

}  // namespace capshot
