#include "game/app/GameApp.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/files/DataFolders.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/store/Storage.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/InputRouter.h"
#include "game/app/AssetLocation.h"
#include "game/app/GameScene.h"
#include "game/app/WindowIcon.h"
#include "game/core/Logger.h"
#include "game/editor/EditorScreen.h"
#include "game/progress/CurrencySettings.h"
#include "platform/device/DesktopDeviceFacts.h"
#include "platform/device/DeviceFacts.h"

namespace capshot {

namespace {

namespace fs = std::filesystem;

constexpr const char* kGameAppTag = "[App]";
constexpr const char* kOrganisation = "Tarvock";
// Sent with every HTTP request the game makes.
constexpr const char* kUserAgent = "Capshot";
constexpr const char* kApplication = "Capshot";

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// "a/b/" and "a/b" name the same folder; parent_path() of the first is "a/b".
fs::path WithoutTrailingSeparator(fs::path p) {
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// The local folder the streaming assets live in, when they are local (a plain path or a file:// URL).
// Absolute, so a folder given as "streaming" still has the folder around it as its parent.
std::optional<fs::path> LocalStreamingFolder(const std::string& streaming) {
  std::optional<fs::path> local;
  if (!engine::DataFolders::IsUrl(streaming)) {
    local = fs::path(streaming);
  } else if (std::optional<std::string> path = engine::DataFolders::FileUrlToPath(streaming)) {
    local = fs::path(*path);
  } else {
    return std::nullopt;
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(*local, ec);
  return WithoutTrailingSeparator(ec ? *local : absolute);
}

std::string UsableStreamingPath(const std::string& given) {
  // A URL keeps its form: the asset readers fetch through the HTTP client.
  if (engine::DataFolders::IsUrl(given)) return given;
  return WithoutTrailingSeparator(fs::path(given)).string();
}

}  // namespace

bool ResolveAppFolders(const engine::CommandLine& commandLine, AppFolders& out, std::string& error) {
  return ResolveAppFolders(commandLine, ProgramFolder(), out, error);
}

bool ResolveAppFolders(const engine::CommandLine& commandLine, const std::filesystem::path& programFolder,
                       AppFolders& out, std::string& error) {
  AppFolders folders;
  const std::optional<AssetRoot> shipped = FindAssetRoot(programFolder);

  if (!commandLine.dataDir.empty()) {
    folders.persistentData = commandLine.dataDir;
  } else {
    char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!pref) {
      error = std::string("no folder for saved data (") + SDL_GetError() + "); give one with --data-dir DIR";
      return false;
    }
    folders.persistentData = pref;
    SDL_free(pref);
  }

  if (!commandLine.assetsDir.empty()) {
    folders.streamingAssets = UsableStreamingPath(commandLine.assetsDir);
    if (!engine::DataFolders::IsUrl(folders.streamingAssets) && !IsDirectory(folders.streamingAssets)) {
      error = "streaming assets folder not found: " + commandLine.assetsDir;
      return false;
    }
  } else if (shipped) {
    folders.streamingAssets = (shipped->folder / "streaming").string();
  } else {
    error = "no assets found: neither " +
            (programFolder / kInstalledAssetsFromProgram / "streaming").string() +
            " nor assets/streaming beside the program or above it; give one with --assets DIR";
    return false;
  }

  const std::optional<fs::path> local = LocalStreamingFolder(folders.streamingAssets);
  if (local && local->has_parent_path()) {
    folders.art = (local->parent_path() / "art").string();
  } else if (shipped) {
    folders.art = (shipped->folder / "art").string();
  }
  if (folders.art.empty() || !IsDirectory(folders.art))
    Logger::Error("art folder not found" + (folders.art.empty() ? std::string() : ": " + folders.art) +
                      "; pictures draw as placeholders",
                  kGameAppTag);

  if (!commandLine.configFile.empty()) {
    folders.settingsFile = commandLine.configFile;
  } else if (shipped && shipped->installed && commandLine.assetsDir.empty() &&
             IsFile(shipped->folder / "config" / "settings.json")) {
    // An installed program runs on the settings it was installed with, wherever it is started from.
    folders.settingsFile = (shipped->folder / "config" / "settings.json").string();
  } else {
    folders.settingsFile = GameInfo::kDefaultSettingsPath;
    // Started from elsewhere than the project folder: the settings that sit with the assets.
    if (!IsFile(folders.settingsFile) && local && local->has_parent_path()) {
      const fs::path beside = local->parent_path() / "config" / "settings.json";
      if (IsFile(beside)) folders.settingsFile = beside.string();
    }
  }

  out = std::move(folders);
  return true;
}

void InstallGameSystems(engine::World& world, engine::AppContext& context) {
  // The engine's own log lines carry the game's tag.
  engine::SetEngineLogTag(Logger::kDefaultTag);
  // The runners seed the world; a world set up without one (levelcheck, tests) still honours --seed.
  if (context.commandLine.seed) world.random().Reseed(*context.commandLine.seed);
  AppFolders folders;
  std::string error;
  if (!ResolveAppFolders(context.commandLine, folders, error)) {
    Logger::Error(error, kGameAppTag);
    throw std::runtime_error(error);
  }

  engine::Storage& storage = engine::Storage::Instance();
  if (!storage.Open(folders.persistentData, folders.streamingAssets)) {
    error = "cannot open the saved data in " + folders.persistentData;
    Logger::Error(error, kGameAppTag);
    throw std::runtime_error(error);
  }
  engine::ArtLibrary::Instance().SetRoot(folders.art);
  if (context.window) SetWindowIcon(context.window, folders.art);
  // Measured and rasterised art is kept here between runs (keyed by each file's content).
  engine::ArtLibrary::Instance().SetCacheFolder(
      (std::filesystem::path(folders.persistentData) / "cache" / "art").string());

  // The one fatal start-up condition: Load has logged why.
  GameInfoLoadResult settings = GameInfo::Load(folders.settingsFile);
  if (!settings.ok) throw std::runtime_error(GameInfo::kMissingMessage);
  CurrencySettings::SetPrivateKey(settings.info.currencyPrivateKey);

  GameApp& app = GameApp::Instance();
  app.folders = folders;
  app.gameInfo = std::move(settings.info);
  // The desktop's network switch is a setting (a test or runner that installed other facts keeps them).
  if (auto* facts = dynamic_cast<platform::DesktopDeviceFacts*>(&platform::DeviceFacts::Get())) {
    // A headless run keeps to its virtual clock: answers arriving in wall-clock time would change the
    // frame boot ends on, and what the run shows, with the machine's speed.
    const bool offlineRun = context.commandLine.headless && !context.commandLine.online;
    if (offlineRun && app.gameInfo.networkReachable)
      Logger::Important("headless run: offline (--online lets it reach the network)", kGameAppTag);
    facts->SetNetworkReachable(app.gameInfo.networkReachable && !offlineRun);
  }
  app.headless = context.headless;
  Logger::Important("data folder " + folders.persistentData + ", streaming assets " +
                        folders.streamingAssets + ", settings " + folders.settingsFile,
                    kGameAppTag);

  engine::HttpClient::Options http;
  http.userAgent = kUserAgent;
  world.AddSystem(std::make_unique<engine::HttpSystem>(std::move(http)));
  engine::PhysicsWorld2D* physics = &world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  world.AddSystem(
      std::make_unique<engine::AudioSystem>(world, engine::AudioSystemOptions::ForRun(context.headless)));
  if (!context.headless && !context.renderer)
    throw std::runtime_error("the window has no renderer to draw with");
  engine::GraphicsSystems graphics = context.headless
                                         ? engine::InstallHeadlessGraphics(world)
                                         : engine::InstallWindowedGraphics(world, context.renderer);
  engine::Renderer* renderer = &graphics.renderer;
  // Nothing is shown headless: a frame is drawn only when a capture asks for it.
  if (context.headless) renderer->SetRenderingEnabled(false);

  // A press on the world reaches the objects whose colliders lie under it.
  graphics.input.SetWorldPicker([physics](engine::Vec2 point) {
    std::vector<engine::GameObject*> objects;
    for (engine::Collider2D* collider : physics->OverlapPoint(point))
      objects.push_back(&collider->gameObject());
    return objects;
  });

  // Bodies are drawn between their last two steps, so motion is smooth at any frame rate.
  renderer->SetPoseInterpolator(
      [physics](engine::GameObject& object, float alpha) -> std::optional<engine::InterpolatedPose> {
        const std::optional<engine::BodyPose2D> pose = physics->InterpolatedPose(object, alpha);
        if (!pose) return std::nullopt;
        return engine::InterpolatedPose{pose->position, pose->rotation};
      });

  engine::ParticleCollisionHooks& particles = engine::ParticleCollisionHooks::Instance();
  particles.query = [physics](engine::Vec2 from, engine::Vec2 to,
                              float radius) -> std::optional<engine::ParticleHitResult> {
    const std::optional<engine::RaycastHit2D> hit = physics->ParticleHit(from, to, radius);
    if (!hit || !hit->collider) return std::nullopt;
    return engine::ParticleHitResult{&hit->collider->gameObject(), hit->point, hit->normal};
  };
  particles.onHit = [physics](engine::GameObject& hit, engine::GameObject& emitter) {
    physics->QueueParticleCollision(hit, emitter);
  };
  particles.beginQueries = [physics] { physics->BeginParticleQueries(); };
  particles.endQueries = [physics] { physics->EndParticleQueries(); };

  const bool headless = context.headless;
  context.captureImage = [renderer, headless] {
    // A window's frame is gone once presented, and a headless run draws only the frames it keeps:
    // draw it now unless the last frame is on the target.
    if (!headless || !renderer->DrewLatestFrame()) renderer->DrawNow();
    return renderer->Capture();
  };
  context.capture = [grab = context.captureImage](const std::string& path) {
    const engine::RgbaImage image = grab();
    return !image.empty() && image.SavePng(path);
  };
  auto reportedNoCamera = std::make_shared<bool>(false);
  context.worldToScreen = [reportedNoCamera](engine::Vec2 point) {
    if (const engine::Camera* camera = engine::Camera::Main()) return camera->WorldToScreenPoint(point);
    if (!*reportedNoCamera) Logger::Error("no camera to place world points on the screen", kGameAppTag);
    *reportedNoCamera = true;
    return engine::Vec2{-1, -1};  // off the screen: the press reaches nothing
  };
  context.renderDeviceReset = [renderer] { renderer->DropTextures(); };
}

namespace {

// The game a level check plays in: the app's own, headless and offline, on the play area.
void SetUpCheckGame(engine::World& world, engine::AppContext& context) {
  InstallGameSystems(world, context);
  GameScene::Build(world, GameApp::Instance().gameInfo, GameScene::FirstScreen::Play);
}

}  // namespace

void BuildScene(engine::World& world, engine::AppContext& context) {
  const bool edit = context.commandLine.edit;
  const GameApp& app = GameApp::Instance();
  GameScene::Build(world, app.gameInfo, edit ? GameScene::FirstScreen::Play : GameScene::FirstScreen::Home);
  // The level editor is the designers' tool, so only a run started with --edit has it: it opens at
  // once, and the settings' debug switch goes back to it after a try. A player's run never shows it.
  if (!edit) return;
  EditorScreen::Options editor;
  editor.checkSetUp = &SetUpCheckGame;
  editor.settingsFile = app.folders.settingsFile;
  editor.checkFolder = (fs::path(app.folders.persistentData) / "editor-check").string();
  editor.openNow = true;
  EditorScreen::Build(world, std::move(editor));
}

void SetUpGame(engine::World& world, engine::AppContext& context) {
  InstallGameSystems(world, context);
  BuildScene(world, context);
}

}  // namespace capshot
