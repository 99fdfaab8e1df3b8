// The real game with its level editor, headless, on a copy of the shipped streaming assets (saves
// write there, never into the source tree).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextBox.h"
#include "game/app/GameApp.h"
#include "game/app/GameScene.h"
#include "game/editor/EditorScreen.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/SaveLevelManager.h"
#include "game/play/InGameManager.h"
#include "support/TempDir.h"

namespace capshot::test {

// Reads in binary so the bytes come back exactly as stored, which the byte-for-byte save
// comparisons rely on. A file that can't be opened gives an empty string, not an error.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Takes the same two steps the EditorGame constructor uses for its own world. It is handed to the
// editor as a plain function pointer, so it can capture nothing and gets its world and context as
// arguments.
inline void SetUpCheckGameForTest(engine::World& world, engine::AppContext& context) {
  InstallGameSystems(world, context);
  GameScene::Build(world, GameApp::Instance().gameInfo, GameScene::FirstScreen::Play);
}

class EditorGame {
 public:
  explicit EditorGame(int width = 540, int height = 960) {
    namespace fs = std::filesystem;
    const fs::path source(CAPSHOT_SOURCE_DIR);
    // A real copy, unlike the links below, because saving rewrites level files and the level index
    // in here. It needs dir to exist already, which the member order guarantees.
    fs::copy(source / "assets" / "streaming", streaming(), fs::copy_options::recursive);
    // The art sits beside the streaming folder, as in the source tree.
    fs::create_directory_symlink(source / "assets" / "art", dir.path() / "art");
    fs::create_directory_symlink(source / "assets" / "sounds", dir.path() / "sounds");
    world = std::make_unique<engine::World>();
    world->screen() = {width, height};
    engine::AppContext context;
    context.headless = true;
    context.commandLine.headless = true;
    context.commandLine.dataDir = dir.File("data");
    context.commandLine.assetsDir = streaming().string();
    context.commandLine.configFile = (source / "assets" / "config" / "settings.json").string();
    context.commandLine.width = width;
    context.commandLine.height = height;
    InstallGameSystems(*world, context);
    GameScene::Build(*world, GameApp::Instance().gameInfo, GameScene::FirstScreen::Play);
    EditorScreen::Options options;
    options.checkSetUp = &SetUpCheckGameForTest;
    options.settingsFile = context.commandLine.configFile;
    options.checkFolder = dir.File("check");
    editor = EditorScreen::Build(*world, std::move(options));
    manager = InGameManager::Instance();
    // A null manager keeps the condition false, so the wait then runs to its limit instead of
    // crashing.
    world->RunUntil([this] { return manager && manager->GameStart() && !manager->IsLoading(); }, 30);
    // Taps reach the editor once the splash has gone.
    world->RunUntil(
        [this] {
          // A splash that is gone from the scene and one that is merely inactive both count as
          // finished.
          engine::GameObject* splash = world->scene().Find("SplashScreen");
          return !splash || !splash->activeInHierarchy();
        },
        10);
  }

  std::filesystem::path streaming() const { return dir.path() / "streaming"; }
  std::filesystem::path LevelPath(int n) const {
    return streaming() / ("level" + std::to_string(n) + ".txt");
  }

  // False means the editor didn't reach editing within the limit, so callers should assert on the
  // result before touching the level.
  bool Open(int level) {
    editor->Open(level);
    return world->RunUntil([this] { return editor->IsEditing(); }, 10);
  }
  void Frames(int n) {
    // Each frame advances a fixed sixtieth of a second, so 20 frames are a third of a second of
    // game time however fast the test runs.
    for (int i = 0; i < n; ++i) world->RunFrame(1.0 / 60);
  }
  // A world point as the screen shows it.
  engine::Vec2 Screen(engine::Vec2 worldPoint) const {
    return engine::Camera::Main()->WorldToScreenPoint(worldPoint);
  }
  void Press(engine::Vec2 screen) {
    world->input().PushPointer({engine::RawPointerEvent::Type::Down, 0, screen});
  }
  void MoveTo(engine::Vec2 screen) {
    world->input().PushPointer({engine::RawPointerEvent::Type::Move, 0, screen});
  }
  void Release(engine::Vec2 screen) {
    world->input().PushPointer({engine::RawPointerEvent::Type::Up, 0, screen});
  }
  // A finger drag in steps, a frame each, from one screen point to another.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
    // The press gets a frame of its own before any move. With the default 8 steps the moves land
    // at 1/8, 2/8 and so on up to 8/8, so the finger is exactly on the target before it lifts. The
    // whole drag takes 1 + 8 + 2 = 11 frames.
    Press(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      MoveTo(engine::Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    Release(to);
    Frames(2);
  }
  // Goes through the name box, so a test exercises the editor's own reading and refusal of names.
  SaveOutcome SaveAs(const std::string& name) {
    editor->nameBox->SetText(name);
    return editor->Save();
  }

  // Declared before world: members are destroyed in reverse order, so the world goes first while
  // dir is still alive. The two raw pointers below own nothing.
  TempDir dir;
  std::unique_ptr<engine::World> world;
  LevelEditor* editor = nullptr;
  InGameManager* manager = nullptr;
};

}  // namespace capshot::test
