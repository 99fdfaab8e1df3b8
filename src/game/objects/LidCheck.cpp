/*
 * Turns a lid from a part of its bottle into a free body, launches it and tells the level when it
 * starts and stops moving. OnSetupPhysic has to hand over the row before the pop or the break-away
 * can free the lid. Update then watches the body until the lid passes a height limit and is
 * destroyed. A second component lets a lid shove one other bottle.
 */
#include "game/objects/LidCheck.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "game/levels/PhysicLookup.h"
#include "game/objects/LevelReport.h"

namespace capshot {

using engine::Vec2;

void LidCheck::Awake() {
  if (!polygonCollider) polygonCollider = GetComponent<engine::PolygonCollider2D>();
}

engine::PolygonCollider2D* LidCheck::Collider() {
  if (!polygonCollider || !polygonCollider->IsAlive())
    polygonCollider = GetComponent<engine::PolygonCollider2D>();
  return polygonCollider;
}

void LidCheck::OnSetupPhysic(PhysicRow row) {
  info = std::move(row);
  if (lid && lid->IsAlive()) gameObject().scene().Destroy(lid);
  lid = nullptr;
}

void LidCheck::SetUpRigidBody() {
  if (!IsAlive() || !gameObject().activeInHierarchy() || !info) return;
  engine::PolygonCollider2D* collider = Collider();
  lid = GetComponent<engine::Rigidbody2D>();
  // Until the lid has its own body the collider belongs to the bottle's, so it is off while the
  // body is added.
  if (collider) collider->SetEnabled(false);
  if (!lid) lid = gameObject().AddComponent<engine::Rigidbody2D>();
  if (collider) collider->SetEnabled(true);

  const MaterialValues values = CapMaterial(*info);
  auto material = std::make_shared<engine::PhysicsMaterial2D>(values.bounciness, values.friction);
  if (collider) collider->SetSharedMaterial(material);

  lid->SetSimulated(true);
  lid->SetMass(info->massCap);
  lid->SetDrag(info->dragCap);
  lid->SetGravityScale(info->gravityScale);
  lid->SetBodyType(engine::RigidbodyType2D::Dynamic);
  lid->SetVelocity({0, 0});
  lid->SetContinuousCollision(true);
}

void LidCheck::OnShootMe(Vec2 forcePower, Vec2 velocity, float angularVelocity) {
  // Runs for a lid that is already free too: its body is reused, with tuning and zero velocity set
  // afresh before the launch.
  SetUpRigidBody();
  if (!IsFree()) {
    // A lid without a tuning row stays on its bottle: there is nothing to launch it with.
    engine::Log(engine::LogLevel::Warning, "[LidCheck]",
                gameObject().name() + " has no tuning row; it stays on");
    return;
  }
  lid->AddForce(forcePower);
  lid->SetVelocity(lid->velocity() + velocity);
  lid->SetAngularVelocity(angularVelocity);
}

void LidCheck::OnSimulate() {
  if (!IsFree()) SetUpRigidBody();
}

void LidCheck::OnActiveMe() {
  if (auto* c = Collider()) c->SetEnabled(true);
}

void LidCheck::OnDeactiveMe() {
  if (auto* c = Collider()) c->SetEnabled(false);
}

void LidCheck::Update() {
  if (!IsFree() || isOut) return;
  const float y = transform().position().y;
  // Only height counts, and exactly -50 or 50 is still inside.
  if (y < kOutBelow || y > kOutAbove) {
    isOut = true;
    // The lid is about to go, so this is its last chance to report that its motion ended.
    if (isMoving)
      if (LevelReport* report = LevelReport::Current()) report->SetMoreMovingObject(false);
    isMoving = false;
    gameObject().scene().Destroy(&gameObject());
    return;
  }
  const Vec2 v = lid->velocity();
  if (!isMoving) {
    // One axis above the threshold starts motion, but both must drop below it to end it. At 0.05,
    // a velocity of (0.06, 0) starts it, while exactly (0.05, 0) changes neither state.
    if (std::fabs(v.x) > DeltaVelocity || std::fabs(v.y) > DeltaVelocity) {
      isMoving = true;
      if (LevelReport* report = LevelReport::Current()) report->SetMoreMovingObject(true);
    }
  } else if (std::fabs(v.x) < DeltaVelocity && std::fabs(v.y) < DeltaVelocity) {
    isMoving = false;
    if (LevelReport* report = LevelReport::Current()) report->SetMoreMovingObject(false);
  }
}

void LidCokeCheck::Awake() { ownBottle_ = gameObject().parent(); }

void LidCokeCheck::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (count > 0 || !collision.gameObject) return;
  engine::GameObject& other = *collision.gameObject;
  // Touches rejected here do not raise count, so the one push is kept for another bottle.
  if (!other.CompareTag("bottle") || ownBottle_ == &other) return;
  auto* body = other.GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  const Vec2 from = transform().position().xy();
  const Vec2 to = other.transform().position().xy();
  // Distance does not change the strength: an offset of (3, 4) becomes (0.6, 0.8), and a force of
  // 200 gives (120, 160).
  body->AddForce((to - from).Normalized() * static_cast<float>(force));
  rigidNewObj = body;
  ++count;
}

}  // namespace capshot
