/*
 * Samples keyframe curves and assembles clips from chained builder calls. The Builder fills one
 * clip of its own, sorting keys as each curve arrives and events when Build runs. Build also works
 * out a missing length and returns a separate immutable clip. Evaluate relies on the key order: it
 * finds the two keys around a time and blends their values.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  // Outside the keys the end values hold. Past these two checks t lies strictly between the first
  // and last key, so the search below stops at a valid index.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const Keyframe& a = keys[i - 1];
  const Keyframe& b = keys[i];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float u = (t - a.time) / span;
  switch (interpolation) {
    case CurveInterpolation::Step:
      return a.value;
    case CurveInterpolation::Linear:
      return a.value + (b.value - a.value) * u;
    case CurveInterpolation::Smooth: {
      // Hermite with tangents from the neighbours, flat at the first and last key.
      auto slope = [&](size_t k) {
        // Flat ends make a curve start and stop gently. An inner slope is the line between both
        // neighbours: for keys (0, 0), (1, 2), (2, 4) the middle slope is 4 / 2 = 2.
        if (k == 0 || k + 1 >= keys.size()) return 0.0f;
        const float dt = keys[k + 1].time - keys[k - 1].time;
        return dt > 0 ? (keys[k + 1].value - keys[k - 1].value) / dt : 0.0f;
      };
      // Slopes are per second, but u runs from 0 to 1 across the span, hence the scaling. Halfway
      // between the first two of those keys the result is 0.75, where linear would give 1.
      const float m0 = slope(i - 1) * span, m1 = slope(i) * span;
      const float u2 = u * u, u3 = u2 * u;
      return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value +
             (u3 - u2) * m1;
    }
  }
  return b.value;
}

AnimationClip::Builder::Builder(std::string name) : clip_(std::make_shared<AnimationClip>()) {
  clip_->name_ = std::move(name);
}

AnimationClip::Builder& AnimationClip::Builder::Length(float seconds) {
  clip_->length_ = std::max(0.0f, seconds);
  lengthSet_ = true;
  return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Loop(bool loop) {
  clip_->loop_ = loop;
  return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Curve(std::string path, AnimProperty property,
                                                      std::vector<Keyframe> keys,
                                                      CurveInterpolation interpolation) {
  // This sort is not stable, so keys that share a time may end up in either order.
  std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  CurveBinding b;
  b.path = std::move(path);
  b.property = property;
  b.curve = {std::move(keys), interpolation};
  clip_->bindings_.push_back(std::move(b));
  return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Custom(std::string path, std::vector<Keyframe> keys,
                                                       std::function<void(GameObject&, float)> setter,
                                                       CurveInterpolation interpolation) {
  Curve(std::move(path), AnimProperty::Custom, std::move(keys), interpolation);
  // Curve has just appended the binding, so the last one is the one that needs the setter.
  clip_->bindings_.back().setter = std::move(setter);
  return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string name,
                                                      std::function<void(GameObject&)> callback) {
  clip_->events_.push_back({std::max(0.0f, time), std::move(name), std::move(callback)});
  return *this;
}

std::shared_ptr<const AnimationClip> AnimationClip::Builder::Build() {
  // Stable, so events at the same time keep the order in which they were added.
  std::stable_sort(clip_->events_.begin(), clip_->events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // Without a set length the latest key or event decides: keys ending at 0.3 and an event at 0.5
  // give 0.5. A set length wins even when it is shorter.
  if (!lengthSet_) {
    float end = 0;
    for (const CurveBinding& b : clip_->bindings_)
      if (!b.curve.keys.empty()) end = std::max(end, b.curve.keys.back().time);
    for (const AnimationEvent& e : clip_->events_) end = std::max(end, e.time);
    clip_->length_ = end;
  }
  // A copy, so later builder calls do not change clips already handed out.
  return std::make_shared<const AnimationClip>(*clip_);
}

}  // namespace engine
