/*
 * Places one end of a teleport, reads it back as a record, and at the entry picks out moving lids
 * for the parent TeleportObject, which does the carrying.
 */
#include "game/objects/TeleportInOutObject.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/TeleportObject.h"

namespace capshot {

void TeleportInOutObject::SetData(const TeleportData& data) {
  _data = data;
  engine::Transform& t = transform();
  t.SetPosition({data.postition.x, data.postition.y, 0});
  const engine::Vec3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({data.angle.x, data.angle.y, e.z});
  // Must follow SetLocalEulerAngles, which writes all three angles; e.z only holds the current
  // turn until this call sets the recorded one. GetData reads z back through the matching
  // rotationZ.
  t.SetRotationZ(data.angle.z);
}

TeleportData TeleportInOutObject::GetData() const {
  TeleportData d;
  const engine::Transform& t = transform();
  const engine::Vec3 p = t.position();
  const engine::Vec3 e = t.localEulerAngles();
  d.postition = {p.x, p.y};
  d.angle = {e.x, e.y, t.rotationZ()};
  return d;
}

engine::GameObject* TeleportInOutObject::MovingLidOf(engine::Collider2D& collider) {
  engine::GameObject& obj = collider.gameObject();
  if (!obj.IsAlive() || !obj.CompareTag("lid")) return nullptr;
  const auto* rb = obj.GetComponent<engine::Rigidbody2D>();
  if (!rb || !rb->isActiveAndEnabled() || !rb->simulated() ||
      rb->bodyType() != engine::RigidbodyType2D::Dynamic)
    return nullptr;
  const engine::Vec2 v = rb->velocity();
  // Each axis is tested alone: (0.06, 0) counts as moving, while (0.04, 0.04) does not, though its
  // combined speed is about 0.057.
  if (std::fabs(v.x) <= kMovingSpeed && std::fabs(v.y) <= kMovingSpeed) return nullptr;
  return &obj;
}

void TeleportInOutObject::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isIn || !parentObject || !parentObject->IsAlive()) return;
  if (engine::GameObject* lid = MovingLidOf(other)) parentObject->OnTransportObject(lid);
}

}  // namespace capshot
