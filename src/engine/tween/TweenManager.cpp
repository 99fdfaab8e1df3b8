/*
 * Advances float tweens and hands out weak handles for tuning them. Value, To and DelayedCall all
 * go through Add, which appends a tween; Update then takes it through delay, start callback, eased
 * apply and completion. Ending a tween only sets its dead flag, and the outermost Update erases
 * flagged entries after its loop. Callbacks run by Update can therefore add or kill tweens without
 * invalidating the one being stepped.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

TweenHandle& TweenHandle::SetEase(Ease e) {
  if (Tween* t = Live()) t->ease_ = e;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (Tween* t = Live()) t->delay_ = seconds;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (Tween* t = Live()) {
    t->loops_ = count;
    t->loopType_ = type;
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (Tween* t = Live()) t->onComplete_ = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (Tween* t = Live()) t->unscaled_ = unscaled;
  return *this;
}

bool TweenHandle::IsActive() const { return Live() != nullptr; }

Tween* TweenHandle::Live() const {
  std::shared_ptr<Tween> t = tween_.lock();
  // The manager holds the only owning pointer, so the tween outlives this call while it is listed.
  if (!t || t->dead_ || t->TargetGone()) return nullptr;
  return t.get();
}

TweenHandle TweenManager::Add(FrameOwner* target, float duration, std::function<void()> onStart,
                              std::function<void(float)> apply) {
  auto tween = std::make_shared<Tween>();
  tween->id_ = nextId_++;
  tween->target_ = target;
  if (target) tween->targetLife_ = target->ownerLife();
  // Kept apart from the pointer so that TargetGone reads the life token only when there is one. A
  // tween without a target is never paused or cancelled by an owner.
  tween->hasTarget_ = target != nullptr;
  // A negative duration becomes 0, which Update finishes in a single step.
  tween->duration_ = std::max(0.0f, duration);
  tween->onStart_ = std::move(onStart);
  tween->apply_ = std::move(apply);
  TweenHandle handle(tween);
  tweens_.push_back(std::move(tween));
  return handle;
}

TweenHandle TweenManager::Value(FrameOwner* target, float from, float to, float duration,
                                std::function<void(float)> setter) {
  return Add(target, duration, nullptr,
             [from, to, setter = std::move(setter)](float p) { setter(from + (to - from) * p); });
}

TweenHandle TweenManager::To(FrameOwner* target, std::function<float()> getter,
                             std::function<void(float)> setter, float to, float duration) {
  // The start callback writes this cell and the apply callback reads it, so both lambdas must
  // share it. With start 2, end 10 and progress 0.25 the setter gets 4.
  auto start = std::make_shared<float>(0.0f);
  return Add(
      target, duration, [start, getter = std::move(getter)] { *start = getter(); },
      [start, to, setter = std::move(setter)](float p) { setter(*start + (to - *start) * p); });
}

TweenHandle TweenManager::DelayedCall(FrameOwner* target, float seconds, std::function<void()> fn) {
  // With zero duration and an empty apply, the delay is the only time spent and the completion
  // callback does the work.
  TweenHandle t = Add(target, 0, nullptr, [](float) {});
  t.SetDelay(seconds).OnComplete(std::move(fn));
  return t;
}

void TweenManager::Finish(Tween& t) {
  // Flagged before the callback runs, so a callback that asks about or kills this tween finds it
  // already ended.
  t.dead_ = true;
  if (t.onComplete_) {
    // Moved out so that it can run only once. An exception is logged here, and the remaining
    // tweens still get their step.
    auto fn = std::move(t.onComplete_);
    try {
      fn();
    } catch (const std::exception& e) {
      Log(LogLevel::Error, "[Tween]", std::string("completion callback failed: ") + e.what());
    }
  }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // A callback may call Update again; the nested call sees the flag set and leaves erasing to the
  // outer one, whose indices must stay valid.
  const bool outer = !updating_;
  updating_ = true;
  // Fixed before the loop, so tweens that callbacks add are not stepped by this pass.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.dead_) continue;
    // Must come before target_ is used below, since the pointer outlives the object it points to.
    if (t.TargetGone()) {
      t.dead_ = true;
      continue;
    }
    if (t.hasTarget_ && !t.target_->ownerActive()) continue;  // paused with its target
    float dt = t.unscaled_ ? unscaledDeltaTime : deltaTime;
    if (t.delay_ > 0) {
      t.delay_ -= dt;
      if (t.delay_ > 0) continue;
      // Time beyond the delay goes to the motion: with 0.1 s of delay left and a 0.25 s step, the
      // tween starts with 0.15 s.
      dt = -t.delay_;
      t.delay_ = 0;
    }
    if (!t.started_) {
      t.started_ = true;
      if (t.onStart_) t.onStart_();
    }
    const int loops = t.loops_ == 0 ? 1 : t.loops_;
    // Ping-pong runs even legs forward and odd legs back.
    auto forward = [&] { return t.loopType_ == LoopType::Restart || t.leg_ % 2 == 0; };
    if (t.duration_ <= 0) {
      t.apply_(1.0f);
      Finish(t);
      continue;
    }
    t.elapsed_ += dt;
    bool done = false;
    while (t.elapsed_ >= t.duration_) {
      // A negative count never gets in here and so loops on. With two ping-pong loops of 1 s and
      // 2.3 s elapsed, the first turn leaves 1.3 s on leg 1, and the second ends the tween at 0.
      if (loops > 0 && t.leg_ + 1 >= loops) {
        t.apply_(forward() ? 1.0f : 0.0f);  // the exact end value
        done = true;
        break;
      }
      t.elapsed_ -= t.duration_;  // the overshoot carries into the next leg
      ++t.leg_;
    }
    if (done) {
      Finish(t);
      continue;
    }
    const float u = t.elapsed_ / t.duration_;
    // A backward leg mirrors the time, not the result: a quarter of the way back evaluates the
    // curve at 0.75, retracing the way out.
    t.apply_(forward() ? Evaluate(t.ease_, u) : Evaluate(t.ease_, 1.0f - u));
  }
  if (outer) {
    updating_ = false;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->dead_; }),
                  tweens_.end());
  }
}

void TweenManager::Kill(TweenId id, bool complete) {
  for (auto& t : tweens_)
    if (t->id_ == id && !t->dead_) {
      if (complete && !t->TargetGone()) {
        // A tween still waiting in its delay has not run its start callback; running it now keeps
        // the usual order of start, apply, completion.
        if (!t->started_ && t->onStart_) t->onStart_();
        t->apply_(1.0f);
        Finish(*t);
      }
      t->dead_ = true;
    }
}

void TweenManager::Kill(const FrameOwner* target, bool complete) {
  if (!target) return;
  for (auto& t : tweens_)
    if (!t->dead_ && t->target_ == target) Kill(t->id_, complete);
}

void TweenManager::KillAll() {
  // Completion callbacks do not run, and the entries stay listed until an Update sweeps them.
  for (auto& t : tweens_) t->dead_ = true;
}

bool TweenManager::IsTweening(const FrameOwner* target) const {
  for (const auto& t : tweens_)
    if (!t->dead_ && t->target_ == target && !t->TargetGone()) return true;
  return false;
}

size_t TweenManager::Count() const {
  size_t n = 0;
  // Dead entries may still be waiting for the sweep, so the list's size would count too many.
  for (const auto& t : tweens_) n += !t->dead_;
  return n;
}

}  // namespace engine
