#pragma once

#include <memory>

namespace engine {

// Bounciness and friction shared by every collider that uses it. A change reaches those colliders
// before the next physics step. Box2D mixes the two sides of a contact: friction sqrt(a * b),
// restitution max(a, b).
class PhysicsMaterial2D {
 public:
  PhysicsMaterial2D() = default;
  PhysicsMaterial2D(float bounciness, float friction) : bounciness_(bounciness), friction_(friction) {}

  float bounciness() const { return bounciness_; }
  float friction() const { return friction_; }
  void SetBounciness(float b) {
    bounciness_ = b;
    ++version_;
  }
  void SetFriction(float f) {
    friction_ = f;
    ++version_;
  }
  unsigned version() const { return version_; }

 private:
  float bounciness_ = 0.0f;
  float friction_ = 0.4f;
  unsigned version_ = 1;
};

using PhysicsMaterialPtr = std::shared_ptr<PhysicsMaterial2D>;

}  // namespace engine
