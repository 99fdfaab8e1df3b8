// Level 20 of the real game, headless, against Box2D alone: what the engine costs on top of the
// physics in a frame during flight and in a frame at rest. Each pair is measured side by side in
// one benchmark, over the same frames, so the ratio counters compare the same work.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "CallgrindZone.h"
#include "engine/core/World.h"
#include "engine/physics/BodyDefinition.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "levelcheck/LevelSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 180;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// Every bottle tapped at once; the frames timed are the lids' first half second in the air. Box2D's
// own profile gives the time of the step inside each of those frames.
void BM_Level20FlightFrame(benchmark::State& state) {
  levelcheck::LevelSession session(CAPSHOT_SOURCE_DIR "/assets/streaming",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  engine::World& world = session.world();
  auto* physics = world.GetSystem<engine::PhysicsWorld2D>();
  const int frames = 30;
  double frameTotal = 0, stepTotal = 0;
  for (auto _ : state) {
    session.Attempt(20, {{0, 0.0}, {1, 0.0}, {2, 0.0}}, false, 0.1);
    double step = 0;
    const Clock::time_point start = Clock::now();
    {
      bench::CallgrindZone zone;
      for (int i = 0; i < frames; ++i) {
        const auto before = world.time().fixedStepCount;
        world.RunFrame(kFrame);
        if (world.time().fixedStepCount != before) step += physics->box2d().GetProfile().step / 1000.0;
      }
    }
    const double elapsed = Seconds(Clock::now() - start);
    state.SetIterationTime(elapsed);
    frameTotal += elapsed;
    stepTotal += step;
  }
  state.counters["frame_us"] = frameTotal / static_cast<double>(state.iterations() * frames) * 1e6;
  state.counters["box2d_step_us"] = stepTotal / static_cast<double>(state.iterations() * frames) * 1e6;
  state.counters["frame_over_step"] = stepTotal > 0 ? frameTotal / stepTotal : 0;
}

// A bare Box2D world holding copies of every body and fixture of the live world, in the same state.
void CopyBodies(b2World& from, b2World& to) {
  std::vector<b2Body*> bodies;
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
  // Box2D lists the newest body first; create oldest first so the copy lists them alike.
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    b2Body* b = *it;
    const b2BodyDef def = engine::DefinitionOf(*b);
    b2Body* copy = to.CreateBody(&def);
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
      b2FixtureDef fd;
      fd.shape = (*f)->GetShape();
      fd.density = (*f)->GetDensity();
      fd.friction = (*f)->GetFriction();
      fd.restitution = (*f)->GetRestitution();
      fd.isSensor = (*f)->IsSensor();
      fd.filter = (*f)->GetFilterData();
      copy->CreateFixture(&fd);
    }
    b2MassData mass;
    b->GetMassData(&mass);
    copy->SetMassData(&mass);
  }
}

// The level loaded and live with nothing tapped: frames of the real game against a bare world
// holding its bodies, stepped as often as those frames step (a 1/60 s frame holds 0.83 steps of 0.02 s).
void BM_Level20RestFrame(benchmark::State& state) {
  levelcheck::LevelSession session(CAPSHOT_SOURCE_DIR "/assets/streaming",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  engine::World& world = session.world();
  session.Attempt(20, {}, false, 0.5);
  // The level's entrance (its pieces fading and growing in, the first hint) is over before the
  // timed frames start, so every iteration times the same frames at rest however many there are.
  world.RunFrames(kSettleFrames, kFrame);
  auto* physics = world.GetSystem<engine::PhysicsWorld2D>();
  b2World bare(physics->box2d().GetGravity());
  CopyBodies(physics->box2d(), bare);
  const int frames = 60;
  double frameTotal = 0, bareTotal = 0;
  long bodies = 0;
  for (b2Body* b = bare.GetBodyList(); b; b = b->GetNext()) ++bodies;
  for (auto _ : state) {
    const auto stepsBefore = world.time().fixedStepCount;
    const Clock::time_point start = Clock::now();
    {
      bench::CallgrindZone zone;
      for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
    }
    const double elapsed = Seconds(Clock::now() - start);
    const auto steps = world.time().fixedStepCount - stepsBefore;
    const Clock::time_point bareStart = Clock::now();
    {
      bench::CallgrindZone zone;
      for (decltype(world.time().fixedStepCount) i = 0; i < steps; ++i) bare.Step(0.02f, 8, 3);
    }
    const double bareElapsed = Seconds(Clock::now() - bareStart);
    state.SetIterationTime(elapsed);
    frameTotal += elapsed;
    bareTotal += bareElapsed;
  }
  state.counters["bodies"] = static_cast<double>(bodies);
  state.counters["objects_at_end"] = static_cast<double>(world.scene().ObjectCount());
  state.counters["frame_us"] = frameTotal / static_cast<double>(state.iterations() * frames) * 1e6;
  state.counters["bare_per_frame_us"] = bareTotal / static_cast<double>(state.iterations() * frames) * 1e6;
  state.counters["frame_over_bare"] = bareTotal > 0 ? frameTotal / bareTotal : 0;
}

}  // namespace

BENCHMARK(BM_Level20FlightFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_Level20RestFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);
