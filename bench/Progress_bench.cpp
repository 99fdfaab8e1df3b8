// Loading the saved progress of 80 levels from the real preferences file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/store/Storage.h"
#include "game/levels/LoadLevelManager.h"
#include "game/progress/CurrencySettings.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"

namespace {

void BM_GameDataLoad80Levels(benchmark::State& state) {
  engine::World world;
  const auto dir = std::filesystem::temp_directory_path() / "capshot-bench-progress";
  std::filesystem::remove_all(dir);
  engine::Storage::Instance().Open(dir.string(), (dir / "no-streaming").string());
  capshot::CurrencySettings::SetPrivateKey("benchbenchbench123");
  auto* loader = capshot::LoadLevelManager::Instance();  // no index: the count of 80 stands
  (void)loader;
  world.scene().CreateObject("pointer")->AddComponent<capshot::GamePopTopManager>();
  auto* progress = world.scene().CreateObject("progress")->AddComponent<capshot::GameDataManager>();
  progress->LoadData();  // first run: writes the record
  for (auto _ : state) progress->LoadData();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_GameDataLoad80Levels);
