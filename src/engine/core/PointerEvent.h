#pragma once

#include "engine/base/Math.h"

namespace engine {

// One pointer (mouse or touch) event as the game's components see it.
struct PointerEvent {
  int pointerId = 0;
  Vec2 screenPosition;  // pixels, origin top-left
  Vec2 worldPosition;   // scene units under the pointer
  Vec2 delta;           // screen pixels moved since the last event of this press
  Vec2 pressPosition;   // screen pixels where the press began
  bool dragging = false;
};

}  // namespace engine
