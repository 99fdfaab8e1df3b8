#pragma once

#include "engine/core/Component.h"
#include "game/levels/Level.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace capshot {

// A laser gate: a barrier that is on or off from the start and switches the other way, once, when
// a lid hits its button.
class GateObject : public engine::Component {
 public:
  // Animator triggers of the gate.
  static constexpr const char* kTriggerDefaultOpen = "defaultopen";
  static constexpr const char* kTriggerDefaultClose = "defaultclose";
  static constexpr const char* kTriggerOpen = "open";
  static constexpr const char* kTriggerClose = "close";

  // Authored.
  engine::Transform* platformObj = nullptr;  // the gate body
  engine::Transform* doorTransform = nullptr;
  engine::Transform* buttonTransform = nullptr;
  engine::Transform* parentButton = nullptr;
  engine::GameObject* laserObject = nullptr;  // the laser barrier
  engine::Animator* animator = nullptr;
  bool isDoorOn = true;
  bool isActive = false;  // the button has been used

  void SetData(const GateData& gate);
  GateData GetData() const;
  // The button was hit: the barrier switches to the other state, once per gate.
  void OnButtonClick();

 private:
  void Fire(const char* trigger);
};

}  // namespace capshot
