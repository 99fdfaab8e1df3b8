/*
 * Moves the content's anchored position in response to drags, release speed and the edges of the
 * viewport. Content and view are compared as boxes in the viewport's local space, and Offset tells
 * how far the content must move to cover the view again. OnDrag places the content while a drag
 * lasts; LateUpdate measures its speed meanwhile and afterwards uses it to coast, spring back or
 * stop. Both move it through SetContentPosition, which respects locked axes and informs the
 * listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Dampens the stretch so that it approaches viewSize but stays below it, with the sign of the
// input. Pulling 100 past the end of a 400 view shows 400 * (1 - 1 / 1.1375), about 48.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards a target (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // A polynomial approximation of e to the power -x, which stays stable for long frames.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The step went past the target, so it lands there and the velocity becomes 0 instead of
  // swinging back.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

void ScrollRect::OnDisable() {
  // A later OnDrag is then ignored until a new OnBeginDrag.
  dragging_ = false;
  velocity_ = {};
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = viewport();
  if (!v) return {};
  const Rect r = v->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content_.get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  const Rect r = c->rect();
  const Transform& ct = c->transform();
  const Transform& vt = v->transform();
  // Starts inside out so that the first corner replaces both limits. All four corners are
  // converted because a rotated content's extremes can lie at any of them.
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height},
                      Vec2{r.x + r.width, r.y}}) {
    const Vec2 p = vt.InverseTransformPoint(ct.TransformPoint(corner));
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view behaves as if it filled it, around its pivot.
  const Bounds view = ViewBounds();
  const Vec2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float cs = axis == 0 ? b.size().x : b.size().y;
    const float vs = axis == 0 ? view.size().x : view.size().y;
    if (cs < vs) {
      // Content of 300 in a view of 400 with pivot y 1 gets all 100 added below, so its top rests
      // at the view's top.
      const float excess = vs - cs;
      const float p = axis == 0 ? pivot.x : pivot.y;
      (axis == 0 ? b.min.x : b.min.y) -= excess * p;
      (axis == 0 ? b.max.x : b.max.y) += excess * (1 - p);
    }
  }
  return b;
}

// Returns the correction that brings the content back over the view once it has moved by `delta`,
// or zero when it covers it. ContentBounds makes the content at least as large as the view, so at
// most one edge per axis can be inside it.
Vec2 ScrollRect::Offset(Vec2 delta) const {
  Vec2 offset;
  if (movement_ == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  Bounds content = ContentBounds();
  content.min += delta;
  content.max += delta;
  if (horizontal_) {
    if (content.min.x > view.min.x)
      offset.x = view.min.x - content.min.x;
    else if (content.max.x < view.max.x)
      offset.x = view.max.x - content.max.x;
  }
  if (vertical_) {
    if (content.max.y < view.max.y)
      offset.y = view.max.y - content.max.y;
    else if (content.min.y > view.min.y)
      offset.y = view.min.y - content.min.y;
  }
  return offset;
}

// Measured against the viewport, not the content, so the content's own movement does not feed back
// into the drag.
Vec2 ScrollRect::PointerLocal(const PointerEvent& e) const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  const Vec2 canvasPoint = canvas ? canvas->ScreenToCanvas(e.screenPosition) : e.screenPosition;
  RectTransform* v = viewport();
  return v ? v->transform().InverseTransformPoint(canvasPoint) : canvasPoint;
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vec2 current = c->anchoredPosition();
  if (!horizontal_) p.x = current.x;
  if (!vertical_) p.y = current.y;
  // Listeners hear only of real changes, and after the position is set.
  if (p == current) return;
  c->SetAnchoredPosition(p);
  onValueChanged_.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  if (!isActiveAndEnabled() || !content_) return;
  pointerStart_ = PointerLocal(e);
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content_) return;
  const Vec2 local = PointerLocal(e);
  // The content's own transform and the viewport may be scaled; anchored units follow the viewport.
  Vec2 position = contentStart_ + (local - pointerStart_);
  // Offset works from where the content is now, while `position` is counted from the start of the
  // drag, hence the difference.
  const Vec2 offset = Offset(position - content_->anchoredPosition());
  position += offset;
  if (movement_ == MovementType::Elastic) {
    const Bounds view = ViewBounds();
    // The offset has put the content on the edge; this lets it go past by the dampened amount. An
    // offset of -100 in a 400 view leaves it about 48 beyond.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  const float dt = world().time().unscaledDeltaTime;
  // The drag speed below is divided by dt.
  if (dt <= 0) return;
  const Vec2 offset = Offset({});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& pos = axis == 0 ? position.x : position.y;
      float& vel = axis == 0 ? velocity_.x : velocity_.y;
      const float off = axis == 0 ? offset.x : offset.y;
      if (movement_ == MovementType::Elastic && off != 0) {
        float speed = vel;
        pos = SmoothDamp(pos, pos + off, speed, elasticity_, dt);
        // The decay alone would not reach zero, so speeds below 1 unit per second are cut off.
        if (std::fabs(speed) < 1) speed = 0;
        vel = speed;
      } else if (inertia_) {
        // The power makes the slowdown independent of the frame rate: at 0.135 a speed of 100
        // falls to about 36.7 after half a second and 13.5 after one.
        vel *= std::pow(deceleration_, dt);
        if (std::fabs(vel) < 1) vel = 0;
        pos += vel * dt;
      } else {
        vel = 0;
      }
    }
    if (movement_ == MovementType::Clamped) {
      // The coasting step may have crossed an edge, so the new position is checked again and the
      // speed dropped on the corrected axis.
      const Vec2 o = Offset(position - c->anchoredPosition());
      position += o;
      if (o.x != 0) velocity_.x = 0;
      if (o.y != 0) velocity_.y = 0;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia_ && hasPrevious_) {
    const Vec2 v = (c->anchoredPosition() - previous_) / dt;
    // Blends towards the latest speed, by 0.16 for a 16 ms frame, so that one uneven frame does
    // not decide the release speed.
    velocity_ = Vec2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
  }
  if (!horizontal_) velocity_.x = 0;
  if (!vertical_) velocity_.y = 0;
  previous_ = c->anchoredPosition();
  // Until a position has been recorded there is nothing to measure a speed from.
  hasPrevious_ = true;
}

float ScrollRect::horizontalNormalizedPosition() {
  const Bounds view = ViewBounds(), content = ContentBounds();
  const float hidden = content.size().x - view.size().x;
  if (hidden <= 0) return content.min.x > view.min.x ? 1.0f : 0.0f;
  // A content of 1000 in a view of 400 hides 600; with 150 of it past the left edge the result is
  // 0.25. It is not clamped, so an overstretched content gives values outside 0 to 1.
  return (view.min.x - content.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
  const Bounds view = ViewBounds(), content = ContentBounds();
  const float hidden = content.size().y - view.size().y;
  if (hidden <= 0) return content.min.y > view.min.y ? 1.0f : 0.0f;
  return (view.min.y - content.min.y) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* c = content_.get();
  if (!c) return;
  const Bounds view = ViewBounds(), content = ContentBounds();
  const float hidden = axis == 0 ? content.size().x - view.size().x : content.size().y - view.size().y;
  if (hidden <= 0) return;
  const float current = axis == 0 ? view.min.x - content.min.x : view.min.y - content.min.y;
  // With 600 hidden and 150 of it before the view, a value of 0.5 gives 150 - 300 = -150, moving
  // the content left.
  const float move = current - Clamp01(value) * hidden;
  Vec2 p = c->anchoredPosition();
  (axis == 0 ? p.x : p.y) += move;
  // SetContentPosition would undo a move on a locked axis, so the axis is unlocked for this one
  // call and then restored.
  const bool h = horizontal_, v = vertical_;
  horizontal_ = horizontal_ || axis == 0;
  vertical_ = vertical_ || axis == 1;
  SetContentPosition(p);
  horizontal_ = h;
  vertical_ = v;
}

}  // namespace engine
