#pragma once

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class RectTransform;

// A scrolled area: dragging moves the content inside the viewport; on release it coasts on with the
// drag's speed and slows down (deceleration rate: the share of speed kept after one second), and
// past an end it stretches while dragged and springs back (elastic) or simply stops (clamped).
// The viewport is normally a child with a RectMask2D; the content a child of the viewport.
class ScrollRect : public Component, public PointerReceiver {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* c) { content_ = c; }
  // This object's own rect when not set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* v) { viewport_ = v; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movement_; }
  void SetMovementType(MovementType m) { movement_ = m; }
  // Seconds the spring takes to bring an overstretched end back (roughly).
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = std::max(0.01f, e); }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = Clamp01(r); }

  // Canvas units per second.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // 0 is the left / bottom end, 1 the right / top end.
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  // Told the content's normalised position whenever it moves.
  CallbackList<Vec2>& onValueChanged() { return onValueChanged_; }

  uint32_t HandledPointerEvents() const override { return PointerEvents::kDragAll; }
  void OnInitializePotentialDrag(const PointerEvent&) override { velocity_ = {}; }

 protected:
  bool WantsPointer() const override { return true; }
  void OnDisable() override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vec2 Offset(Vec2 delta) const;
  Vec2 PointerLocal(const PointerEvent& e) const;
  void SetContentPosition(Vec2 p);
  void SetNormalized(int axis, float value);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 previous_;
  bool hasPrevious_ = false;
  CallbackList<Vec2> onValueChanged_;
};

}  // namespace engine
