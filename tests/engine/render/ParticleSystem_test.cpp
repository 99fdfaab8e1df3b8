/*
 * Checks a particle emitter's life cycle: emission by rate and burst, ageing, motion, the two
 * simulation spaces, collisions and drawing. Some tests let the world's clock drive the emitter;
 * others stop and clear it, emit an exact number of particles and step it by hand, so that the
 * results can be worked out. Collisions reach the emitter through process-wide hooks, which one
 * test replaces with a flat floor.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // The emitter gives 10 particles a second that live 1 second and stand still, so a test sees
  // motion where it sets a speed or gravity itself.
  ParticleSystem* MakeSystem(Vec2 at = {}) {
    GameObject* o = world.scene().CreateObject("emitter");
    o->transform().SetPosition({at.x, at.y, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 1;
    ps->main.startSpeed = 0;
    ps->emission.rateOverTime = 10;
    return ps;
  }
  World world;
};

TEST_F(ParticleTest, ParticlesAreEmittedAgeAndDie) {
  ParticleSystem* ps = MakeSystem();
  ps->main.duration = 0.5f;
  ps->main.looping = false;
  ASSERT_TRUE(ps->IsPlaying());  // plays on awake
  world.RunSeconds(0.5);
  // 10 a second for 0.5 s makes 5; one more or less is allowed for where the frame steps fall.
  EXPECT_NEAR(static_cast<int>(ps->particleCount()), 5, 1);
  float oldest = 0;
  for (const auto& p : ps->particles()) oldest = std::max(oldest, p.age);
  EXPECT_GT(oldest, 0.35f);
  EXPECT_FALSE(ps->IsEmitting());  // a 0.5 s run without loop has ended
  EXPECT_TRUE(ps->IsPlaying());    // while its particles live
  // The last particle is born by 0.5 s and lives 1 s, so all are gone by 1.5 s; the clock now
  // passes 1.6 s.
  world.RunSeconds(1.1);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, BurstsRespectMaxParticlesAndLoopsRepeatThem) {
  ParticleSystem* ps = MakeSystem();
  // With no steady rate, the burst is the sole source of particles, and the cap of 15 decides how
  // many appear.
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, 20, 1, 0.01f}};
  ps->main.maxParticles = 15;
  ps->main.duration = 1;
  ps->main.startLifetime = 0.5f;
  world.RunFrames(2);
  EXPECT_EQ(ps->particleCount(), 15u);
  // Past the 0.5 s lifetime but short of the 1 s loop, so the count falls to zero. The next wait
  // ends a little after 1.1 s, when particles born at 1 s are still alive.
  world.RunSeconds(0.6);
  EXPECT_EQ(ps->particleCount(), 0u);
  world.RunSeconds(0.5);  // the next loop bursts again
  EXPECT_GT(ps->particleCount(), 0u);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, GravityAndSpeedMoveParticles) {
  ParticleSystem* ps = MakeSystem();
  ps->main.playOnAwake = false;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.startSpeed = 2;
  ps->main.gravityModifier = 1;
  ps->shape.directionAngle = 0;  // to the right
  // Clears whatever the emitter has made by playing, leaving exactly the one particle emitted
  // next.
  ps->Stop(true);
  ps->Emit(1);
  ps->Simulate(0.5f);
  ASSERT_EQ(ps->particleCount(), 1u);
  const auto& p = ps->particles()[0];
  // 2 units a second for 0.5 s is 1 unit. With gravity near 9.8 the fall is about 1.2 and the
  // speed about 4.9, so the bounds below leave room for how the step is integrated.
  EXPECT_NEAR(p.position.x, 1.0f, 1e-3f);
  EXPECT_LT(p.position.y, -1.0f);  // fell
  EXPECT_LT(p.velocity.y, -4.0f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhileLocalOnesFollowTheEmitter) {
  ParticleSystem* world_ = MakeSystem();
  world_->main.simulationSpace = ParticleSimulationSpace::World;
  ParticleSystem* local = MakeSystem();
  for (ParticleSystem* ps : {world_, local}) {
    ps->Stop(true);
    ps->Emit(1);
    // The emitter moves after the particle is born. With no speed of its own, the particle can
    // change place in the scene only by following the emitter.
    ps->transform().SetPosition({5, 0, 0});
    ps->Simulate(0.1f);
  }
  EXPECT_NEAR(world_->particles()[0].position.x, 0, 1e-4f);
  EXPECT_NEAR(local->particles()[0].position.x, 0, 1e-4f);  // local: still at the emitter's origin
  EXPECT_NEAR(local->transform().TransformPoint(local->particles()[0].position).x, 5, 1e-4f);
}

TEST_F(ParticleTest, CollisionsGoThroughThePhysicsHookAndNameTheEmitter) {
  GameObject* floor = world.scene().CreateObject("floor");
  ParticleSystem* ps = MakeSystem({0, 1});
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.startSpeed = 0;
  ps->main.gravityModifier = 1;
  ps->main.startSize = 0.2f;
  ps->collision.enabled = true;
  ps->collision.bounce = 0.5f;
  auto& hooks = ParticleCollisionHooks::Instance();
  int queries = 0;
  hooks.query = [&](Vec2 from, Vec2 to, float radius) -> std::optional<ParticleHitResult> {
    ++queries;
    // The query gets half the particle's size: 0.2 / 2 = 0.1.
    EXPECT_NEAR(radius, 0.1f, 1e-5f);
    // The floor is the line y = 0. A particle counts as touching once its lower edge reaches it,
    // so its centre is then at 0.1 or lower.
    if (to.y - radius > 0) return std::nullopt;
    return ParticleHitResult{floor, {to.x, 0}, {0, 1}};
    (void)from;
  };
  std::vector<std::pair<GameObject*, GameObject*>> hits;
  hooks.onHit = [&](GameObject& hit, GameObject& emitter) { hits.emplace_back(&hit, &emitter); };
  ps->Stop(true);
  ps->Emit(3);
  const size_t stepsBefore = hits.size();
  bool bounced = false;
  // Falling 0.9 units takes roughly 0.43 s, well within these 60 steps and the 1 s lifetime.
  // Stopping at the first upward speed keeps a second landing from adding hits to the count
  // checked below.
  for (int i = 0; i < 60 && !bounced; ++i) {
    ps->Simulate(1.0f / 60);
    for (const auto& p : ps->particles()) bounced = bounced || p.velocity.y > 0;
  }
  EXPECT_GT(queries, 0);
  EXPECT_TRUE(bounced);
  ASSERT_GT(hits.size(), stepsBefore);
  EXPECT_EQ(hits.front().first, floor);
  EXPECT_EQ(hits.front().second, &ps->gameObject());
  // Three particles hitting one object in one step are told once.
  EXPECT_EQ(hits.size(), 1u);
  for (const auto& p : ps->particles()) EXPECT_GE(p.position.y, 0.1f - 1e-3f);  // rests on the floor

  // Without the physics hook, colliding particles simply fly on.
  hooks.query = nullptr;
  ps->Simulate(0.1f);
}

TEST_F(ParticleTest, ParticlesDraw) {
  world.screen() = {100, 100};
  Renderer& r = world.AddSystem(Renderer::CreateHeadless(world));
  GameObject* cam = world.scene().CreateObject("cam");
  cam->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
  ParticleSystem* ps = MakeSystem();
  // Two units wide and centred on the camera, the particle covers the middle pixel but leaves the
  // corner as background.
  ps->main.startSize = 2;
  ps->main.startColor = {0, 1, 0, 1};
  ps->Stop(true);
  ps->Emit(1);
  world.RunFrame(1.0 / 60);
  RgbaImage f = r.Capture();
  EXPECT_GT(f.At(50, 50).g, 200);
  EXPECT_LT(f.At(2, 2).g, 10);
}

}  // namespace
}  // namespace engine
