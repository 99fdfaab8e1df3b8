#pragma once

#include "engine/base/Math.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;

// The world's tweens: the tween manager's value tweens plus the helpers that move, turn and scale a
// scene object's Transform (each tween's target is the transform's object).
class SceneTweens : public TweenManager {
 public:
  TweenHandle Move(Transform& t, Vec3 to, float duration);  // world position
  TweenHandle MoveLocal(Transform& t, Vec3 to, float duration);
  TweenHandle MoveX(Transform& t, float to, float duration);
  TweenHandle MoveY(Transform& t, float to, float duration);
  TweenHandle MoveLocalX(Transform& t, float to, float duration);
  TweenHandle MoveLocalY(Transform& t, float to, float duration);
  TweenHandle RotateZ(Transform& t, float toDegrees, float duration);  // local z
  TweenHandle Scale(Transform& t, Vec3 to, float duration);
};

}  // namespace engine
