// Reading and writing a level file of 40 objects, next to a bare JSON parse and dump of the same text,
// so the cost of the record layer shows as a ratio.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "game/levels/LevelFile.h"
#include "game/levels/PhysicInfos.h"

namespace {

const std::string& SampleText() {
  static const std::string text = [] {
    std::ifstream file(std::string(CAPSHOT_SOURCE_DIR) + "/tests/fixtures/levels/level12.txt",
                       std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }();
  return text;
}

const capshot::Level& SampleLevel() {
  static const capshot::Level level = capshot::ReadLevel(SampleText()).value_or(capshot::Level{});
  return level;
}

// The file as the game writes it (no derived vector members).
const std::string& WrittenText() {
  static const std::string text = capshot::WriteLevel(SampleLevel());
  return text;
}

void BM_JsonParseOnly_Sample(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(SampleText()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SampleText().size()));
}
BENCHMARK(BM_JsonParseOnly_Sample);

void BM_ReadLevel_Sample(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(capshot::ReadLevel(SampleText()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SampleText().size()));
}
BENCHMARK(BM_ReadLevel_Sample);

void BM_JsonParseOnly_Written(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(WrittenText()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * WrittenText().size()));
}
BENCHMARK(BM_JsonParseOnly_Written);

void BM_ReadLevel_Written(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(capshot::ReadLevel(WrittenText()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * WrittenText().size()));
}
BENCHMARK(BM_ReadLevel_Written);

void BM_WriteLevel(benchmark::State& state) {
  const capshot::Level& level = SampleLevel();
  for (auto _ : state) benchmark::DoNotOptimize(capshot::WriteLevel(level));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * WrittenText().size()));
}
BENCHMARK(BM_WriteLevel);

// A tree of the same level dumped by the JSON library (its own float form), for comparison.
void BM_JsonDumpOnly(benchmark::State& state) {
  const nlohmann::json tree = nlohmann::json::parse(WrittenText());
  for (auto _ : state) benchmark::DoNotOptimize(tree.dump());
}
BENCHMARK(BM_JsonDumpOnly);

void BM_ReadDefaultPhysicTable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(capshot::ReadDataPhysic(capshot::kDefaultPhysicText));
}
BENCHMARK(BM_ReadDefaultPhysicTable);

}  // namespace
