#pragma once

#include "engine/app/AppContext.h"

namespace engine {

// Fits the game into a window: portrait 9:16 or taller keeps the whole window; a wider window gets a
// centred 9:16 column with bars on the sides.
class Letterbox {
 public:
  static constexpr int kAspectWidth = 9;
  static constexpr int kAspectHeight = 16;

  static PixelRect GameArea(int drawableWidth, int drawableHeight);
};

}  // namespace engine
