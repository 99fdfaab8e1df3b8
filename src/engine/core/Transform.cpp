/*
 * Stores a local pose and works out the world pose on each read by recursing up the owner's
 * parents; no world value is cached. In world-driven mode position and z rotation are stored in
 * world terms instead, and the local getters derive from them, while scale still follows the
 * hierarchy. Setters convert into whichever form is stored, return early when the bits are
 * unchanged, and otherwise call Touch, whose marks poseVersion combines along the parent chain.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Bit for bit, so a write of -0 over 0 (or of a NaN) still counts as a change.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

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
  // The world pose is derived through the parent, so it must be read before Reparent changes that
  // parent.
  Vec3 worldPos = position();
  float worldRot = rotationZ();
  Vec3 worldScale = lossyScale();
  owner_.Reparent(newParent ? &newParent->gameObject() : nullptr);
  // A driven transform already stores its world position and rotation, so they survive the move
  // untouched; its local scale is left as it is.
  if (worldPositionStays && !worldDriven_) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
    // Divides the new parent's scale out: world scale 6 under a parent of 2 becomes local 3. A
    // zero parent scale cannot be undone, so the world value is taken as it stands.
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  // Needed even if the setters found nothing to change: the parent is different, and localScale_
  // was written directly.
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
    // Depth is only added along the chain; parent scale and rotation act on x and y alone.
    const Vec3 driven{w.x, w.y, p.z + (par ? par->position().z : 0)};
    if (Same(driven, drivenPos_)) return;
    drivenPos_ = driven;
  } else {
    if (Same(p, localPos_)) return;
    localPos_ = p;
  }
  Touch();
}

void Transform::SetLocalEulerAngles(Vec3 e) {
  if (worldDriven_) {
    Transform* par = parent();
    const float driven = e.z + (par ? par->rotationZ() : 0);
    // Both values are compared because the parent may have turned since the last call: the same
    // local angle then gives a new world angle.
    if (Same(e, localEuler_) && Same(driven, drivenRot_)) return;
    localEuler_ = e;
    drivenRot_ = driven;
  } else {
    if (Same(e, localEuler_)) return;
    localEuler_ = e;
  }
  Touch();
}

void Transform::SetLocalScale(Vec3 s) {
  if (Same(s, localScale_)) return;
  localScale_ = s;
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
  Vec3* target = &localPos_;
  Vec3 value = world;
  if (worldDriven_) {
    target = &drivenPos_;
  } else if (Transform* p = parent()) {
    Vec2 local = p->InverseTransformPoint(world.xy());
    value = {local.x, local.y, world.z - p->position().z};
  }
  if (Same(value, *target)) return;
  *target = value;
  Touch();
}

float Transform::rotationZ() const {
  if (worldDriven_) return drivenRot_;
  Transform* p = parent();
  // Angles add up without wrapping, so 350 on the parent and 20 here read as 370.
  return localEuler_.z + (p ? p->rotationZ() : 0);
}

void Transform::SetRotationZ(float degrees) {
  float* target = &localEuler_.z;
  float value = degrees;
  if (worldDriven_) {
    target = &drivenRot_;
  } else if (Transform* p = parent()) {
    value = degrees - p->rotationZ();
  }
  if (Same(value, *target)) return;
  *target = value;
  Touch();
}

Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  // A per-axis product that ignores rotation between the levels.
  return p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec3 s = lossyScale();
  // Scale, then rotate, then translate: at (10, 0) with scale 2 and a turn of 180, local (1, 0)
  // becomes (2, 0), then (-2, 0), then (8, 0).
  Vec2 scaled{local.x * s.x, local.y * s.y};
  return position().xy() + Rotate(scaled, rotationZ());
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  // Undoes TransformPoint in reverse order, so (8, 0) in that example goes back to (1, 0). An axis
  // with zero scale is left undivided.
  Vec2 d = Rotate(world - position().xy(), -rotationZ());
  Vec3 s = lossyScale();
  return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y};
}

Vec2 Transform::TransformDirection(Vec2 local) const { return Rotate(local, rotationZ()); }

void Transform::SetWorldDriven(bool driven) {
  if (driven == worldDriven_) return;
  // Marked up front, since the setters below skip Touch when the value they write equals the
  // stored one.
  Touch();
  if (driven) {
    // Read while the flag is still off, so both come from the hierarchy; with it on they would
    // return the old driven values.
    drivenPos_ = position();
    drivenRot_ = rotationZ();
    worldDriven_ = true;
  } else {
    Vec3 p = drivenPos_;
    float r = drivenRot_;
    // Cleared before the setters run, so they convert the pose to local values under the present
    // parent.
    worldDriven_ = false;
    SetPosition(p);
    SetRotationZ(r);
  }
}

void Transform::SetDrivenPose(Vec2 position, float rotationDegrees) {
  // The driver works in the plane; depth keeps its stored value.
  const Vec3 pos{position.x, position.y, drivenPos_.z};
  if (Same(pos, drivenPos_) && Same(rotationDegrees, drivenRot_)) return;
  drivenPos_ = pos;
  drivenRot_ = rotationDegrees;
  Touch();
}

namespace {
// Per thread and not atomic: a locked add on every body's write-back was a tenth of a physics step.
thread_local std::uint64_t t_touches = 0;
}  // namespace

void Transform::Touch() { touched_ = ++t_touches; }

std::uint64_t Transform::poseVersion() const {
  std::uint64_t v = touched_;
  // The shared count makes the latest mark the largest. With the parent at 5 and the child at 7,
  // moving the parent marks it 8 and the child reads 8; separate counts would give the parent 6,
  // hidden behind the 7.
  for (const GameObject* o = owner_.parent(); o; o = o->parent()) v = std::max(v, o->transform().touched_);
  return v;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
