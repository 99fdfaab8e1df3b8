#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Pose2D.h"

namespace engine {

// Drawing-only adjustments of an object and its subtree: an offset, an extra rotation and scale and
// an alpha, on top of its transform. Animators and button press feedback write here, so they never
// fight the transform that game code, tweens, layouts or physics own. Hit tests of the UI use the
// same pose, so a button shrunk by an animation is also hit shrunk.
class VisualPose : public Component {
 public:
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o) { offset_ = o; }
  float rotation() const { return rotation_; }
  void SetRotation(float degrees) { rotation_ = degrees; }
  Vec2 scale() const { return scale_; }
  void SetScale(Vec2 s) { scale_ = s; }
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  // A second scale owned by press feedback, multiplied with the animated one.
  float feedbackScale() const { return feedbackScale_; }
  void SetFeedbackScale(float s) { feedbackScale_ = s; }

  void ResetAnimated() {
    offset_ = {};
    rotation_ = 0;
    scale_ = {1, 1};
    alpha_ = 1;
  }

  // The local pose with these adjustments applied.
  Pose2D Adjust(Pose2D local) const {
    local.position += offset_;
    local.rotation += rotation_;
    local.scale = {local.scale.x * scale_.x * feedbackScale_, local.scale.y * scale_.y * feedbackScale_};
    return local;
  }

 private:
  Vec2 offset_;
  float rotation_ = 0;
  Vec2 scale_{1, 1};
  float alpha_ = 1;
  float feedbackScale_ = 1;
};

}  // namespace engine
