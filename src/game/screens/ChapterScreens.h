#pragma once

#include <functional>

namespace engine {
class World;
}

namespace capshot {

// The chapter screen, the level screen and the locked-chapter offer on the menu stack. Home opens
// the chapters; a chapter card opens its levels; back goes levels → chapters → home; a level tap
// puts the pointer on that level, leaves the stack and calls `showPlay`.
class ChapterScreens {
 public:
  // Registers the three screens with the menu stack (made when missing).
  static void Register(engine::World& world);
  // Shows the chapter screen; `showPlay` hides home and starts the play area.
  static void Open(engine::World& world, std::function<void()> showPlay);
};

}  // namespace capshot
