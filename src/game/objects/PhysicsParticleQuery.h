#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace capshot::particle_query {

// The physics side of the particle bridge, in a unit of its own: the physics and render headers each
// define an engine::Pose2D of their own and cannot meet in one translation unit.
bool HasPhysics(engine::World& world);
// The first solid collider a particle meets on its way; `object` is the hit body's object.
bool Hit(engine::World& world, engine::Vec2 from, engine::Vec2 to, float radius, engine::GameObject*& object,
         engine::Vec2& point, engine::Vec2& normal);
void Queue(engine::World& world, engine::GameObject& hit, engine::GameObject& emitter);
// Around one particle system's queries of a step (PhysicsWorld2D::BeginParticleQueries).
void BeginQueries(engine::World& world);
void EndQueries(engine::World& world);

}  // namespace capshot::particle_query
