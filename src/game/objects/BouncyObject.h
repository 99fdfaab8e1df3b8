#pragma once

#include "engine/core/Component.h"
#include "game/levels/Level.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace capshot {

// A bouncy wall: placed from its record; every contact plays its squash and its sound. The bounce
// itself is the wall collider's physics material.
class BouncyObject : public engine::Component {
 public:
  static constexpr const char* kTriggerActive = "active";

  // Authored.
  engine::Animator* ani = nullptr;
  engine::Transform* platformObj = nullptr;

  void SetData(const BouncyWallData& data);
  BouncyWallData GetData() const;
  // Something hit the wall.
  void OnActive();
};

}  // namespace capshot
