// A level attempt of the real game, headless: how much simulated time a wall-clock second buys.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "levelcheck/LevelSession.h"

namespace {

void BM_HeadlessAttemptLevel20(benchmark::State& state) {
  levelcheck::LevelSession session(CAPSHOT_SOURCE_DIR "/assets/streaming",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  double simulated = 0;
  double passed = 0;
  for (auto _ : state) {
    // Three bottles, taps spread over a second, then the result.
    auto result = session.Attempt(20, {{0, 0.2}, {1, 0.6}, {2, 1.0}});
    simulated += result.seconds;
    passed += result.passed ? 1 : 0;
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  // Identical taps on a freshly loaded level: every attempt ends alike, so this reads 1 or 0.
  state.counters["passed_share"] = passed / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_HeadlessAttemptLevel20)->Unit(benchmark::kMillisecond)->Iterations(20);

#include "game/levels/LoadLevelManager.h"
#include "game/play/InGameManager.h"

namespace {

// Building a level from its record once it is loaded: clearing the last attempt and creating every
// object (the load's own waits left out; the memory of the cleared objects goes in the untimed frame).
void BM_BuildLevel20(benchmark::State& state) {
  levelcheck::LevelSession session(CAPSHOT_SOURCE_DIR "/assets/streaming",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  session.Attempt(20, {}, false, 0.1);  // level 20 loaded and live
  capshot::InGameManager* manager = capshot::InGameManager::Instance();
  for (auto _ : state) {
    manager->ClearPreviousAttempt();
    manager->InitLevelData();
    state.PauseTiming();
    session.world().RunFrame(1.0 / 60);  // releases what was cleared
    state.ResumeTiming();
  }
}

// One frame of a live level (three bottles, pickups, a teleport) against the bare physics step.
void BM_LiveFrameLevel20(benchmark::State& state) {
  levelcheck::LevelSession session(CAPSHOT_SOURCE_DIR "/assets/streaming",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  session.Attempt(20, {}, false, 0.1);
  for (auto _ : state) session.world().RunFrame(1.0 / 60);
}

}  // namespace

BENCHMARK(BM_BuildLevel20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveFrameLevel20)->Unit(benchmark::kMicrosecond);
