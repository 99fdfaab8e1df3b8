/*
 * Holds a colour ramp as position and colour pairs, with small helpers for multiplying colours and
 * replacing their alpha.
 */
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Colour along a line: keys at positions 0..1, linear between them.
class ColorGradient {
 public:
  ColorGradient() = default;
  // Skips SetKeys because these two keys are already in order.
  ColorGradient(Color start, Color end) { keys_ = {{0.0f, start}, {1.0f, end}}; }
  void SetKeys(std::vector<std::pair<float, Color>> keys);
  const std::vector<std::pair<float, Color>>& keys() const { return keys_; }
  Color Evaluate(float t) const;

 private:
  std::vector<std::pair<float, Color>> keys_{{0.0f, Color::White()}, {1.0f, Color::White()}};
};

// Multiplies channel by channel, alpha included, so opaque white changes nothing.
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace engine
