#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// A 2D pose as the transforms compose it: position, rotation (degrees) and per-axis scale, with no
// skew. A child's pose is parent.Compose(childLocal).
struct Pose2D {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};

  Vec2 Apply(Vec2 local) const { return position + Rotate({local.x * scale.x, local.y * scale.y}, rotation); }
  Vec2 Inverse(Vec2 point) const {
    Vec2 d = Rotate(point - position, -rotation);
    return {scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0};
  }
  Pose2D Compose(const Pose2D& local) const {
    return {
        Apply(local.position), rotation + local.rotation, {scale.x * local.scale.x, scale.y * local.scale.y}};
  }
};

// Affine map x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Map(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  static Affine2 FromPose(const Pose2D& p) {
    float cs = std::cos(p.rotation * kDeg2Rad), sn = std::sin(p.rotation * kDeg2Rad);
    return {cs * p.scale.x, -sn * p.scale.y, sn * p.scale.x, cs * p.scale.y, p.position.x, p.position.y};
  }
};

// Orthographic view: scene (or canvas) units around `center` to pixels, y up in units, y down in pixels.
struct ViewTransform {
  Vec2 center;
  float pixelsPerUnit = 1;
  Vec2 screenSize{1, 1};

  Vec2 ToScreen(Vec2 p) const {
    return {screenSize.x * 0.5f + (p.x - center.x) * pixelsPerUnit,
            screenSize.y * 0.5f - (p.y - center.y) * pixelsPerUnit};
  }
  Vec2 ToWorld(Vec2 s) const {
    return {center.x + (s.x - screenSize.x * 0.5f) / pixelsPerUnit,
            center.y + (screenSize.y * 0.5f - s.y) / pixelsPerUnit};
  }
  // Local units of an object at `pose` straight to pixels.
  Affine2 LocalToScreen(const Pose2D& pose) const {
    Affine2 m = Affine2::FromPose(pose);
    const float k = pixelsPerUnit;
    return {m.a * k,
            m.b * k,
            -m.c * k,
            -m.d * k,
            screenSize.x * 0.5f + (m.tx - center.x) * k,
            screenSize.y * 0.5f - (m.ty - center.y) * k};
  }
};

}  // namespace engine
