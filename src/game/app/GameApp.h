#pragma once

#include <filesystem>
#include <string>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Singleton.h"
#include "game/services/GameInfo.h"

namespace engine {
class World;
}

namespace capshot {

// The folders and settings file one run uses.
struct AppFolders {
  std::string persistentData;   // --data-dir, else SDL's preference path for Tarvock/Capshot
  std::string streamingAssets;  // --assets, else the installed share/capshot/streaming or the source tree's
  std::string art;              // the art folder next to the streaming folder
  std::string settingsFile;     // --config, else the installed one, else assets/config/settings.json
};

// Finds the folders for a command line. False with the reason when a folder cannot be found; a
// missing art folder is only logged (sprites then draw as placeholders).
bool ResolveAppFolders(const engine::CommandLine& commandLine, AppFolders& out, std::string& error);
// The same for a program in programFolder (the shipped assets are looked for from there).
bool ResolveAppFolders(const engine::CommandLine& commandLine, const std::filesystem::path& programFolder,
                       AppFolders& out, std::string& error);

// What the set-up found and loaded, kept for the rest of the run (the boot code reads gameInfo).
class GameApp : public engine::Singleton<GameApp> {
 public:
  AppFolders folders;
  GameInfo gameInfo;
  bool headless = true;
};

// Assembles the app around a world: storage, art, settings, HTTP, physics, audio, graphics and the
// hooks between them and the runner. Throws std::runtime_error (the runner exits non-zero) when the
// settings record is missing or a folder cannot be used.
void InstallGameSystems(engine::World& world, engine::AppContext& context);

// Builds the scene the app starts in.
void BuildScene(engine::World& world, engine::AppContext& context);

// InstallGameSystems, then BuildScene: the set-up main() hands to the runner.
void SetUpGame(engine::World& world, engine::AppContext& context);

}  // namespace capshot
