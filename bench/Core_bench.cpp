// One headless frame of the engine core with many running tweens and waiting tasks.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Host : public engine::Component {};

// A billion seconds is over thirty years of game time, so no task finishes while frames are timed.
engine::Task WaitLong() { co_await engine::Seconds(1e9); }

void BM_FrameWithTweensAndTasks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  auto* host = world.scene().CreateObject("host")->AddComponent<Host>();
  for (int i = 0; i < count; ++i) {
    // Each pass adds one child with its own tween, while the waiting tasks all gather on the
    // single host.
    engine::GameObject* o = world.scene().CreateObject("t", &host->gameObject());
    world.tweens().MoveY(o->transform(), 1, 1).SetLoops(-1, engine::LoopType::PingPong);
    host->StartTask(WaitLong());
  }
  // One frame runs untimed first, keeping first-frame work out of the figures.
  world.RunFrame(1.0 / 60);
  for (auto _ : state) world.RunFrame(1.0 / 60);
}

}  // namespace

BENCHMARK(BM_FrameWithTweensAndTasks)->Arg(1000);
