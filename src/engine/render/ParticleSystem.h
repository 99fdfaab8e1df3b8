#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

class GameObject;

// What the physics layer answers when a particle moving from `from` to `to` with a radius touches
// something: the object hit, the contact point and the surface normal (pointing away from it).
struct ParticleHitResult {
  GameObject* object = nullptr;
  Vec2 point;
  Vec2 normal{0, 1};
};
using ParticleCollisionQuery =
    std::function<std::optional<ParticleHitResult>(Vec2 from, Vec2 to, float radius)>;
// Told once per simulation step for each object the particles of `emitter` hit.
using ParticleHitCallback = std::function<void(GameObject& hit, GameObject& emitter)>;

// The per-world connection to physics: the app sets `query` to a physics sweep and `onHit` to the
// dispatcher that calls OnParticleCollision. Without a query, colliding particles fly through.
class ParticleCollisionHooks : public Singleton<ParticleCollisionHooks> {
 public:
  ParticleCollisionQuery query;
  ParticleHitCallback onHit;
  // Optional: told before and after the queries of one system's step (nothing moves in between), so
  // the physics can look around once for all of that system's particles.
  std::function<void()> beginQueries;
  std::function<void()> endQueries;
};

// A value picked uniformly between min and max for each new particle.
struct ParticleRange {
  float min = 0, max = 0;
  ParticleRange() = default;
  ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a range
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Point, Circle, Box };

struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

// Engine-side point particles: emission by rate and bursts from a point, circle or box, speed,
// direction and spread, gravity, lifetime, size, colour over life, optional collisions through
// the physics hook. Simulated every frame whether or not anything draws.
class ParticleSystem : public Renderable {
 public:
  struct Particle {
    Vec2 position;  // world or emitter-local units, by simulation space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::White();
    float phase = 0;
  };

  struct MainModule {
    float duration = 5;
    bool looping = true;
    float startDelay = 0;
    ParticleRange startLifetime{5};
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};
    Color startColor = Color::White();
    // When set, each particle's colour is picked between startColor and startColor2.
    std::optional<Color> startColor2;
    float gravityModifier = 0;  // times 9.81 downwards
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    ParticleShape shape = ParticleShape::Point;
    float radius = 1;              // circle
    bool emitFromEdge = false;     // circle: on the rim only
    Vec2 boxSize{1, 1};            // box
    float directionAngle = 90;     // degrees in the emitter's frame; 90 is up
    float spreadAngle = 0;         // full width of the cone, degrees
    bool radialDirection = false;  // circle and box: fly away from the centre
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    ColorGradient gradient;
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float startMultiplier = 1;
    float endMultiplier = 0;
  };
  struct CollisionModule {
    bool enabled = false;
    float radiusScale = 1;   // particle radius = size / 2 * radiusScale
    float bounce = 0.5f;     // normal speed kept after a hit
    float dampen = 0;        // fraction of speed lost per hit
    float lifetimeLoss = 0;  // fraction of lifetime lost per hit (1 kills)
    bool sendCollisionMessages = true;
  };
  struct NoiseModule {
    bool enabled = false;
    float strength = 1;
    float frequency = 0.5f;
  };
  struct RendererModule {
    Sprite sprite;  // a soft dot when none
    bool additive = false;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  CollisionModule collision;
  NoiseModule noise;
  RendererModule renderer;

  void Play();
  // Stops emitting; living particles fade out unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits now, whatever the emission settings.
  void Emit(int count);
  // Playing from Play until Stop, or until a non-looping run has ended and its particles died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current loop.
  float time() const { return cycleTime_; }
  // Fixes the draws of this system (tests); otherwise it takes a seed from the world when it wakes.
  void SetRandomSeed(uint32_t seed);

  // Advances the simulation (called every frame from Update; tests may call it directly).
  void Simulate(float dt);

  void Render(RenderContext& context, const DrawState& state) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Pick(const ParticleRange& r);
  void EmitOne();
  void TakeSeed();
  void Restart();

  std::vector<Particle> particles_;
  RandomStream rng_;
  uint64_t generation_ = 0;  // of the world's random source when rng_ took its seed
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float delayLeft_ = 0;
  float cycleTime_ = 0;
  float emitAccumulator_ = 0;
  std::vector<int> burstFired_;
  std::vector<Ref<GameObject>> hitScratch_;
  std::vector<unsigned char> vertexScratch_;
  std::vector<int> indexScratch_;
};

}  // namespace engine
