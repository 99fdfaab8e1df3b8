#pragma once

#include "engine/core/Transform.h"
#include "game/levels/Level.h"

namespace capshot {

// How gates, bouncy walls and wind zones put a transform record on a scene transform and read it
// back: local position (x, y, 0), local Euler angles, local scale (x, y, 0).
struct LevelObjectPlacement {
  static void Apply(engine::Transform& t, const Vector2Data& position, const Vector2Data& scale,
                    const Vector3Data& rotate);
  static void Apply(engine::Transform& t, const TransformData& data) {
    Apply(t, data.position, data.scale, data.rotate);
  }
  static TransformData Read(const engine::Transform& t);
};

}  // namespace capshot
