/*
 * Picks the camera for the screen and converts between world, screen and viewport positions. Each
 * measure comes from the render target when one is set and from the world's screen otherwise. View
 * feeds both point conversions, so they stay inverse to each other.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::Main() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  Camera* marked = nullptr;
  Camera* first = nullptr;
  for (Camera* c : w->scene().FindObjectsOfType<Camera>()) {
    // A camera drawing into a target never counts as the main one, even when tagged.
    if (!c->enabled() || c->target_) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (c->main_ && !marked) marked = c;
    if (!first) first = c;
  }
  // Order of preference: the tag, then the first with main_ set, then the first enabled camera
  // found.
  return marked ? marked : first;
}

float Camera::aspect() const {
  if (target_) return static_cast<float>(target_->width()) / static_cast<float>(target_->height());
  const Screen& s = world().screen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

float Camera::pixelsPerUnit() const {
  if (target_) return static_cast<float>(target_->height()) / (2.0f * orthographicSize_);
  const Screen& s = world().screen();
  // orthographicSize_ is half the visible height, so a 1080 pixel screen at size 5 gives 1080 / 10
  // = 108.
  return static_cast<float>(std::max(1, s.height)) / (2.0f * orthographicSize_);
}

ViewTransform Camera::View() const { return ViewAt(transform().position().xy()); }

ViewTransform Camera::ViewAt(Vec2 center) const {
  if (target_)
    return {center,
            pixelsPerUnit(),
            {static_cast<float>(target_->width()), static_cast<float>(target_->height())}};
  // At least 1 pixel per side, so WorldToViewportPoint never divides by zero on an empty screen.
  const Screen& s = world().screen();
  return {center,
          pixelsPerUnit(),
          {static_cast<float>(std::max(1, s.width)), static_cast<float>(std::max(1, s.height))}};
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
  const ViewTransform v = View();
  const Vec2 s = v.ToScreen(world);
  // Viewport y runs opposite to screen y: screen y 0 becomes 1.
  return {s.x / v.screenSize.x, 1.0f - s.y / v.screenSize.y};
}

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const {
  const ViewTransform v = View();
  return v.ToWorld({viewport.x * v.screenSize.x, (1.0f - viewport.y) * v.screenSize.y});
}

Rect Camera::WorldRect() const {
  // Size 5 with aspect 1.6 gives a rectangle 10 high and 16 wide.
  const float h = orthographicSize_ * 2, w = h * aspect();
  const Vec2 c = transform().position().xy();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace engine
