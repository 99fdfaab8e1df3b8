#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_.children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& kids = owner_.children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
  return &kids[static_cast<size_t>(index)]->transform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  Vec3 worldPos = position();
  float worldRot = rotationZ();
  Vec3 worldScale = lossyScale();
  owner_.Reparent(newParent ? &newParent->gameObject() : nullptr);
  if (worldPositionStays && !worldDriven_) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  Touch();
}

Vec3 Transform::localPosition() const {
  if (!worldDriven_) return localPos_;
  Transform* p = parent();
  if (!p) return drivenPos_;
  Vec2 local = p->InverseTransformPoint(drivenPos_.xy());
  return {local.x, local.y, drivenPos_.z - p->position().z};
}

void Transform::SetLocalPosition(Vec3 p) {
  if (worldDriven_) {
    Transform* par = parent();
    Vec2 w = par ? par->TransformPoint(p.xy()) : p.xy();
    drivenPos_ = {w.x, w.y, p.z + (par ? par->position().z : 0)};
  } else {
    localPos_ = p;
  }
  Touch();
}

void Transform::SetLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  if (worldDriven_) {
    Transform* par = parent();
    drivenRot_ = e.z + (par ? par->rotationZ() : 0);
  }
  Touch();
}

float Transform::localRotationZ() const {
  if (!worldDriven_) return localEuler_.z;
  Transform* p = parent();
  return drivenRot_ - (p ? p->rotationZ() : 0);
}

void Transform::SetLocalRotationZ(float degrees) {
  SetLocalEulerAngles({localEuler_.x, localEuler_.y, degrees});
}

Vec3 Transform::position() const {
  if (worldDriven_) return drivenPos_;
  Transform* p = parent();
  if (!p) return localPos_;
  Vec2 w = p->TransformPoint(localPos_.xy());
  return {w.x, w.y, p->position().z + localPos_.z};
}

void Transform::SetPosition(Vec3 world) {
  Touch();
  if (worldDriven_) {
    drivenPos_ = world;
    return;
  }
  Transform* p = parent();
  if (!p) {
    localPos_ = world;
    return;
  }
  Vec2 local = p->InverseTransformPoint(world.xy());
  localPos_ = {local.x, local.y, world.z - p->position().z};
}

float Transform::rotationZ() const {
  if (worldDriven_) return drivenRot_;
  Transform* p = parent();
  return localEuler_.z + (p ? p->rotationZ() : 0);
}

void Transform::SetRotationZ(float degrees) {
  Touch();
  if (worldDriven_) {
    drivenRot_ = degrees;
    return;
  }
  Transform* p = parent();
  localEuler_.z = degrees - (p ? p->rotationZ() : 0);
}

Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec3 s = lossyScale();
  Vec2 scaled{local.x * s.x, local.y * s.y};
  return position().xy() + Rotate(scaled, rotationZ());
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 d = Rotate(world - position().xy(), -rotationZ());
  Vec3 s = lossyScale();
  return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y};
}

Vec2 Transform::TransformDirection(Vec2 local) const { return Rotate(local, rotationZ()); }

void Transform::SetWorldDriven(bool driven) {
  if (driven == worldDriven_) return;
  Touch();
  if (driven) {
    drivenPos_ = position();
    drivenRot_ = rotationZ();
    worldDriven_ = true;
  } else {
    Vec3 p = drivenPos_;
    float r = drivenRot_;
    worldDriven_ = false;
    SetPosition(p);
    SetRotationZ(r);
  }
}

void Transform::SetDrivenPose(Vec2 position, float rotationDegrees) {
  drivenPos_ = {position.x, position.y, drivenPos_.z};
  drivenRot_ = rotationDegrees;
  Touch();
}

namespace {
std::atomic<std::uint64_t> g_touches{0};
}  // namespace

void Transform::Touch() { touched_ = g_touches.fetch_add(1, std::memory_order_relaxed) + 1; }

std::uint64_t Transform::poseVersion() const {
  std::uint64_t v = touched_;
  for (const GameObject* o = owner_.parent(); o; o = o->parent()) v = std::max(v, o->transform().touched_);
  return v;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
