// Headless attempts of level 20 from the load to the result, in wall-clock time: simulated seconds per
// wall second, with a fixed seed and a fixed tap plan, and whether every attempt ended alike.
#include <benchmark/benchmark.h>

#include <optional>

#include "CallgrindZone.h"
#include "engine/core/World.h"
#include "levelcheck/LevelSession.h"

namespace {

void BM_HeadlessAttemptLevel20LoadToResult(benchmark::State& state) {
  levelcheck::LevelSession session(CAPSHOT_SOURCE_DIR "/assets/streaming",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  session.world().random().Reseed(1);
  // Three bottles, taps spread over a second after the level shows.
  const levelcheck::Schedule taps{{0, 0.2}, {1, 0.6}, {2, 1.0}};
  double simulated = 0;
  std::optional<std::pair<bool, int>> first;
  int differing = 0;
  for (auto _ : state) {
    const double before = session.world().time().unscaledTime;
    levelcheck::AttemptResult result;
    {
      bench::CallgrindZone zone;
      result = session.Attempt(20, taps);
    }
    simulated += session.world().time().unscaledTime - before;
    const std::pair<bool, int> outcome{result.passed, result.stars};
    if (!first) first = outcome;
    if (outcome != *first) ++differing;
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["stars"] = first ? first->second : -1;
  state.counters["attempts_ending_otherwise"] = differing;  // 0: every attempt ended as the first
}

}  // namespace

BENCHMARK(BM_HeadlessAttemptLevel20LoadToResult)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
