#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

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
  if (!t || t->dead_ || (t->hasTarget_ && !t->target_)) return nullptr;
  return t.get();
}

TweenHandle TweenManager::Add(GameObject* target, float duration, std::function<void()> onStart,
                              std::function<void(float)> apply) {
  auto tween = std::make_shared<Tween>();
  tween->id_ = nextId_++;
  tween->target_ = target;
  tween->hasTarget_ = target != nullptr;
  tween->duration_ = std::max(0.0f, duration);
  tween->onStart_ = std::move(onStart);
  tween->apply_ = std::move(apply);
  TweenHandle handle(tween);
  tweens_.push_back(std::move(tween));
  return handle;
}

TweenHandle TweenManager::Value(GameObject* target, float from, float to, float duration,
                                std::function<void(float)> setter) {
  return Add(target, duration, nullptr,
             [from, to, setter = std::move(setter)](float p) { setter(from + (to - from) * p); });
}

TweenHandle TweenManager::To(GameObject* target, std::function<float()> getter,
                             std::function<void(float)> setter, float to, float duration) {
  auto start = std::make_shared<float>(0.0f);
  return Add(
      target, duration, [start, getter = std::move(getter)] { *start = getter(); },
      [start, to, setter = std::move(setter)](float p) { setter(*start + (to - *start) * p); });
}

TweenHandle TweenManager::Move(Transform& t, Vec3 to, float duration) {
  auto start = std::make_shared<Vec3>();
  Transform* tp = &t;
  return Add(
      &t.gameObject(), duration, [start, tp] { *start = tp->position(); },
      [start, tp, to](float p) { tp->SetPosition(Vec3::Lerp(*start, to, p)); });
}

TweenHandle TweenManager::MoveLocal(Transform& t, Vec3 to, float duration) {
  auto start = std::make_shared<Vec3>();
  Transform* tp = &t;
  return Add(
      &t.gameObject(), duration, [start, tp] { *start = tp->localPosition(); },
      [start, tp, to](float p) { tp->SetLocalPosition(Vec3::Lerp(*start, to, p)); });
}

TweenHandle TweenManager::MoveX(Transform& t, float to, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->position().x; },
      [tp](float v) {
        Vec3 p = tp->position();
        tp->SetPosition({v, p.y, p.z});
      },
      to, duration);
}

TweenHandle TweenManager::MoveY(Transform& t, float to, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->position().y; },
      [tp](float v) {
        Vec3 p = tp->position();
        tp->SetPosition({p.x, v, p.z});
      },
      to, duration);
}

TweenHandle TweenManager::MoveLocalX(Transform& t, float to, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->localPosition().x; },
      [tp](float v) {
        Vec3 p = tp->localPosition();
        tp->SetLocalPosition({v, p.y, p.z});
      },
      to, duration);
}

TweenHandle TweenManager::MoveLocalY(Transform& t, float to, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->localPosition().y; },
      [tp](float v) {
        Vec3 p = tp->localPosition();
        tp->SetLocalPosition({p.x, v, p.z});
      },
      to, duration);
}

TweenHandle TweenManager::RotateZ(Transform& t, float toDegrees, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->localRotationZ(); }, [tp](float v) { tp->SetLocalRotationZ(v); },
      toDegrees, duration);
}

TweenHandle TweenManager::Scale(Transform& t, Vec3 to, float duration) {
  auto start = std::make_shared<Vec3>();
  Transform* tp = &t;
  return Add(
      &t.gameObject(), duration, [start, tp] { *start = tp->localScale(); },
      [start, tp, to](float p) { tp->SetLocalScale(Vec3::Lerp(*start, to, p)); });
}

TweenHandle TweenManager::DelayedCall(GameObject* target, float seconds, std::function<void()> fn) {
  TweenHandle t = Add(target, 0, nullptr, [](float) {});
  t.SetDelay(seconds).OnComplete(std::move(fn));
  return t;
}

void TweenManager::Finish(Tween& t) {
  t.dead_ = true;
  if (t.onComplete_) {
    auto fn = std::move(t.onComplete_);
    try {
      fn();
    } catch (const std::exception& e) {
      Log(LogLevel::Error, "[Tween]", std::string("completion callback failed: ") + e.what());
    }
  }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  const bool outer = !updating_;
  updating_ = true;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.dead_) continue;
    if (t.hasTarget_ && !t.target_) {
      t.dead_ = true;
      continue;
    }
    if (t.hasTarget_ && !t.target_->activeInHierarchy()) continue;  // paused with its target
    float dt = t.unscaled_ ? unscaledDeltaTime : deltaTime;
    if (t.delay_ > 0) {
      t.delay_ -= dt;
      if (t.delay_ > 0) continue;
      dt = -t.delay_;
      t.delay_ = 0;
    }
    if (!t.started_) {
      t.started_ = true;
      if (t.onStart_) t.onStart_();
    }
    const int loops = t.loops_ == 0 ? 1 : t.loops_;
    auto forward = [&] { return t.loopType_ == LoopType::Restart || t.leg_ % 2 == 0; };
    if (t.duration_ <= 0) {
      t.apply_(1.0f);
      Finish(t);
      continue;
    }
    t.elapsed_ += dt;
    bool done = false;
    while (t.elapsed_ >= t.duration_) {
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
      if (complete && (!t->hasTarget_ || t->target_)) {
        if (!t->started_ && t->onStart_) t->onStart_();
        t->apply_(1.0f);
        Finish(*t);
      }
      t->dead_ = true;
    }
}

void TweenManager::Kill(const GameObject* target, bool complete) {
  if (!target) return;
  for (auto& t : tweens_)
    if (!t->dead_ && t->target_.raw() == target) Kill(t->id_, complete);
}

void TweenManager::KillAll() {
  for (auto& t : tweens_) t->dead_ = true;
}

bool TweenManager::IsTweening(const GameObject* target) const {
  for (const auto& t : tweens_)
    if (!t->dead_ && t->target_.raw() == target && t->target_) return true;
  return false;
}

size_t TweenManager::Count() const {
  size_t n = 0;
  for (const auto& t : tweens_) n += !t->dead_;
  return n;
}

}  // namespace engine
