#include "game/levels/Level.h"

#include <cmath>
#include <cstdint>

#include "engine/json/NumberText.h"

namespace capshot {

float Platform::ScaleYFromSpriteHeight(float spriteHeight) {
  const float guess = spriteHeight - kSpriteExtraHeight;
  if (!std::isfinite(guess)) return guess;
  // Float sums lose low bits, so several scales may give this height and the plain difference need not
  // be one of them. Of those a few steps around it, take the one with the shortest text: that is the
  // value a designer typed (0.05, not 0.049999997).
  float best = guess;
  size_t bestLength = SIZE_MAX;
  float below = guess;
  float above = guess;
  for (int step = 0; step <= 4; ++step) {
    for (const float candidate : {below, above}) {
      if (candidate + kSpriteExtraHeight != spriteHeight) continue;
      const size_t length = engine::json::FloatText(candidate).size();
      if (length < bestLength) {
        best = candidate;
        bestLength = length;
      }
    }
    below = std::nextafter(below, -INFINITY);
    above = std::nextafter(above, INFINITY);
  }
  return best;
}

}  // namespace capshot
