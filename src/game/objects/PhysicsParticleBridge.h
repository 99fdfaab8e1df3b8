#pragma once

namespace engine {
class World;
}

namespace capshot {

// Connects the particle systems of a world to its physics: colliding particles are swept against the
// colliders, and each object hit hears OnParticleCollision after the step (the bottles' liquids give
// power-ups and wings this way).
class PhysicsParticleBridge {
 public:
  // Sets the hooks when the world has physics and nothing set them yet. Safe to call often.
  static void EnsureInstalled(engine::World& world);
  // Sets them unconditionally; false when the world has no physics.
  static bool Install(engine::World& world);
};

}  // namespace capshot
