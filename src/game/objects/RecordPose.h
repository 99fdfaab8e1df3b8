#pragma once

#include "engine/core/Transform.h"

namespace capshot {

// Writes a transform's local place and turn into a level record (its x, y and rotationX/Y/Z), as the
// level file keeps them.
template <class Record>
void WriteLocalPose(const engine::Transform& t, Record& record) {
  const engine::Vec3 position = t.localPosition();
  const engine::Vec3 euler = t.localEulerAngles();
  record.x = position.x;
  record.y = position.y;
  record.rotationX = euler.x;
  record.rotationY = euler.y;
  record.rotationZ = t.localRotationZ();
}

}  // namespace capshot
