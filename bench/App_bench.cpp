// One headless frame of the demonstration scene, set up exactly as the app does it, with rendering on
// and off side by side. A body is dropped every second so the physics never settles.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/app/AppContext.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/app/GameApp.h"
#include "demo/DemoScene.h"

namespace {

namespace fs = std::filesystem;

// A data folder of the benchmark's own, removed afterwards.
struct ScratchFolder {
  fs::path path = fs::temp_directory_path() / ("capshot-bench-" + std::to_string(::getpid()));
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void BM_DemoSceneHeadlessFrame(benchmark::State& state) {
  const bool rendering = state.range(0) != 0;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ScratchFolder data;
  engine::World world;
  world.screen() = {540, 960};
  engine::AppContext context;
  context.headless = true;
  context.gameArea = {0, 0, 540, 960};
  context.commandLine.headless = true;
  context.commandLine.dataDir = data.path.string();
  context.commandLine.assetsDir = std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming";
  context.commandLine.configFile = std::string(CAPSHOT_SOURCE_DIR) + "/assets/config/settings.json";
  capshot::SetUpGame(world, context);
  world.GetSystem<engine::Renderer>()->SetRenderingEnabled(rendering);
  capshot::DemoScene* demo = world.scene().FindObjectOfType<capshot::DemoScene>();
  // Past the first frames, where art is rasterised and fonts are opened.
  world.RunFrames(30);

  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) demo->DropBody();
    world.RunFrame(1.0 / 60);
  }
  state.counters["bodies"] = static_cast<double>(demo->bodies().size());
  state.SetLabel(rendering ? "rendering on" : "rendering off");
}
// A fixed run of ten seconds of game time, so both rows see the same bodies doing the same things.
BENCHMARK(BM_DemoSceneHeadlessFrame)->Arg(1)->Arg(0)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
