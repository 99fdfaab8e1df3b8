#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/FrameOwner.h"
#include "engine/base/Life.h"
#include "engine/base/Math.h"
#include "engine/tween/Easing.h"

namespace engine {

enum class LoopType { Restart, PingPong };
using TweenId = std::uint64_t;

// One running tween's state, owned by the TweenManager.
class Tween {
 private:
  friend class TweenManager;
  friend class TweenHandle;
  bool TargetGone() const { return hasTarget_ && !targetLife_->alive; }

  TweenId id_ = 0;
  FrameOwner* target_ = nullptr;
  LifeToken targetLife_;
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

// Time-based tweens of values. Every tween has a target (a scene object): a destroyed target cancels
// its tweens, and Kill(target) cancels all of them in one call. A tween pauses while its target is not
// active (an object inactive in the hierarchy, as the object's tasks do) and goes on from where it was
// when the target is active again. The helpers that move, turn and scale a Transform are the core's
// (SceneTweens, what the world holds).
class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // A float through a setter, from `from` to `to`.
  TweenHandle Value(FrameOwner* target, float from, float to, float duration,
                    std::function<void(float)> setter);
  // A float whose start is read when the tween starts.
  TweenHandle To(FrameOwner* target, std::function<float()> getter, std::function<void(float)> setter,
                 float to, float duration);
  // A pure delay that only calls back.
  TweenHandle DelayedCall(FrameOwner* target, float seconds, std::function<void()> fn);

  void Kill(TweenId id, bool complete = false);
  // Cancels every tween of an object; with `complete` each jumps to its end value first.
  void Kill(const FrameOwner* target, bool complete = false);
  void KillAll();
  bool IsTweening(const FrameOwner* target) const;
  size_t Count() const;

  void Update(float deltaTime, float unscaledDeltaTime);

 protected:
  // A tween of the target: onStart runs once the delay has passed, apply gets the eased progress.
  TweenHandle Add(FrameOwner* target, float duration, std::function<void()> onStart,
                  std::function<void(float)> apply);

 private:
  void Finish(Tween& t);

  TweenId nextId_ = 1;
  std::vector<std::shared_ptr<Tween>> tweens_;
  bool updating_ = false;
};

}  // namespace engine
