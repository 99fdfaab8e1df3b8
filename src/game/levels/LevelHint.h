#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "game/levels/TapPlan.h"

namespace capshot {

// The proof a shipped level carries beside it (level{N}.plan), as the hints read it: the plan that passes
// the level and, for each of its taps, the path its lid flew when the plan was proven.
//
//   # level 14: proven by levelcheck; random taps pass 28%
//   1@0.6,0@0.6
//   flight 0 -0.95,-1.85 -0.39,-0.51 0.17,0.82
//   flight 1 ...
//
// Lines starting with '#' are notes; the first other line is the plan; "flight K" lines give tap K's lid
// path in world units (any may be missing: that tap's hint then shows its bottle only).
struct LevelHint {
  Plan plan;
  std::vector<std::vector<engine::Vec2>> flights;  // one per tap, empty where none is stored
};

std::string HintFileName(int level);

// Nullopt (with `error` set) for text with no plan, a malformed plan or a malformed flight line.
std::optional<LevelHint> ParseLevelHint(std::string_view text, std::string* error = nullptr);

// "flight K x,y x,y ...", the path thinned to at most `maxPoints` points (its ends kept).
std::string FormatFlightLine(size_t tap, const std::vector<engine::Vec2>& path, size_t maxPoints = 60);

}  // namespace capshot
