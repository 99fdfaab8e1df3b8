/*
 * Keeps a Box2D body and its object's transform in agreement. While the body is enabled and not
 * static it leads, and its pose is written to the transform after a step; a move made by game code
 * is noticed before the next step, because the transform no longer matches lastPos_ and lastRot_,
 * and is copied to the body. Settings such as mass and drag live in members, so they can be set
 * before a body exists. BeforeStep and AfterStep must bracket the Box2D step. Bodies that sleep
 * undisturbed are flagged quiet and passed by, so code that changes a body outside the step has to
 * call Stir first.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/TriggerSweep.h"

namespace engine {

namespace {
b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  // Reached only by a value outside the enum, which is treated as dynamic.
  return b2_dynamicBody;
}
b2Vec2 BodyB2(Vec2 v) { return {v.x, v.y}; }
Vec2 BodyVec(b2Vec2 v) { return {v.x, v.y}; }
}  // namespace

// OnDestroy clears both pointers, so this destroys the body only when OnDestroy did not get to it.
Rigidbody2D::~Rigidbody2D() {
  if (body_ && owner_) owner_->box2d().DestroyBody(body_);
}

// Uses the cached world once there is one. Otherwise it looks the system up, and logs and returns
// null when the world has no physics, which callers have to check.
PhysicsWorld2D* Rigidbody2D::physics() const {
  if (owner_) return owner_;
  PhysicsWorld2D* p = world().GetSystem<PhysicsWorld2D>();
  if (!p) Log(LogLevel::Error, "[Physics]", name() + ": no physics in this world");
  return p;
}

// Does nothing more once a body exists, so Awake and OnEnable can both call it. Without a physics
// world it leaves body_ null, and the other methods then only store settings or fall back to the
// transform.
void Rigidbody2D::EnsureBody() {
  Stir();
  if (body_) return;
  owner_ = physics();
  if (!owner_) return;
  b2BodyDef def;
  def.type = ToBox2D(type_);
  Vec3 p = transform().position();
  def.position = {p.x, p.y};
  def.angle = transform().rotationZ() * kDeg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = (constraints_ & FreezeRotation) != 0;
  def.bullet = continuous_;
  // Starts disabled; UpdateEnabled switches it on once the component is active and simulated.
  def.enabled = false;
  // The way back from a Box2D body to its component; WakeTouching relies on it, and ReplaceBody
  // has to set it again on the new body.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = owner_->box2d().CreateBody(&def);
  lastPos_ = prevPos_ = frozenPos_ = {p.x, p.y};
  lastRot_ = prevRot_ = transform().rotationZ();
  owner_->Register(this);
}

// The old body is not destroyed here. The new one needs its user data pointed back at this
// component, and the colliders are marked so that their fixtures and the mass get rebuilt.
void Rigidbody2D::ReplaceBody(b2Body* fresh) {
  Stir();
  body_ = fresh;
  if (body_) body_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
  MarkCollidersDirty();
}

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::WakeTouching(b2Body& body) {
  for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
    edge->other->SetAwake(true);
    // BeforeStep takes a quiet body to be asleep without asking Box2D, so a neighbour woken here
    // must lose the flag too or its waking could be missed.
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(edge->other->GetUserData().pointer)) rb->Stir();
  }
}

void Rigidbody2D::JoinStep() {
  if (!quiet_) return;
  quiet_ = false;
  // While quiet, prevPos_ holds the pose read back from the transform. This puts in the body's own
  // pose, the one BeforeStepOne would have stored, as the start of the step.
  prevPos_ = quietPos_;
  prevRot_ = quietAngle_ * kRad2Deg;
}

void Rigidbody2D::OnEnable() {
  Stir();
  EnsureBody();
  // The transform may have moved while the component was off, so the body takes its pose before
  // being switched on.
  SyncFromTransform();
  UpdateEnabled();
  MarkCollidersDirty();
}

void Rigidbody2D::OnDisable() {
  Stir();
  if (body_) body_->SetEnabled(false);
  transform().SetWorldDriven(false);
  MarkCollidersDirty();
}

void Rigidbody2D::OnDestroy() {
  Stir();
  if (!owner_) return;
  MarkCollidersDirty();
  if (body_) {
    // Fixtures of the colliders go with the body; they rebuild elsewhere if they live on.
    for (auto* c : gameObject().GetComponentsInChildren<Collider2D>(true))
      if (c->attachedRigidbody() == this) c->DestroyFixtures();
    WakeTouching(*body_);
    owner_->box2d().DestroyBody(body_);
    body_ = nullptr;
  }
  owner_->Unregister(this);  // last: removing the fixtures above marked this body for a mass update
  transform().SetWorldDriven(false);
  owner_ = nullptr;
}

// Only marks: the fixtures and the mass are rebuilt later by the world's Flush, so several changes
// in a row cost one rebuild.
void Rigidbody2D::MarkCollidersDirty() {
  for (auto* c : gameObject().GetComponentsInChildren<Collider2D>(true)) c->MarkDirty();
  if (owner_) owner_->MarkBodyDirty(this);
}

void Rigidbody2D::UpdateEnabled() {
  Stir();
  if (!body_) return;
  const bool on = simulated_ && isActiveAndEnabled();
  if (on && !body_->IsEnabled()) {
    SyncFromTransform();
    body_->SetEnabled(true);
  } else if (!on && body_->IsEnabled()) {
    // Disabling a body drops its contacts, so the neighbours must be found and woken before that.
    WakeTouching(*body_);
    body_->SetEnabled(false);
  }
  UpdateDriven();
}

// A static or disabled body does not drive the transform. Otherwise the current pose is handed
// over at once, without waiting for a step.
void Rigidbody2D::UpdateDriven() {
  Stir();
  const bool driven = body_ && body_->IsEnabled() && type_ != RigidbodyType2D::Static;
  transform().SetWorldDriven(driven);
  if (driven) transform().SetDrivenPose(BodyVec(body_->GetPosition()), body_->GetAngle() * kRad2Deg);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  Stir();
  type_ = type;
  if (body_) {
    body_->SetType(ToBox2D(type));
    // Box2D recomputes the mass from the fixtures' densities when the type changes, so the wanted
    // mass has to be put back.
    ApplyMass();
    UpdateDriven();
  }
}

void Rigidbody2D::SetMass(float mass) {
  // Box2D replaces a mass of zero or less with 1, so such a value becomes a tiny positive mass
  // instead.
  mass_ = mass > 0 ? mass : 0.0001f;
  ApplyMass();
}

// Treats the shapes as density 1, so their summed mass is their area, then scales the inertia by
// mass_ / area. Example: a 2 by 1 box centred at (1, 0) has area 2 and inertia 2.83 about the
// body's origin, or 0.83 about its centre; with mass_ 6 that becomes 2.5. Does nothing for a body
// that is not dynamic; SetBodyType calls it again when the type changes.
void Rigidbody2D::ApplyMass() {
  Stir();
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Shape inertia at density 1, scaled to the wanted mass; about the centre of mass.
  b2MassData shapes{0, {0, 0}, 0};
  float area = 0;
  b2Vec2 centroid{0, 0};
  float inertiaAtOrigin = 0;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    // Triggers take up no mass.
    if (f->IsSensor()) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
    centroid += md.mass * md.center;
    inertiaAtOrigin += md.I;
  }
  float inertiaAboutCentre = 0;
  if (area > 0) {
    centroid *= 1.0f / area;
    // ComputeMass gives inertia about the body's origin; the parallel axis theorem moves it to the
    // centroid before scaling.
    inertiaAboutCentre = (inertiaAtOrigin - area * b2Dot(centroid, centroid)) * (mass_ / area);
  } else {
    inertiaAboutCentre = mass_ * 0.1f;  // no shape yet: a small disc
  }
  b2Vec2 centre = customCenter_ ? BodyB2(centerOfMass_) : centroid;
  if (!customCenter_) centerOfMass_ = BodyVec(centroid);
  shapes.mass = mass_;
  shapes.center = centre;
  // SetMassData expects inertia about the body's origin and takes this shift off again itself. In
  // the example above, 2.5 + 6 * 1 = 8.5.
  shapes.I = inertiaAboutCentre + mass_ * b2Dot(centre, centre);
  body_->SetMassData(&shapes);
}

float Rigidbody2D::inertia() const {
  if (!body_) return 0;
  // GetInertia is about the body's origin, so the shift to the centre of mass is subtracted.
  return body_->GetInertia() - body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter());
}

void Rigidbody2D::SetDrag(float drag) {
  Stir();
  drag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  Stir();
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
  Stir();
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A sleeping body is not integrated, so a new gravity scale would have no effect until
    // something else woke it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
  Stir();
  centerOfMass_ = local;
  // From now on ApplyMass keeps this centre instead of overwriting it with the shapes' centroid.
  customCenter_ = true;
  ApplyMass();
}

Vec2 Rigidbody2D::velocity() const { return body_ ? BodyVec(body_->GetLinearVelocity()) : Vec2{}; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  Stir();
  if (!body_) return;
  if (constraints_ & FreezePositionX) v.x = 0;
  if (constraints_ & FreezePositionY) v.y = 0;
  body_->SetLinearVelocity(BodyB2(v));
  if (v.SqrLength() > 0) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  Stir();
  if (!body_ || (constraints_ & FreezeRotation)) return;
  body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  if (degreesPerSecond != 0) body_->SetAwake(true);
}

void Rigidbody2D::SetConstraints(int constraints) {
  Stir();
  constraints_ = constraints;
  if (!body_) return;
  body_->SetFixedRotation((constraints & FreezeRotation) != 0);
  // A frozen axis is held where the body is now; AfterStepOne puts it back to this position.
  frozenPos_ = BodyVec(body_->GetPosition());
  // Looks redundant, but SetVelocity drops the components along the axes just frozen.
  SetVelocity(velocity());
}

void Rigidbody2D::SetSimulated(bool on) {
  Stir();
  simulated_ = on;
  UpdateEnabled();
}

void Rigidbody2D::SetContinuousCollision(bool on) {
  Stir();
  continuous_ = on;
  if (body_) body_->SetBullet(on);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  Stir();
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Strips the frozen axes before the push, so it adds no speed along them.
  if (constraints_ & FreezePositionX) force.x = 0;
  if (constraints_ & FreezePositionY) force.y = 0;
  if (mode == ForceMode2D::Force)
    body_->ApplyForceToCenter(BodyB2(force), true);
  else
    body_->ApplyLinearImpulseToCenter(BodyB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  Stir();
  if (!body_ || (constraints_ & FreezeRotation)) return;
  if (mode == ForceMode2D::Force)
    body_->ApplyTorque(torque, true);
  else
    body_->ApplyAngularImpulse(torque, true);
}

// Writes the transform first and lets the body copy it, keeping the object's z, which Box2D does
// not know.
void Rigidbody2D::SetPosition(Vec2 p) {
  Vec3 old = transform().position();
  transform().SetPosition({p.x, p.y, old.z});
  SyncFromTransform();
}

void Rigidbody2D::SetRotation(float degrees) {
  transform().SetRotationZ(degrees);
  SyncFromTransform();
}

// Only stores the target; BeforeStepOne turns it into a velocity. A second call before the step
// replaces the first.
void Rigidbody2D::MovePosition(Vec2 p) {
  Stir();
  hasMoveTarget_ = true;
  moveTarget_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
  Stir();
  hasRotateTarget_ = true;
  rotateTarget_ = degrees;
}

Vec2 Rigidbody2D::position() const {
  return body_ ? BodyVec(body_->GetPosition()) : transform().position().xy();
}
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().rotationZ(); }
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
  Stir();
  if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  Stir();
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::SyncFromTransform() {
  Stir();
  if (!body_) return;
  Vec2 p = transform().position().xy();
  float r = transform().rotationZ();
  body_->SetTransform(BodyB2(p), r * kDeg2Rad);
  // The previous pose is reset too, so a teleport is not drawn as a slide from the old place. The
  // frozen position moves along, or a held axis would pull the body back.
  lastPos_ = prevPos_ = frozenPos_ = p;
  lastRot_ = prevRot_ = r;
}

// The transform's world pose, read again only when something moved it or an ancestor.
inline void Rigidbody2D::ReadPose(const Transform& t) {
  const std::uint64_t version = t.poseVersion();
  if (version == seenPoseVersion_) return;
  seenPoseVersion_ = version;
  seenPos_ = t.position().xy();
  seenRot_ = t.rotationZ();
}

inline void Rigidbody2D::BeforeStepOne() {
  if (!body_ || !body_->IsEnabled()) return;
  // Game code moved the object: the body follows (a teleport keeps its velocity).
  ReadPose(gameObject().transform());
  const Vec2 p = seenPos_;
  const float r = seenRot_;
  // Compares with what the transform returned after the last write, not with the body's pose, so
  // rounding on the way through a parent does not count as a move.
  if (p != lastPos_ || r != lastRot_) {
    body_->SetTransform(BodyB2(p), r * kDeg2Rad);
    frozenPos_ = p;
  }
  if (hasMoveTarget_ || hasRotateTarget_) {
    const float dt = world().time().fixedDeltaTime;
    if (hasMoveTarget_ && dt > 0) {
      // The speed that covers the distance in exactly one step: from x = 2 to x = 3 with dt 0.02
      // it is 50 units per second. With a dt of zero the target waits for a later step.
      body_->SetLinearVelocity(BodyB2((moveTarget_ - p) / dt));
      hasMoveTarget_ = false;
      movedThisStep_ = true;
    }
    if (hasRotateTarget_ && dt > 0) {
      body_->SetAngularVelocity((rotateTarget_ - r) * kDeg2Rad / dt);
      hasRotateTarget_ = false;
      movedThisStep_ = true;
    }
  }
  // Comes after the move targets, so MovePosition cannot push the body along a frozen axis either.
  if (constraints_ & (FreezePositionX | FreezePositionY)) {
    b2Vec2 v = body_->GetLinearVelocity();
    if (constraints_ & FreezePositionX) v.x = 0;
    if (constraints_ & FreezePositionY) v.y = 0;
    body_->SetLinearVelocity(v);
  }
  // Taken after any teleport above, so the jump itself is not part of the motion between the two
  // steps.
  prevPos_ = BodyVec(body_->GetPosition());
  prevRot_ = body_->GetAngle() * kRad2Deg;
}

// A moved body is handled in full even if it fell asleep, because its borrowed velocity still has
// to be cleared.
inline bool Rigidbody2D::AfterStepOne() {
  if (!body_ || !body_->IsEnabled()) return false;
  if (!body_->IsAwake() && !movedThisStep_) {
    prevPos_ = lastPos_;  // a resting body draws where it lies
    prevRot_ = lastRot_;
    return true;
  }
  // Zero velocity before the step is not enough: contacts can still push the body along a held
  // axis during it, so both position and velocity are corrected.
  if (constraints_ & (FreezePositionX | FreezePositionY)) {
    b2Vec2 pos = body_->GetPosition();
    b2Vec2 v = body_->GetLinearVelocity();
    if (constraints_ & FreezePositionX) {
      pos.x = frozenPos_.x;
      v.x = 0;
    }
    if (constraints_ & FreezePositionY) {
      pos.y = frozenPos_.y;
      v.y = 0;
    }
    body_->SetTransform(pos, body_->GetAngle());
    body_->SetLinearVelocity(v);
  }
  if (movedThisStep_) {
    // A kinematic move lasts one step.
    body_->SetLinearVelocity({0, 0});
    body_->SetAngularVelocity(0);
    movedThisStep_ = false;
  }
  // Last, so the transform receives the pose with the frozen axes already put back.
  WriteToTransform();
  return false;
}

namespace {
// Bit for bit: a signed zero or a one-ulp turn is a change.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
}  // namespace

// After a step that left the body asleep where it lay: the next steps may pass it by while its pose
// version holds. BeforeStepOne would then only set prevPos_/prevRot_ to the body's pose, which the
// step's end puts back to lastPos_/lastRot_ unless Box2D wakes or moves the body; the quiet pose keeps
// what BeforeStepOne would have set for that case. A body that follows its transform every step (a
// static one whose parent moved), a continuous one (swept every step) or one held on an axis stays out.
void Rigidbody2D::SettleIfQuiet() {
  if (continuous_ || (constraints_ & (FreezePositionX | FreezePositionY)) || hasMoveTarget_ ||
      hasRotateTarget_)
    return;
  ReadPose(gameObject().transform());
  // A mismatch means the next BeforeStepOne would move the body to its transform, so it cannot be
  // passed by.
  if (seenPos_ != lastPos_ || seenRot_ != lastRot_) return;
  quiet_ = true;
  quietPos_ = BodyVec(body_->GetPosition());
  quietAngle_ = body_->GetAngle();
}

bool Rigidbody2D::BeforeStep(const std::vector<Rigidbody2D*>& bodies,
                             std::vector<std::pair<Rigidbody2D*, BodyStart>>& bullets,
                             std::vector<Rigidbody2D*>& looked) {
  bool anyAwake = false;
  for (Rigidbody2D* rb : bodies) {
    if (rb->quiet_) {
      // One version compare is all a resting body costs here.
      if (rb->gameObject().transform().poseVersion() == rb->seenPoseVersion_) continue;
      rb->quiet_ = false;  // game code moved it or an ancestor
    }
    looked.push_back(rb);
    rb->BeforeStepOne();
    if (!rb->body_ || !rb->body_->IsEnabled()) continue;
    // Asked after BeforeStepOne, since a move target may just have woken the body.
    anyAwake = anyAwake || rb->body_->IsAwake();
    // The start pose is taken after any teleport, so the trigger sweep covers only what the step
    // itself moves.
    if (rb->continuous_) bullets.emplace_back(rb, BodyStart{rb->body_->GetPosition(), rb->body_->GetAngle()});
  }
  return anyAwake;
}

void Rigidbody2D::AfterStep(const std::vector<Rigidbody2D*>& bodies, const std::vector<Rigidbody2D*>& looked,
                            bool anyAwake) {
  if (!anyAwake) {
    // With every body asleep Box2D's step touches none of them: only the ones BeforeStep looked at
    // have anything to do.
    for (Rigidbody2D* rb : looked)
      if (rb->AfterStepOne()) rb->SettleIfQuiet();
    return;
  }
  for (Rigidbody2D* rb : bodies) {
    if (rb->quiet_) {
      // Not null: only a body that AfterStepOne found enabled can settle as quiet, and losing or
      // replacing it clears the flag.
      const b2Body& b = *rb->body_;
      if (!b.IsAwake() && Same(b.GetPosition().x, rb->quietPos_.x) &&
          Same(b.GetPosition().y, rb->quietPos_.y) && Same(b.GetAngle(), rb->quietAngle_))
        continue;
      rb->JoinStep();  // woken or pushed by the step (a neighbour's island)
    }
    if (rb->AfterStepOne()) rb->SettleIfQuiet();
  }
}

void Rigidbody2D::WriteToTransform() {
  Stir();
  if (!body_ || !body_->IsEnabled() || type_ == RigidbodyType2D::Static) return;
  Vec2 p = BodyVec(body_->GetPosition());
  float r = body_->GetAngle() * kRad2Deg;
  transform().SetWorldDriven(true);
  transform().SetDrivenPose(p, r);
  // Read back instead of copied from p and r: going through a parent may round the pose, and
  // BeforeStepOne compares for exact equality.
  lastPos_ = transform().position().xy();
  lastRot_ = transform().rotationZ();
}

}  // namespace engine
