#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/levels/PhysicInfos.h"

namespace engine {
class PolygonCollider2D;
}

namespace capshot {

// The lid of a bottle. It rides on its bottle (its collider joins the bottle's body) until the bottle
// pops it or breaks away; then it becomes a free body of its own with the bottle's tuning row, reports
// its motion to the level and removes itself once it leaves the play area.
class LidCheck : public engine::Component {
 public:
  static constexpr float kOutBelow = -50;
  static constexpr float kOutAbove = 50;

  int type = 0;                        // lid variant (authored)
  engine::Rigidbody2D* lid = nullptr;  // the lid's own body, once it is free
  PhysicRow info;                      // the bottle's tuning row, handed over when the row is applied
  bool isMoving = false;
  bool isOut = false;
  float DeltaVelocity = 0.05f;

  // Authored: the lid's collider (the one on its own object when unset).
  engine::PolygonCollider2D* polygonCollider = nullptr;

  // Remembers the row; a body left from an earlier setup is removed first.
  void OnSetupPhysic(PhysicRow row);
  // Makes the lid a free body with the row's lid values. Nothing without an active object or a row.
  void SetUpRigidBody();
  // The pop: a free body, a force for one physics step, a velocity and a spin (degrees per second).
  void OnShootMe(engine::Vec2 forcePower, engine::Vec2 velocity, float angularVelocity);
  // Frees a lid that is still on its bottle (the break-away).
  void OnSimulate();
  void OnActiveMe();
  void OnDeactiveMe();

  bool IsFree() const { return lid != nullptr && lid->IsAlive(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::PolygonCollider2D* Collider();
};

// On a coke lid: the first bottle it touches gets a shove away from the lid.
class LidCokeCheck : public engine::Component {
 public:
  bool isLeft = false;  // authored: the can's tab side (kept with the template)
  int type = 0;         // authored
  int force = 200;
  engine::Rigidbody2D* rigidNewObj = nullptr;
  int count = 0;

 protected:
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  // The bottle the lid came from: a lid scraping over its own can does not use up its push.
  engine::Ref<engine::GameObject> ownBottle_;
};

}  // namespace capshot
