#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace capshot {

// Shows what the effects camera draws: in the world through a sprite renderer, or on a canvas
// through an image, with the shared billboard material.
class BillBoard : public engine::Component {
 public:
  // Authored: one of the two.
  engine::SpriteRenderer* meshRenderer = nullptr;
  engine::Image* image = nullptr;
  // Each time the billboard is shown it asks for the next effect.
  bool nextEffectOnEnable = false;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  // Takes the effects camera's material once there is one.
  void TakeMaterial();
  bool hasMaterial_ = false;
};

}  // namespace capshot
