#pragma once

#include <functional>

#include "engine/core/Engine.h"

namespace engine {
class RectTransform;
}

namespace capshot {

// A counter's hop when a reward icon lands on it: up 25 units and back at 500 units a second. The
// first hop of a burst refreshes the counter's display; the next burst refreshes it again once the bar
// has settled, so every reward rolls the counter, not only the first of the run.
class CounterBarAnimation : public engine::Component {
 public:
  static constexpr float kJumpHeight = 25.0f;
  static constexpr float kSpeed = 500.0f;

  bool jump = false;
  engine::Vec3 jumpPosition;
  engine::Vec3 stayPosition;
  bool isFirstJump = true;
  std::function<void()> refreshCounter;  // the counter's own refresh (UpdateGem, UpdateStar)

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  // A UI counter hops on its anchored position; anything else on its local position.
  engine::Vec3 Position() const;
  void SetPosition(engine::Vec3 p);
  // The counter's rect, found once: the hop reads and writes it every fixed step.
  engine::RectTransform* Rect() const;

  mutable engine::Ref<engine::RectTransform> rect_;
};

// The gem counter's hop.
class GemBarAnimation : public CounterBarAnimation {};

// The star counter's hop.
class StarBarAnimation : public CounterBarAnimation {};

}  // namespace capshot
