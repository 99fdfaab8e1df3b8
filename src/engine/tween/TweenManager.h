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

// One running tween's state, owned by the TweenManager.
class Tween {
 private:
  friend class TweenManager;
  friend class TweenHandle;
  TweenId id_ = 0;
  Ref<GameObject> target_;
  bool hasTarget_ = false;
  float duration_ = 0;
  float delay_ = 0;
  Ease ease_ = Ease::Linear;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  std::function<void()> onStart_;     // captures start values when the delay has passed
  std::function<void(float)> apply_;  // eased progress; may leave [0, 1] for back and elastic
  std::function<void()> onComplete_;
  float elapsed_ = 0;
  int leg_ = 0;
  bool started_ = false;
  bool dead_ = false;
};

// What the TweenManager helpers hand back: a weak handle that knows when its tween has ended
// (completed or killed) and then ignores every setter. Tune it with the chained setters:
//   tweens.MoveY(t, 2, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& SetEase(Ease e);
  TweenHandle& SetDelay(float seconds);
  // count < 0 loops for ever; a ping-pong leg there and back counts as two loops.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& SetUnscaled(bool unscaled = true);

  // True until the tween completes, is killed or loses its target.
  bool IsActive() const;
  // The tween's id (kept after it ended, so a Kill by id is harmless), 0 for an empty handle.
  TweenId id() const { return id_; }

 private:
  friend class TweenManager;
  TweenHandle(const std::shared_ptr<Tween>& tween) : tween_(tween), id_(tween->id_) {}
  Tween* Live() const;

  std::weak_ptr<Tween> tween_;
  TweenId id_ = 0;
};

// Time-based tweens. Every tween has a target object: a destroyed target cancels its tweens, and
// Kill(target) cancels all of them in one call. A tween pauses while its target is inactive in the
// hierarchy (as the target's tasks do) and goes on from where it was when the target is active again.
class TweenManager {
 public:
  // A float through a setter, from `from` to `to`.
  TweenHandle Value(GameObject* target, float from, float to, float duration,
                    std::function<void(float)> setter);
  // A float whose start is read when the tween starts.
  TweenHandle To(GameObject* target, std::function<float()> getter, std::function<void(float)> setter,
                 float to, float duration);
  TweenHandle Move(Transform& t, Vec3 to, float duration);  // world position
  TweenHandle MoveLocal(Transform& t, Vec3 to, float duration);
  TweenHandle MoveX(Transform& t, float to, float duration);
  TweenHandle MoveY(Transform& t, float to, float duration);
  TweenHandle MoveLocalX(Transform& t, float to, float duration);
  TweenHandle MoveLocalY(Transform& t, float to, float duration);
  TweenHandle RotateZ(Transform& t, float toDegrees, float duration);  // local z
  TweenHandle Scale(Transform& t, Vec3 to, float duration);
  // A pure delay that only calls back.
  TweenHandle DelayedCall(GameObject* target, float seconds, std::function<void()> fn);

  void Kill(TweenId id, bool complete = false);
  // Cancels every tween of an object; with `complete` each jumps to its end value first.
  void Kill(const GameObject* target, bool complete = false);
  void KillAll();
  bool IsTweening(const GameObject* target) const;
  size_t Count() const;

  void Update(float deltaTime, float unscaledDeltaTime);

 private:
  TweenHandle Add(GameObject* target, float duration, std::function<void()> onStart,
                  std::function<void(float)> apply);
  void Finish(Tween& t);

  TweenId nextId_ = 1;
  std::vector<std::shared_ptr<Tween>> tweens_;
  bool updating_ = false;
};

}  // namespace engine
