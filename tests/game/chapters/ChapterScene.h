// The real game scene over a streaming assets folder of its own (a level index of any length), with
// the way from home to the chapter and level screens, for the chapter screens' tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/app/GameApp.h"
#include "game/app/GameScene.h"
#include "game/boot/BootLoaded.h"
#include "game/menus/UIManager.h"
#include "game/play/ChapterObjectController.h"
#include "game/play/LevelItem.h"
#include "game/ui/UiKit.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/ScriptedAdMediation.h"
#include "platform/links/Links.h"
#include "platform/links/ScriptedLinks.h"

namespace capshot::test {

// A copy of the shipped streaming assets whose index holds `levels` levels; the level files past the
// shipped ones repeat them.
// The art is found beside the streaming folder, as in the game's own assets folder.
inline std::string AssetsWithLevels(const std::filesystem::path& root, int levels) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(CAPSHOT_SOURCE_DIR) / "assets/streaming";
  const fs::path folder = root / "streaming";
  fs::create_directories(folder);
  if (!fs::exists(root / "art"))
    fs::create_directory_symlink(fs::path(CAPSHOT_SOURCE_DIR) / "assets/art", root / "art");
  fs::copy(shipped, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  int files = 0;
  while (fs::exists(shipped / ("level" + std::to_string(files + 1) + ".txt"))) ++files;
  for (int n = files + 1; n <= levels; ++n)
    fs::copy_file(shipped / ("level" + std::to_string((n - 1) % files + 1) + ".txt"),
                  folder / ("level" + std::to_string(n) + ".txt"), fs::copy_options::overwrite_existing);
  std::ofstream(folder / "leveldata.txt", std::ios::trunc) << "{\"levels\": " << levels << "}";
  return folder.string();
}

struct ChapterSceneOptions {
  int width = 540;
  int height = 960;
  std::string assets = CAPSHOT_SOURCE_DIR "/assets/streaming";
};

class ChapterScene {
 public:
  ChapterScene(const std::string& dataDir, ChapterSceneOptions options = {}) {
    world_ = std::make_unique<engine::World>();
    world_->screen() = {options.width, options.height};
    engine::AppContext context;
    std::string error;
    engine::CommandLine::Parse({"--headless", "--assets", options.assets, "--config",
                                CAPSHOT_SOURCE_DIR "/assets/config/settings.json", "--data-dir", dataDir},
                               context.commandLine, error);
    context.headless = true;
    InstallGameSystems(*world_, context);
    world_->screen() = {options.width, options.height};
    platform::AdMediation::Install(std::make_unique<platform::ScriptedAdMediation>());
    platform::Links::Install(std::make_unique<platform::ScriptedLinks>());
    GameScene::Build(*world_, GameApp::Instance().gameInfo);
    world_->RunUntil([] { return IsBootLoaded(); }, 10);
    world_->RunUntil([this] { return world_->scene().Find("SplashScreen") == nullptr; }, 10);
    world_->RunFrames(30);
  }

  engine::World& world() { return *world_; }
  engine::GameObject* Find(const std::string& name) {
    for (engine::GameObject* r : world_->scene().Roots())
      if (r->IsAlive() && r->name() == name) return r;
    for (engine::GameObject* r : world_->scene().Roots())
      if (engine::GameObject* o = r->IsAlive() ? r->FindDeep(name) : nullptr) return o;
    return nullptr;
  }
  engine::GameObject* In(const std::string& root, const std::string& name) {
    engine::GameObject* r = Find(root);
    return r ? r->FindDeep(name) : nullptr;
  }
  bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

  void Tap(engine::GameObject* element) {
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(element->activeInHierarchy()) << element->name();
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = element->GetComponent<engine::RectTransform>();
    auto* canvas = element->GetComponentInParent<engine::Canvas>();
    ASSERT_TRUE(rt && canvas);
    const engine::Rect r = ui::CanvasRect(*rt);
    const engine::Vec2 at = canvas->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
    world_->input().PushPointer({engine::RawPointerEvent::Type::Down, 0, at});
    world_->RunFrames(1);
    world_->input().PushPointer({engine::RawPointerEvent::Type::Up, 0, at});
    world_->RunFrames(1);
  }
  void Back() {
    world_->input().PushBack();
    world_->RunFrames(2);
  }
  // Lets the menu stack finish its transitions.
  void Settle(double seconds = 0.5) {
    world_->RunSeconds(seconds);
    UIManager* m = UIManager::Instance();
    world_->RunUntil([m] { return !m || !m->IsMenuInTransition(); }, 5);
  }

  MenuType CurrentMenu() {
    UIManager* m = UIManager::Instance();
    MenuItem* menu = m ? m->GetCurrentMenu() : nullptr;
    return menu ? menu->GetMenuType() : MenuType::MENU_DEFAULT;
  }
  MenuType CurrentPopup() {
    UIManager* m = UIManager::Instance();
    MenuItem* popup = m ? m->GetCurrentPopup() : nullptr;
    return popup ? popup->GetMenuType() : MenuType::MENU_DEFAULT;
  }

  // Home → chapters, through the home screen's button.
  void OpenChapters() {
    Tap(In("HomeButtons", "Chapters"));
    Settle();
  }
  // The chapter screen's cards, in chapter order.
  std::vector<ChapterObjectController*> Cards() {
    engine::GameObject* screen = Find("ChapterScreen");
    return screen ? screen->GetComponentsInChildren<ChapterObjectController>()
                  : std::vector<ChapterObjectController*>{};
  }
  std::vector<LevelItem*> LevelButtons() {
    engine::GameObject* screen = Find("LevelSelect");
    return screen ? screen->GetComponentsInChildren<LevelItem>() : std::vector<LevelItem*>{};
  }
  // Brings a card into the list's view and taps it.
  void TapCard(int chapter) {
    auto cards = Cards();
    ASSERT_LT(chapter, static_cast<int>(cards.size()));
    ScrollTo(&cards[static_cast<size_t>(chapter)]->gameObject());
    Tap(&cards[static_cast<size_t>(chapter)]->gameObject());
    Settle();
  }
  // Scrolls the list holding the element until its middle is in the list's view.
  void ScrollTo(engine::GameObject* element);

 private:
  std::unique_ptr<engine::World> world_;
};

inline void ChapterScene::ScrollTo(engine::GameObject* element) {
  auto* scroll = element ? element->GetComponentInParent<engine::ScrollRect>() : nullptr;
  if (!scroll || !scroll->content()) return;
  engine::Canvas::ForceUpdateCanvases();
  const engine::Rect view = ui::CanvasRect(*scroll->viewport());
  const engine::Rect r = ui::CanvasRect(*element->GetComponent<engine::RectTransform>());
  const float delta = (view.y + view.height / 2) - (r.y + r.height / 2);
  scroll->StopMovement();
  engine::Vec2 p = scroll->content()->anchoredPosition();
  scroll->content()->SetAnchoredPosition({p.x, p.y + delta});
  world_->RunSeconds(1);  // an end pulled past springs back
}

}  // namespace capshot::test
