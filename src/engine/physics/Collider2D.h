#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// A shape on the body of the nearest enabled Rigidbody2D at or above its object (compound bodies),
// or on a static body of its own when there is none. Any change rebuilds its fixtures before the next
// step or query.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  const PhysicsMaterialPtr& sharedMaterial() const { return material_; }
  void SetSharedMaterial(PhysicsMaterialPtr material);
  // The body it is attached to (null for a static collider of its own).
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  // True when a world point lies inside the shape.
  bool OverlapPoint(Vec2 worldPoint) const;

  // Engine internals.
  std::uint32_t handle() const { return handle_; }
  void MarkDirty();
  bool dirty() const { return dirty_; }
  void Rebuild();
  void DestroyFixtures();
  void RefreshMaterial();
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  b2Body* ownBody() const { return ownBody_; }
  void SyncOwnBody();
  // The Box2D world went away with every body and fixture in it: drop the pointers and rebuild at
  // the next flush.
  void ForgetBox2D();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Shapes in the body's frame: `toBody` maps a point of this object's local space (offset applied by
  // the caller) into the body's frame.
  virtual void MakeShapes(const std::function<Vec2(Vec2)>& toBody, Vec2 scale,
                          std::vector<b2Shape*>& out) const = 0;

 private:
  PhysicsWorld2D* physics() const;

  bool isTrigger_ = false;
  Vec2 offset_{};
  PhysicsMaterialPtr material_;
  unsigned materialVersion_ = 0;
  Rigidbody2D* attached_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body when no rigidbody holds this collider
  bool ownBodySynced_ = false;
  std::uint64_t syncedPoseVersion_ = 0;
  std::vector<b2Fixture*> fixtures_;
  std::uint32_t handle_ = 0;
  bool dirty_ = true;
  bool registered_ = false;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void MakeShapes(const std::function<Vec2(Vec2)>& toBody, Vec2 scale,
                  std::vector<b2Shape*>& out) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void MakeShapes(const std::function<Vec2(Vec2)>& toBody, Vec2 scale,
                  std::vector<b2Shape*>& out) const override;

 private:
  float radius_ = 0.5f;
};

// A polygon outline, split into convex pieces of at most eight corners (ear clipping, then merging).
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void MakeShapes(const std::function<Vec2(Vec2)>& toBody, Vec2 scale,
                  std::vector<b2Shape*>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// Splits a simple polygon into convex pieces with at most `maxVertices` corners each.
std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> polygon, size_t maxVertices = 8);

}  // namespace engine
