/*
 * Keeps a gradient's keys sorted by position as they are set, so evaluation can walk them in order
 * and blend the two around a position.
 */
#include "engine/render/ColorGradient.h"

#include <algorithm>

namespace engine {

void ColorGradient::SetKeys(std::vector<std::pair<float, Color>> keys) {
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Evaluate reads the front and back keys unchecked, so the list must never be empty.
  if (keys.empty()) keys = {{0.0f, Color::White()}};
  keys_ = std::move(keys);
}

Color ColorGradient::Evaluate(float t) const {
  if (t <= keys_.front().first) return keys_.front().second;
  if (t >= keys_.back().first) return keys_.back().second;
  for (size_t i = 1; i < keys_.size(); ++i) {
    if (t <= keys_[i].first) {
      const float span = keys_[i].first - keys_[i - 1].first;
      // Keys at 0.2 and 0.6 with t = 0.3 give 0.1 / 0.4 = 0.25.
      const float f = span > 0 ? (t - keys_[i - 1].first) / span : 1.0f;
      return Color::Lerp(keys_[i - 1].second, keys_[i].second, f);
    }
  }
  return keys_.back().second;
}

}  // namespace engine
