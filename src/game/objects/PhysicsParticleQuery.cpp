/*
 * Answers the particle bridge's questions from the world's physics system. Each call looks the
 * system up anew and does nothing, or reports no hit, when the world has none. Queue only hands a
 * hit over, and the physics system delivers it later.
 */
#include "game/objects/PhysicsParticleQuery.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace capshot::particle_query {

bool HasPhysics(engine::World& world) { return world.GetSystem<engine::PhysicsWorld2D>() != nullptr; }

bool Hit(engine::World& world, engine::Vec2 from, engine::Vec2 to, float radius, engine::GameObject*& object,
         engine::Vec2& point, engine::Vec2& normal) {
  auto* physics = world.GetSystem<engine::PhysicsWorld2D>();
  if (!physics) return false;
  auto hit = physics->ParticleHit(from, to, radius);
  // The output arguments are written only on a hit; after false the caller must not read them as a
  // result.
  if (!hit || !hit->collider) return false;
  // A bottle is hit as a whole: the body's object hears it, not the part the drop touched.
  engine::Rigidbody2D* body = hit->collider->attachedRigidbody();
  // A collider with no body can only report its own object.
  object = body ? &body->gameObject() : &hit->collider->gameObject();
  point = hit->point;
  normal = hit->normal;
  return true;
}

void BeginQueries(engine::World& world) {
  if (auto* physics = world.GetSystem<engine::PhysicsWorld2D>()) physics->BeginParticleQueries();
}

void EndQueries(engine::World& world) {
  if (auto* physics = world.GetSystem<engine::PhysicsWorld2D>()) physics->EndParticleQueries();
}

void Queue(engine::World& world, engine::GameObject& hit, engine::GameObject& emitter) {
  if (auto* physics = world.GetSystem<engine::PhysicsWorld2D>())
    physics->QueueParticleCollision(hit, emitter);
}

}  // namespace capshot::particle_query
