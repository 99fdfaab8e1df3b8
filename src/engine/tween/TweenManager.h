#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace engine {

class GameObject;
class Transform;

enum class LoopType { Restart, PingPong };
using TweenId = std::uint64_t;

// One running tween. Built by the TweenManager helpers and tuned with the chained setters:
//   tweens.MoveY(t, 2, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
class Tween {
 public:
  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
  // count < 0 loops for ever; a ping-pong leg there and back counts as two loops.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart) { loops_ = count; loopType_ = type; return *this; }
  Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
  Tween& SetUnscaled(bool unscaled = true) { unscaled_ = unscaled; return *this; }
  TweenId id() const { return id_; }

 private:
  friend class TweenManager;
  TweenId id_ = 0;
  Ref<GameObject> target_;
  bool hasTarget_ = false;
  float duration_ = 0;
  float delay_ = 0;
  Ease ease_ = Ease::Linear;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  std::function<void()> onStart_;        // captures start values when the delay has passed
  std::function<void(float)> apply_;     // eased progress; may leave [0, 1] for back and elastic
  std::function<void()> onComplete_;
  float elapsed_ = 0;
  int leg_ = 0;
  bool started_ = false;
  bool dead_ = false;
};

// Time-based tweens. Every tween has a target object: a destroyed target cancels its tweens, and
// Kill(target) cancels all of them in one call.
class TweenManager {
 public:
  // A float through a setter, from `from` to `to`.
  Tween& Value(GameObject* target, float from, float to, float duration, std::function<void(float)> setter);
  // A float whose start is read when the tween starts.
  Tween& To(GameObject* target, std::function<float()> getter, std::function<void(float)> setter, float to,
            float duration);
  Tween& Move(Transform& t, Vec3 to, float duration);  // world position
  Tween& MoveLocal(Transform& t, Vec3 to, float duration);
  Tween& MoveX(Transform& t, float to, float duration);
  Tween& MoveY(Transform& t, float to, float duration);
  Tween& MoveLocalX(Transform& t, float to, float duration);
  Tween& MoveLocalY(Transform& t, float to, float duration);
  Tween& RotateZ(Transform& t, float toDegrees, float duration);  // local z
  Tween& Scale(Transform& t, Vec3 to, float duration);
  // A pure delay that only calls back.
  Tween& DelayedCall(GameObject* target, float seconds, std::function<void()> fn);

  void Kill(TweenId id, bool complete = false);
  // Cancels every tween of an object; with `complete` each jumps to its end value first.
  void Kill(const GameObject* target, bool complete = false);
  void KillAll();
  bool IsTweening(const GameObject* target) const;
  size_t Count() const;

  void Update(float deltaTime, float unscaledDeltaTime);

 private:
  Tween& Add(GameObject* target, float duration, std::function<void()> onStart, std::function<void(float)> apply);
  void Finish(Tween& t);

  TweenId nextId_ = 1;
  std::vector<std::unique_ptr<Tween>> tweens_;
  bool updating_ = false;
};

}  // namespace engine
