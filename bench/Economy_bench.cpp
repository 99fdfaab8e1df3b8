#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/json/RecordText.h"
#include "engine/store/Storage.h"
#include "game/looks/CharacterDataController.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/CurrencySettings.h"

namespace {

using namespace capshot;

std::string ShippedCatalogue() {
  std::ifstream in(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming/itemdata.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A world with a real preferences file in a fresh folder, removed afterwards.
class EconomyWorld {
 public:
  EconomyWorld() {
    char pattern[] = "/tmp/capshot-economy-bench-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
    engine::Storage& storage = engine::Storage::Instance();
    storage.folders.SetPersistentDataPath(path_);
    ok_ = !path_.empty() && storage.prefs.Open(path_ + "/prefs.db");
  }
  ~EconomyWorld() {
    engine::Storage::Instance().prefs.Close();
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  bool Ok() const { return ok_; }

 private:
  engine::World world_;
  std::string path_;
  bool ok_ = false;
};

// Start-up: the catalogue parsed, merged into a save of the same size, and the record written back.
void BM_CatalogueParseMergeWrite(benchmark::State& state) {
  const std::string text = ShippedCatalogue();
  ItemConfigData catalogue;
  engine::json::ParseInto(text, catalogue, "itemdata.txt");
  const std::string saved =
      engine::json::Write(CharacterDataController::Merge(std::nullopt, catalogue), "CharacterData");
  for (auto _ : state) {
    ItemConfigData c;
    engine::json::ParseInto(text, c, "itemdata.txt");
    CharacterData s;
    engine::json::ParseInto(saved, s, "CharacterData");
    CharacterData merged = CharacterDataController::Merge(std::move(s), c);
    std::string out = engine::json::Write(merged, "CharacterData");
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() + saved.size()));
}
BENCHMARK(BM_CatalogueParseMergeWrite);

// A gem picked up in play: one balance change and the save of every kind (three committed sets),
// all inside one frame.
void BM_GemPickupSave(benchmark::State& state) {
  EconomyWorld world;
  if (!world.Ok()) {
    state.SkipWithError("cannot open the store");
    return;
  }
  CurrencySettings::SetPrivateKey("benchbenchbench012");
  CurrencyManager& manager = *CurrencyManager::Instance();
  manager.SetupCurrency();
  for (auto _ : state) {
    manager.SetCurrencyValue(CurrencyEnum::Type::Gems, 1);
    manager.Save();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GemPickupSave)->Unit(benchmark::kMicrosecond);

// A face or colour assigned in the store: the whole looks record written and committed.
void BM_LooksSave(benchmark::State& state) {
  EconomyWorld world;
  if (!world.Ok()) {
    state.SkipWithError("cannot open the store");
    return;
  }
  ItemConfigData catalogue;
  engine::json::ParseInto(ShippedCatalogue(), catalogue, "itemdata.txt");
  auto* controller = engine::World::Current()
                         .scene()
                         .CreateObject("CharacterDataController")
                         ->AddComponent<CharacterDataController>();
  controller->characterData = CharacterDataController::Merge(std::nullopt, catalogue);
  int n = 0;
  for (auto _ : state) {
    ++n;
    controller->SetFaceForBottleID(controller->GetFaces()[static_cast<size_t>(n % 24)], n % 14);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LooksSave)->Unit(benchmark::kMicrosecond);

}  // namespace
