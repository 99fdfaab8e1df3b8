// Stepping bodies through the engine's physics against a bare Box2D world holding the same bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "CallgrindZone.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

double MinOfRuns(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Boxes in a grid inside a walled bin, so every pile stays on the ground at every count; after a
// second most of them rest in piles, as in a level. Both sides of each pair build this same layout.
struct StaticBox {
  float x, y, halfWidth, halfHeight;
};

int Columns(int count) { return count > 200 ? 40 : 20; }

std::vector<StaticBox> Bin(int count) {
  const float half = static_cast<float>(Columns(count)) * 1.1f * 0.5f + 1.0f;
  return {{0, 0, half + 1, 0.5f}, {-half - 0.5f, 30, 0.5f, 30}, {half + 0.5f, 30, 0.5f, 30}};
}

void PlaceBodies(int count, const std::function<void(float, float)>& add) {
  const int columns = Columns(count);
  const float left = -static_cast<float>(columns - 1) * 1.1f * 0.5f;
  for (int i = 0; i < count; ++i)
    add(left + static_cast<float>(i % columns) * 1.1f, 1.0f + static_cast<float>(i / columns) * 1.1f);
}

// Steps taken to settle before timing, and the timed steps: the same on both sides of a pair, so
// both simulate the same seconds of the same scene.
constexpr int kSettleSteps = 60;
constexpr int kTimedSteps = 200;

engine::PhysicsWorld2D& BuildWrapperScene(engine::World& world, int count) {
  auto& physics = world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  for (const StaticBox& s : Bin(count)) {
    engine::GameObject* wall = world.scene().CreateObject("wall");
    wall->transform().SetPosition({s.x, s.y});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({s.halfWidth * 2, s.halfHeight * 2});
  }
  PlaceBodies(count, [&](float x, float y) {
    engine::GameObject* o = world.scene().CreateObject("box");
    o->transform().SetPosition({x, y});
    o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::BoxCollider2D>();
  });
  world.RunFrame(0);  // Awake, OnEnable and Start; no step yet
  return physics;
}

void BM_WrapperStep(benchmark::State& state) {
  engine::World world;
  auto& physics = BuildWrapperScene(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < kSettleSteps; ++i) physics.OnFixedStep(0.02f);
  bench::CallgrindZone zone;
  for (auto _ : state) physics.OnFixedStep(0.02f);  // the step as the frame loop runs it
}

// The whole frame around the step: every component's lifecycle calls, tasks, tweens.
void BM_WrapperFrame(benchmark::State& state) {
  engine::World world;
  auto& physics = BuildWrapperScene(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < kSettleSteps; ++i) physics.OnFixedStep(0.02f);
  for (auto _ : state) world.RunFrame(0.02);  // one fixed step a frame
}

void BuildBareScene(b2World& world, int count) {
  for (const StaticBox& s : Bin(count)) {
    b2BodyDef def;
    def.position = {s.x, s.y};
    b2Body* wall = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(s.halfWidth, s.halfHeight);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 0.4f;
    wall->CreateFixture(&fixture);
  }
  PlaceBodies(count, [&](float x, float y) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {x, y};
    def.angularDamping = 0.05f;  // the engine's default angular drag: the same simulation on both sides
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 0.4f;
    body->CreateFixture(&fixture);
  });
}

int AwakeBodies(const b2World& world) {
  int awake = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() ? 1 : 0;
  return awake;
}

void BM_BareBox2DStep(benchmark::State& state) {
  b2World world({0, -9.81f});
  BuildBareScene(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < kSettleSteps; ++i) world.Step(0.02f, 8, 3);
  bench::CallgrindZone zone;
  for (auto _ : state) world.Step(0.02f, 8, 3);
}

// The two above side by side: each iteration steps the engine's world and then the bare one, so a
// busy machine slows both alike and the ratio counter stays fair.
void BM_WrapperOverBareStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  auto& physics = BuildWrapperScene(world, count);
  b2World bare({0, -9.81f});
  BuildBareScene(bare, count);
  for (int i = 0; i < kSettleSteps; ++i) {
    physics.OnFixedStep(0.02f);
    bare.Step(0.02f, 8, 3);
  }
  using Clock = std::chrono::steady_clock;
  double wrapped = 0, plain = 0;
  for (auto _ : state) {
    const Clock::time_point a = Clock::now();
    physics.OnFixedStep(0.02f);
    const Clock::time_point b = Clock::now();
    bare.Step(0.02f, 8, 3);
    const Clock::time_point c = Clock::now();
    wrapped += std::chrono::duration<double>(b - a).count();
    plain += std::chrono::duration<double>(c - b).count();
    state.SetIterationTime(std::chrono::duration<double>(c - a).count());
  }
  state.counters["wrapper_over_bare"] = plain > 0 ? wrapped / plain : 0;
  // Both sides end in the same state: as many bodies still awake.
  state.counters["awake_wrapper"] = static_cast<double>(AwakeBodies(physics.box2d()));
  state.counters["awake_bare"] = static_cast<double>(AwakeBodies(bare));
}

// Fast (continuous) lids flying through a field of star-sized triggers: the step with the trigger sweep
// of every bullet.
void BM_BulletSweep(benchmark::State& state) {
  engine::World world;
  auto& physics = world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  for (int i = 0; i < 30; ++i) {
    engine::GameObject* star = world.scene().CreateObject("star");
    star->transform().SetPosition({-10.0f + (i % 10) * 2.2f, 2.0f + (i / 10) * 2.5f});
    auto* trigger = star->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(0.42f);
    trigger->SetTrigger(true);
  }
  std::vector<engine::Rigidbody2D*> lids;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* lid = world.scene().CreateObject("lid");
    lid->transform().SetPosition({-12.0f, 1.0f + 0.37f * i});
    auto* rb = lid->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetContinuousCollision(true);
    lid->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.3f});
    lids.push_back(rb);
  }
  world.RunFrame(0.02);
  int step = 0;
  for (auto _ : state) {
    // Back and forth across the field, on a slant.
    if (step++ % 12 == 0) {
      const float way = (step / 12) % 2 ? -1.0f : 1.0f;
      for (engine::Rigidbody2D* rb : lids) rb->SetVelocity({73.0f * way, -20.0f * way});
    }
    physics.OnFixedStep(0.02f);
  }
}
}  // namespace

// Both sides of a pair run the same fixed number of steps from the same settled scene, five times over
// for a median and a minimum.
BENCHMARK(BM_WrapperStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kTimedSteps)
    ->Repetitions(5)
    ->ComputeStatistics("min", MinOfRuns);
BENCHMARK(BM_BareBox2DStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kTimedSteps)
    ->Repetitions(5)
    ->ComputeStatistics("min", MinOfRuns);
BENCHMARK(BM_WrapperOverBareStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kTimedSteps)
    ->Repetitions(5)
    ->UseManualTime()
    ->ComputeStatistics("min", MinOfRuns);
BENCHMARK(BM_WrapperFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kTimedSteps)
    ->Repetitions(5)
    ->ComputeStatistics("min", MinOfRuns);
BENCHMARK(BM_BulletSweep)->Arg(1)->Arg(10)->Arg(50);
