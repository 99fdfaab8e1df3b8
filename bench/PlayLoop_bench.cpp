// A level attempt of the real game, headless: how much simulated time a wall-clock second buys.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "levelcheck/LevelSession.h"

namespace {

void BM_HeadlessAttemptLevel20(benchmark::State& state) {
  levelcheck::LevelSession session(CAPSHOT_SOURCE_DIR "/assets/streaming",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  double simulated = 0;
  for (auto _ : state) {
    // Three bottles, taps spread over a second, then the result.
    auto result = session.Attempt(20, {{0, 0.2}, {1, 0.6}, {2, 1.0}});
    simulated += result.seconds;
  }
  state.counters["simulated_s_per_wall_s"] =
      benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_HeadlessAttemptLevel20)->Unit(benchmark::kMillisecond)->Iterations(20);
