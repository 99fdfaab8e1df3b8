/*
 * Fills the particle system's collision hooks with calls into the physics queries of one world.
 * The particle side asks for hits and reports them through these hooks, and the queries do the
 * work.
 */
#include "game/objects/PhysicsParticleBridge.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/PhysicsParticleQuery.h"

namespace capshot {

bool PhysicsParticleBridge::Install(engine::World& world) {
  if (!particle_query::HasPhysics(world)) return false;
  // The hooks keep this bare pointer, so the world must outlive their use.
  engine::World* w = &world;
  auto& hooks = engine::ParticleCollisionHooks::Instance();
  hooks.query = [w](engine::Vec2 from, engine::Vec2 to,
                    float radius) -> std::optional<engine::ParticleHitResult> {
    engine::ParticleHitResult result;
    if (!particle_query::Hit(*w, from, to, radius, result.object, result.point, result.normal))
      return std::nullopt;
    return result;
  };
  hooks.onHit = [w](engine::GameObject& hit, engine::GameObject& emitter) {
    particle_query::Queue(*w, hit, emitter);
  };
  hooks.beginQueries = [w] { particle_query::BeginQueries(*w); };
  hooks.endQueries = [w] { particle_query::EndQueries(*w); };
  return true;
}

void PhysicsParticleBridge::EnsureInstalled(engine::World& world) {
  if (!particle_query::HasPhysics(world)) return;
  // Install sets all four hooks together, so the query hook alone shows whether they are in place.
  if (engine::ParticleCollisionHooks::Instance().query) return;
  Install(world);
}

}  // namespace capshot
