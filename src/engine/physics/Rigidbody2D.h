#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld2D;
class Transform;
struct BodyStart;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Bit flags; FreezePosition = X | Y, FreezeAll = X | Y | Rotation.
enum RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};

enum class ForceMode2D { Force, Impulse };

// A Box2D body. It owns its object's world pose while simulated (the object may sit under any
// parent); switched off, it follows its transform.
class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  // Total mass; the rotational inertia is scaled from the colliders' shapes to match it.
  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Local centre of mass; once set it stays where it was put.
  Vec2 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(Vec2 local);
  float inertia() const;

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // Degrees per second.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  int constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);
  bool continuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool on);

  // A force for the next physics step only (Box2D clears forces after each step), or an impulse.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Teleports the body (and its object) to a world pose.
  void SetPosition(Vec2 worldPosition);
  void SetRotation(float degrees);
  // Kinematic moves: the body travels there during the next step.
  void MovePosition(Vec2 worldPosition);
  void MoveRotation(float degrees);
  Vec2 position() const;
  float rotation() const;
  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  // Engine internals.
  b2Body* body() const { return body_; }
  // The Box2D world is being replaced: this body moves to `fresh`, made from the old one's definition.
  void ReplaceBody(b2Body* fresh);
  void EnsureBody();
  void ApplyMass();
  void SyncFromTransform();
  void WriteToTransform();
  // Around a Box2D step, every body of the world in order; BeforeStep lists the continuous ones with
  // the pose they start the step from, for the trigger sweep, and the ones it did not pass by (in
  // order), and tells whether any body is awake.
  static bool BeforeStep(const std::vector<Rigidbody2D*>& bodies,
                         std::vector<std::pair<Rigidbody2D*, BodyStart>>& bullets,
                         std::vector<Rigidbody2D*>& looked);
  static void AfterStep(const std::vector<Rigidbody2D*>& bodies, const std::vector<Rigidbody2D*>& looked,
                        bool anyAwake);
  // Between BeforeStep and the step (an effector about to push it): a body BeforeStep passed by takes
  // part in this step as if it had not.
  void JoinStep();
  // Wakes the bodies in contact with `body` (its shapes are going away or stop colliding).
  static void WakeTouching(b2Body& body);
  Vec2 previousPosition() const { return prevPos_; }
  float previousRotation() const { return prevRot_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  PhysicsWorld2D* physics() const;
  void UpdateEnabled();
  void UpdateDriven();
  void MarkCollidersDirty();
  void ReadPose(const Transform& t);
  void BeforeStepOne();
  // True when the body ended the step asleep, having been left where it lay.
  bool AfterStepOne();
  // Something other than a step changed the body or what the steps do with it: look at it in full
  // around the next step.
  void Stir() { quiet_ = false; }
  void SettleIfQuiet();

  b2Body* body_ = nullptr;
  PhysicsWorld2D* owner_ = nullptr;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  Vec2 centerOfMass_{};
  bool customCenter_ = false;
  int constraints_ = 0;
  bool simulated_ = true;
  bool continuous_ = false;
  Vec2 frozenPos_{};
  Vec2 lastPos_{};
  float lastRot_ = 0;
  Vec2 prevPos_{};
  float prevRot_ = 0;
  bool hasMoveTarget_ = false;
  Vec2 moveTarget_{};
  bool hasRotateTarget_ = false;
  float rotateTarget_ = 0;
  bool movedThisStep_ = false;
  std::uint64_t seenPoseVersion_ = 0;  // the transform's pose version when seenPos_/seenRot_ were read
  Vec2 seenPos_{};
  float seenRot_ = 0;
  // Asleep and untouched since the last step: the steps skip it while its transform keeps its pose
  // version and Box2D leaves it asleep where it lay (quietPos_/quietAngle_, bit for bit).
  bool quiet_ = false;
  Vec2 quietPos_{};
  float quietAngle_ = 0;  // radians, as Box2D keeps it
};

}  // namespace engine
