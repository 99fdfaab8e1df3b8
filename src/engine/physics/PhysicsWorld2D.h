#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/TriggerSweep.h"
// One pose type for the whole engine: the renderer's (position, rotation in degrees, scale).

namespace engine {

class AreaEffector2D;
class Collider2D;
class GameObject;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float fraction = 0;  // along the cast, 0..1
};

// Named apart from the renderer's Pose2D so physics and drawing code can share a source file.
struct BodyPose2D {
  Vec2 position;
  float rotation = 0;  // degrees
};

// The 2D physics of a world: steps Box2D in the fixed step, then hands contacts and triggers to the
// components of both objects. Box2D callbacks only copy into a buffer; game code runs after the step,
// where it may create and destroy anything.
class PhysicsWorld2D : public ISystem {
 public:
  explicit PhysicsWorld2D(World& world, Vec2 gravity = {0, -9.81f});
  ~PhysicsWorld2D() override;

  void OnFixedStep(float dt) override;

  b2World& box2d() { return world_; }
  World& world() { return owner_; }
  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  // Every collider under a world point (triggers included), topmost object first is the caller's job.
  std::vector<Collider2D*> OverlapPoint(Vec2 point, bool includeTriggers = true);
  // The first solid collider along the segment.
  std::optional<RaycastHit2D> Raycast(Vec2 from, Vec2 to, bool includeTriggers = false);
  // A particle moving from `from` to `to`: the first solid collider it meets.
  std::optional<RaycastHit2D> ParticleHit(Vec2 from, Vec2 to, float radius);
  // Around the particles of one system's step, while nothing moves: ParticleHit then looks at the
  // broad phase once for the region they fly in, not once or four times for every particle, and
  // answers as it would alone (a cast with two shapes about equally near asks Box2D itself).
  void BeginParticleQueries();
  void EndParticleQueries();
  // Queued, and delivered after the step: OnParticleCollision(hit, emitter) on the hit object.
  void QueueParticleCollision(GameObject& hit, GameObject& emitter);

  // Where a body's object is between the last two steps, for drawing; nullopt when it has no
  // simulated body.
  std::optional<BodyPose2D> InterpolatedPose(const GameObject& object, float alpha) const;

  // Replaces the Box2D world with a fresh one holding the same bodies in the same state. Box2D's
  // proxy ids, contact order and island order follow the history of creations and removals; after
  // this they follow only what lives now, so a level built next plays the same way every time.
  void ResetWorld();

  // Engine internals.
  std::uint32_t Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(AreaEffector2D* effector);
  void Unregister(AreaEffector2D* effector);
  Collider2D* ColliderOf(std::uint32_t handle) const;
  Collider2D* ColliderOf(const b2Fixture* fixture) const;
  void MarkBodyDirty(Rigidbody2D* body);
  // Rebuilds changed colliders and their bodies' mass; runs before every step and query.
  void Flush();

  struct ContactEvent {
    std::uint32_t a = 0, b = 0;
    bool begin = true;
    bool trigger = false;
    Vec2 point;
    Vec2 normal;          // from a towards b
    Vec2 velocityOfBOnA;  // velocity of b's body relative to a's at the point, before solving
  };

 private:
  class Listener;
  using Pair = std::pair<std::uint32_t, std::uint32_t>;
  static Pair Key(std::uint32_t a, std::uint32_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }

  void ApplyEffectors();
  void SweepBullets(const std::vector<std::pair<Rigidbody2D*, BodyStart>>& starts);
  bool BoxTouching(const Collider2D& a, const Collider2D& b) const;
  bool AnySolidFixtureNear(const b2AABB& box) const;
  void Dispatch();
  void DispatchParticles();
  // The solid shapes (one per broad-phase proxy) whose boxes touch `region`, for ParticleHit.
  void GatherCastShapes(const b2AABB& region);
  std::optional<RaycastHit2D> RaycastAmongCastShapes(Vec2 from, Vec2 to);
  int OrderInWorld(const b2Body* body) const;  // position in Box2D's body list

  World& owner_;
  b2World world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Rigidbody2D*> bodies_;
  std::unordered_map<std::uint32_t, Collider2D*> colliders_;
  std::vector<Collider2D*> colliderList_;  // the same, for walking without chasing map nodes
  // The colliders with their own static body or a shared material, in the order of colliderList_ (the
  // order their bodies are moved in): the ones the step keeps in line with their transform and
  // material. Made again after any change to the colliders.
  std::vector<Collider2D*> poseSynced_;
  bool poseSyncStale_ = true;
  std::vector<AreaEffector2D*> effectors_;
  std::vector<Ref<Rigidbody2D>> dirtyBodies_;  // weak: a body may go before the next flush
  std::uint32_t nextHandle_ = 1;
  std::vector<ContactEvent> events_;
  std::vector<ContactEvent> dispatching_;  // the step's events while they are handed out
  Collision2D collision_;
  int dispatchDepth_ = 0;
  // Reused by the trigger sweep of every bullet.
  struct Crossed {
    Pair key;
    std::uint32_t own, trigger;
    bool inside;
  };
  std::vector<SweptTriggerTouch> sweptTouches_;
  std::vector<Crossed> crossed_;
  std::vector<std::pair<Rigidbody2D*, BodyStart>> bullets_;  // reused every step
  std::vector<Rigidbody2D*> looked_;                         // the bodies the step did not pass by
  std::set<Pair> triggerPairs_;                              // trigger overlaps reported as entered
  // Entered by the sweep and overlapping at the step's end: Box2D's own sensor contact takes them
  // over on the next step, or the sweep reports their exit if it never does.
  std::set<Pair> sweptInside_;
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> particleHits_;
  struct CastShape {
    b2Fixture* fixture;
    int child;
    b2AABB box;            // the shape's own box (b2FixtureProxy::aabb), inside the broad phase's
    Collider2D* collider;  // null: a cast passes through it
  };
  int particleQueryDepth_ = 0;
  bool castRegionValid_ = false;
  b2AABB castRegion_{};
  std::vector<CastShape> castShapes_;
  std::vector<const CastShape*> nearShapes_;  // of castShapes_, touching the particle asked about
  bool anyDirty_ = true;
};

}  // namespace engine
