#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace capshot {

class GateObject;

// The button of a gate: the first lid that touches it switches the gate; later touches do nothing.
class GateButton : public engine::Component {
 public:
  static constexpr const char* kTriggerActive = "active";

  // Authored.
  GateObject* gateController = nullptr;
  engine::Animator* anim = nullptr;
  bool isActive = false;  // used

  // True for an object whose name, in lower case, contains "lid".
  static bool IsLid(const engine::GameObject& obj);

 protected:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void Touched(engine::GameObject* other);
};

}  // namespace capshot
