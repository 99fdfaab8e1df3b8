// The real game scene, headless, opened on the home screen as a player sees it; taps go through the
// input router at the element's place on the screen, so a panel over a button takes the tap.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameApp.h"
#include "game/app/GameScene.h"
#include "game/boot/BootLoaded.h"
#include "game/ui/UiKit.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/ScriptedAdMediation.h"
#include "platform/links/Links.h"
#include "platform/links/ScriptedLinks.h"

namespace capshot::test {

struct ShellOptions {
  int width = 540;
  int height = 960;
  bool scriptedAds = true;  // else the desktop SDK the game makes for itself
  bool waitForHome = true;  // else the scene is handed over on its first frame, the splash up
  std::string assets = CAPSHOT_SOURCE_DIR "/assets/streaming";
  // Runs once the stand-ins are installed, just before the game scene is built on `info`.
  std::function<void(GameInfo& info)> beforeBuild = {};
};

class ShellScene {
 public:
  ShellScene(const std::string& dataDir, ShellOptions options = {}) {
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
    if (options.scriptedAds)
      ads = &platform::AdMediation::Install(std::make_unique<platform::ScriptedAdMediation>());
    links = &platform::Links::Install(std::make_unique<platform::ScriptedLinks>());
    GameInfo& info = GameApp::Instance().gameInfo;
    if (options.beforeBuild) options.beforeBuild(info);
    GameScene::Build(*world_, info);
    if (!options.waitForHome) return;
    world_->RunUntil([] { return IsBootLoaded(); }, 10);
    // The splash fades out over the home screen after boot and takes touches until it is gone.
    world_->RunUntil([this] { return world_->scene().Find("SplashScreen") == nullptr; }, 10);
    world_->RunFrames(30);  // the home screen's start and its panels' transitions
  }

  engine::World& world() { return *world_; }
  // Any object by name, shown or not: a top-level one first.
  engine::GameObject* Find(const std::string& name) {
    const std::vector<engine::GameObject*> roots = world_->scene().Roots();
    for (engine::GameObject* r : roots)
      if (r->IsAlive() && r->name() == name) return r;
    for (engine::GameObject* r : roots)
      if (engine::GameObject* o = r->IsAlive() ? r->FindDeep(name) : nullptr) return o;
    return nullptr;
  }
  // A descendant of `root` by name (several screens have a "Close" or an "Ok").
  engine::GameObject* In(const std::string& root, const std::string& name) {
    engine::GameObject* r = Find(root);
    return r ? r->FindDeep(name) : nullptr;
  }
  bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

  // A finger down and up on the middle of the element, as the screen shows it now.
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
  void Settle(double seconds = 0.5) { world_->RunSeconds(seconds); }

  platform::ScriptedAdMediation* ads = nullptr;
  platform::ScriptedLinks* links = nullptr;

 private:
  std::unique_ptr<engine::World> world_;
};

}  // namespace capshot::test
