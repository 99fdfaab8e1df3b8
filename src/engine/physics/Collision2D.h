#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // from this collider towards the other
};

// One contact as a component sees it, from its own side.
struct Collision2D {
  Collider2D* collider = nullptr;       // ours
  Collider2D* otherCollider = nullptr;  // theirs
  Rigidbody2D* rigidbody = nullptr;     // ours (may be null: a static collider)
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;  // the other collider's object
  // Velocity of the other body relative to ours at the contact point, measured before the solver
  // changed anything: a bottle at rest hit by one moving right at 8 sees (+8, 0).
  Vec2 relativeVelocity;
  std::vector<ContactPoint2D> contacts;
};

}  // namespace engine
