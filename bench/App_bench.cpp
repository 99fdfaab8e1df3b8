// One headless frame of the game, set up exactly as the app does it (level 1 on a fresh data folder),
// with every frame drawn and with none drawn, side by side: what a headless run saves by drawing only
// the frame it captures.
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

void BM_GameHeadlessFrame(benchmark::State& state) {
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
  // Past the boot and the first frames, where art is rasterised and fonts are opened.
  world.RunFrames(120);

  for (auto _ : state) world.RunFrame(1.0 / 60);
  state.SetLabel(rendering ? "rendering on" : "rendering off");
}
// A fixed run of ten seconds of game time, so both rows see the same frames.
BENCHMARK(BM_GameHeadlessFrame)->Arg(1)->Arg(0)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
