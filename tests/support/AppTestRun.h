#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "demo/DemoScene.h"
#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/World.h"
#include "game/app/GameApp.h"
#include "support/TempDir.h"

namespace capshot::test {

// The app around the demonstration scene (the game's own scene is built by SetUpGame).
inline void SetUpDemo(engine::World& world, engine::AppContext& context) {
  InstallGameSystems(world, context);
  DemoScene::Build(world);
}

inline std::string SourcePath(const std::string& relative) {
  return std::string(CAPSHOT_SOURCE_DIR) + "/" + relative;
}

// A headless command line on the shipped assets and settings, saving into a temp folder.
inline engine::CommandLine HeadlessCommandLine(const TempDir& dir) {
  engine::CommandLine cl;
  cl.headless = true;
  cl.dataDir = dir.File("data");
  cl.assetsDir = SourcePath("assets/streaming");
  cl.configFile = SourcePath("assets/config/settings.json");
  return cl;
}

inline std::string WriteText(const TempDir& dir, const std::string& name, const std::string& text) {
  std::string path = dir.File(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// One headless run of the app on a world the test keeps: the world (and what the set-up handed
// back) can be inspected after the runner has finished.
struct AppRun {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::AppContext context;
  int exitCode = -1;
  int frames = 0;

  int Run(const engine::CommandLine& commandLine, const engine::AppSetup& setup = SetUpDemo) {
    engine::HeadlessRunner runner(commandLine);
    exitCode = runner.Run(*world, [this, &setup](engine::World& w, engine::AppContext& ctx) {
      setup(w, ctx);
      context = ctx;
    });
    frames = runner.framesRun();
    return exitCode;
  }
};

}  // namespace capshot::test
