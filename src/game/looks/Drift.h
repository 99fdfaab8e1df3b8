#pragma once

#include "engine/core/Math.h"

namespace capshot {

// Where a drifting face part heads for each of its five directions: 0 rest, 1 right, 2 left, 3 up,
// 4 down, `distance` away from rest.
inline engine::Vec2 DriftOffset(int direction, float distance) {
  switch (direction) {
    case 1:
      return {distance, 0};
    case 2:
      return {-distance, 0};
    case 3:
      return {0, distance};
    case 4:
      return {0, -distance};
    default:
      return {0, 0};
  }
}

}  // namespace capshot
