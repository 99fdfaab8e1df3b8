#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class GameObject;

// Local pose of an object relative to its parent; world pose derived on read. A transform can be
// "world driven" (a physics body owns it): its world pose is then stored directly and does not
// follow the parent, though it stays in the parent's hierarchy for activation and look-ups.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) { Touch(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Re-parents the object; with worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e);
  float localRotationZ() const;
  void SetLocalRotationZ(float degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  // World rotation about z, degrees.
  float rotationZ() const;
  void SetRotationZ(float degrees);
  Vec3 lossyScale() const;

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;
  Vec2 right() const { return TransformDirection({1, 0}); }
  Vec2 up() const { return TransformDirection({0, 1}); }

  bool IsWorldDriven() const { return worldDriven_; }
  // Hands the world pose to a driver (a rigid body) or gives it back to the hierarchy.
  void SetWorldDriven(bool driven);
  // Used by the driver: sets the stored world pose without any hierarchy maths.
  void SetDrivenPose(Vec2 position, float rotationDegrees);

  bool IsChildOf(const Transform& ancestor) const;

  // Changes whenever this transform's world pose may have changed (its own pose, an ancestor's, or its
  // parent), so a reader can skip work for an object nothing has moved. Never repeats a value.
  std::uint64_t poseVersion() const;
  // Marks this transform (and so its descendants) moved: it takes the next number of a count shared by
  // every transform of the thread (a world lives on one thread), so the largest along the parent chain
  // is new. A reader walks the chain; a move costs the same however many descendants follow it. The
  // setters mark only a real change: writing the pose an object already has (bit for bit) is free.
  void Touch();
  // This transform's own mark alone (its local pose, parent or driver), without the ancestors': a
  // reader of local values only learns from it whether they may have changed, in one load.
  std::uint64_t ownPoseVersion() const { return touched_; }

 private:
  GameObject& owner_;
  Vec3 localPos_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  bool worldDriven_ = false;
  Vec3 drivenPos_{};
  float drivenRot_ = 0;
  std::uint64_t touched_ = 0;
};

}  // namespace engine
