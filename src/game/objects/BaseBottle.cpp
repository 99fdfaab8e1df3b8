/*
 * Turns a level record and a physics row into a placed bottle: position, rotation, material, then
 * the controller's type and the sprite sizes. Init keeps a copy of the record, from which
 * UpdatePositionAgain later restores position and rotation only. SprayBottle repeats the same
 * steps and adds a mirroring step between placing and rotating.
 */
#include "game/objects/BaseBottle.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/levels/PhysicLookup.h"
#include "game/objects/ForceController.h"

namespace capshot {

namespace {
// A bottle without a separate bottleBody is its own body.
engine::Transform& BodyOf(const BaseBottle& b) { return b.bottleBody ? *b.bottleBody : b.transform(); }
}  // namespace

ForceController* BaseBottle::Controller() const {
  return BodyOf(*this).gameObject().GetComponent<ForceController>();
}

void BaseBottle::PlaceBody(const Bottle& record) {
  BodyOf(*this).SetLocalPosition({record.bottleBody.x, record.bottleBody.y, 0});
}

void BaseBottle::RotateBody(const Bottle& record) {
  const BottleBody& b = record.bottleBody;
  BodyOf(*this).SetLocalEulerAngles({b.rotationX, b.rotationY, b.rotationZ});
}

void BaseBottle::ApplyMaterial(const PhysicInfos& row) {
  // Each bottle has a material of its own: changing one never touches another.
  const MaterialValues values = BottleMaterial(row);
  auto material = std::make_shared<engine::PhysicsMaterial2D>(values.bounciness, values.friction);
  // Set separately, because the loop below reaches only colliders on the body's own object.
  if (bodyCollider) bodyCollider->SetSharedMaterial(material);
  // The body's material is the one of every solid collider it carries (the engine's bodies hold none
  // of their own); the lid keeps its own until it is launched.
  for (auto* c : BodyOf(*this).gameObject().GetComponents<engine::Collider2D>())
    if (!c->isTrigger()) c->SetSharedMaterial(material);
}

void BaseBottle::FinishInit(const Bottle& record) {
  if (ForceController* controller = Controller()) controller->type = record.type;
  if (lid)
    if (auto* sprite = lid->gameObject().GetComponent<engine::SpriteRenderer>())
      sprite->SetSize({record.lid.scaleX, record.lid.scaleY});
  if (auto* sprite = BodyOf(*this).gameObject().GetComponent<engine::SpriteRenderer>())
    sprite->SetSize({record.bottleBody.scaleX, record.bottleBody.scaleY});
}

void BaseBottle::Init(const Bottle& record, const PhysicInfos& row) {
  bottle = record;
  type = record.type;
  PlaceBody(record);
  RotateBody(record);
  ApplyMaterial(row);
  FinishInit(record);
}

void BaseBottle::UpdatePositionAgain() {
  // Before Init there is no record to return to, so the call does nothing.
  if (!bottle) return;
  PlaceBody(*bottle);
  RotateBody(*bottle);
}

void SprayBottle::Init(const Bottle& record, const PhysicInfos& row) {
  bottle = record;
  type = record.type;
  PlaceBody(record);
  const BottleBody& b = record.bottleBody;
  // Without both factors the template's scale and wind stay as they are.
  if (b.HasSprayScale()) {
    BodyOf(*this).SetLocalScale({b.sx, b.sy, 0});
    // Computed from windForce and not from the effector's current value, so running Init again
    // does not flip the wind back: with 400 and a sign of -1 it is -400 each time.
    if (areaEffector2D) areaEffector2D->forceMagnitude = b.SprayPushSign() * windForce;
  }
  RotateBody(record);
  ApplyMaterial(row);
  FinishInit(record);
}

}  // namespace capshot
