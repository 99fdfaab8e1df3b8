#pragma once

#include "engine/core/Component.h"

namespace engine {

// Pushes every body overlapping the trigger colliders of its object, each step, with a force of
// `forceMagnitude` along `forceAngle` degrees (turned with the object unless `useGlobalAngle`).
class AreaEffector2D : public Component {
 public:
  float forceMagnitude = 0;
  float forceAngle = 0;
  bool useGlobalAngle = false;
  float drag = 0;  // extra linear drag on bodies inside

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
