#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/PreferencesStore.h"
#include "engine/store/PrivateFile.h"

namespace {

// A fresh folder for one benchmark run, removed afterwards. Lives on the real disk (not tmpfs) when
// /tmp does, so the figures include the sync each committed set pays.
class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/capshot-bench-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return path_ + "/" + name; }
  bool Ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

void BM_PreferencesSetInt(benchmark::State& state) {
  BenchFolder folder;
  engine::PreferencesStore store;
  if (!folder.Ok() || !store.Open(folder.File("prefs.db"))) {
    state.SkipWithError("cannot open the store");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    if (!store.SetInt("levelcurrentkey", ++value)) state.SkipWithError("set failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferencesSetInt);

void BM_PreferencesSetString(benchmark::State& state) {
  BenchFolder folder;
  engine::PreferencesStore store;
  if (!folder.Ok() || !store.Open(folder.File("prefs.db"))) {
    state.SkipWithError("cannot open the store");
    return;
  }
  // About the size of the saved progress record.
  std::string value(static_cast<size_t>(state.range(0)), 'p');
  int n = 0;
  for (auto _ : state) {
    value[0] = static_cast<char>('a' + (++n % 26));
    if (!store.SetString("SAVE_GAME_DATA", value)) state.SkipWithError("set failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PreferencesSetString)->Arg(64)->Arg(4096);

// The read side, for scale: gets are what screens do many of per frame.
void BM_PreferencesGetInt(benchmark::State& state) {
  BenchFolder folder;
  engine::PreferencesStore store;
  if (!folder.Ok() || !store.Open(folder.File("prefs.db")) || !store.SetInt("levelcurrentkey", 7)) {
    state.SkipWithError("cannot open the store");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("levelcurrentkey"));
}
BENCHMARK(BM_PreferencesGetInt);

// An atomic private file write of the same size, to compare against a committed set.
void BM_PrivateFileWrite(benchmark::State& state) {
  BenchFolder folder;
  const std::string path = folder.File("tracking.bin");
  const std::string bytes(static_cast<size_t>(state.range(0)), 't');
  for (auto _ : state) {
    if (!engine::PrivateFile::Write(path, bytes)) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrivateFileWrite)->Arg(4096);

}  // namespace
