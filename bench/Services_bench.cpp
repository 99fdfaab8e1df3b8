#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/Storage.h"
#include "game/services/TrackingManager.h"
#include "platform/social/SocialAnalytics.h"

namespace {

// A world with its preferences in a fresh folder, and log lines swallowed so the figures measure the
// tracking work rather than the terminal.
class TrackingBench {
 public:
  TrackingBench() {
    char pattern[] = "/tmp/capshot-bench-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
    previousSink_ = engine::SetLogSink([](const engine::LogLine&) {});
    world_ = std::make_unique<engine::World>();
    engine::Storage& storage = engine::Storage::Instance();
    storage.folders.SetPersistentDataPath(path_);
    storage.folders.EnsurePersistentDataFolder();
    ok_ = !path_.empty() && storage.prefs.Open(storage.folders.PersistentFile("prefs.db"));
  }
  ~TrackingBench() {
    world_.reset();
    engine::SetLogSink(previousSink_);
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  bool Ok() const { return ok_; }

 private:
  std::string path_;
  engine::LogSink previousSink_;
  std::unique_ptr<engine::World> world_;
  bool ok_ = false;
};

// SendEvent on a full queue (500 unsent events, no identity yet, as offline or before the backend
// answered): stamping, dropping the oldest, the send check and the social SDK call.
void BM_SendEventFullQueue(benchmark::State& state) {
  TrackingBench bench;
  if (!bench.Ok()) {
    state.SkipWithError("cannot open the store");
    return;
  }
  if (state.range(0) == 1) platform::SocialAnalytics::Get().Initialize({});
  capshot::TrackingManager& tracking = *capshot::TrackingManager::Instance();
  for (size_t i = 0; i < capshot::TrackingManager::MAX_QUEUE; ++i)
    tracking.SendEvent("level_attempts_" + std::to_string(i));
  const std::string name = "completed_level_12";
  for (auto _ : state) {
    tracking.SendEvent(name, "3");
  }
  if (tracking.Queue().size() != capshot::TrackingManager::MAX_QUEUE)
    state.SkipWithError("queue not bounded");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendEventFullQueue)->Arg(0)->Arg(1)->ArgName("socialReady");

}  // namespace
