#pragma once

#include "engine/core/Component.h"

namespace capshot {

class BouncyObject;

// The wall part of a bouncy wall (the object with the bouncy collider): tells its wall of every hit.
class BouncyWallObject : public engine::Component {
 public:
  // Authored.
  BouncyObject* bouncyObject = nullptr;

 protected:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace capshot
