/*
 * Fits a 9:16 column in integer arithmetic, clamping sizes to at least 1.
 */
#include "engine/app/Letterbox.h"

#include <algorithm>

namespace engine {

PixelRect Letterbox::GameArea(int drawableWidth, int drawableHeight) {
  const int w = std::max(drawableWidth, 1);
  const int h = std::max(drawableHeight, 1);
  if (static_cast<long long>(w) * kAspectHeight <= static_cast<long long>(h) * kAspectWidth)
    return {0, 0, w, h};
  // 1920x1080 gives 1080 * 9 / 16 = 607 wide, at x = 656.
  const int gameWidth =
      std::max(1, static_cast<int>((static_cast<long long>(h) * kAspectWidth) / kAspectHeight));
  return {(w - gameWidth) / 2, 0, gameWidth, h};
}

}  // namespace engine
