// The real game scene, headless, opened on the play screen with the shipped levels; the ad SDK, the
// link opener and the share sheet are the scripted stand-ins. Attempts end through the level
// manager's own callbacks (a pickup reporting, the end being reached), so an end-of-level screen is
// reached in a second of play whatever the level's physics.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/app/GameApp.h"
#include "game/app/GameScene.h"
#include "game/boot/BootLoaded.h"
#include "game/core/Utils.h"
#include "game/play/InGameManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/ScriptedAdMediation.h"
#include "platform/device/DesktopDeviceFacts.h"
#include "platform/device/DeviceFacts.h"
#include "platform/links/Links.h"
#include "platform/links/ScriptedLinks.h"
#include "platform/share/ScriptedShareSheet.h"
#include "platform/share/ShareSheet.h"
#include "platform/social/ScriptedSocialSdk.h"
#include "platform/social/SocialSdk.h"

namespace capshot::test {

struct PlaySceneOptions {
  int width = 540;
  int height = 960;
  // The backend the game talks to (its base address); empty: the device is offline.
  std::string backendBase;
  // Runs before the scene is built, on the installed game info (a test's own settings).
  std::function<void(GameInfo&)> adjust;
};

class PlayScene {
 public:
  explicit PlayScene(const std::string& dataDir, PlaySceneOptions options = {}) {
    world_ = std::make_unique<engine::World>();
    world_->screen() = {options.width, options.height};
    engine::AppContext context;
    std::string error;
    std::vector<std::string> args = {"--headless",
                                     "--assets",
                                     CAPSHOT_SOURCE_DIR "/assets/streaming",
                                     "--config",
                                     CAPSHOT_SOURCE_DIR "/assets/config/settings.json",
                                     "--data-dir",
                                     dataDir};
    if (!options.backendBase.empty()) args.push_back("--online");
    engine::CommandLine::Parse(args, context.commandLine, error);
    context.headless = true;
    InstallGameSystems(*world_, context);
    world_->screen() = {options.width, options.height};
    GameInfo& info = GameApp::Instance().gameInfo;
    if (!options.backendBase.empty()) {
      info.apiURL = Utils::EncodeBase64(options.backendBase);
    } else if (auto* facts = dynamic_cast<platform::DesktopDeviceFacts*>(&platform::DeviceFacts::Get())) {
      // No backend that happens to run on this machine can change what the game does.
      facts->SetNetworkReachable(false);
    }
    if (options.adjust) options.adjust(info);
    ads = &platform::AdMediation::Install(std::make_unique<platform::ScriptedAdMediation>());
    links = &platform::Links::Install(std::make_unique<platform::ScriptedLinks>());
    sheet = &platform::ShareSheet::Install(std::make_unique<platform::ScriptedShareSheet>());
    social = &platform::SocialSdk::Install(std::make_unique<platform::ScriptedSocialSdk>());
    // Its sessions are signed as the desktop stand-in's are, with the development key the backend shares.
    social->script.signingKey = info.socialSigningKey;
    GameScene::Build(*world_, info, GameScene::FirstScreen::Play);
    world_->RunUntil([] { return IsBootLoaded(); }, 10);
    WaitLive();
  }

  engine::World& world() { return *world_; }
  InGameManager* manager() { return InGameManager::Instance(); }

  // Plays `level` afresh under `seed`: its draws are those of (seed, level).
  void Load(int level, uint64_t seed = engine::Random::kDefaultSeed) {
    GamePopTopManager::Instance()->UpdateCurrentLevel(level);
    world_->random().Reseed(seed);
    manager()->OnReloadGame();
    world_->RunUntil([this] { return manager()->IsLoading(); }, 5);
    WaitLive();
  }
  // The stars the level needs come in through the pickups' own report: the level is passed.
  void Pass() {
    for (int i = manager()->Attempt().getStar(); i < manager()->Attempt().passStar(); ++i) {
      manager()->UpdateScoreText(0);
      manager()->CheckEndGame();
    }
  }
  // The attempt ends with no star: failed.
  void Fail() { manager()->OnPassLevel(false); }
  // Runs through the result and the camera's travel until the offer has been chosen.
  bool RunToOffer() {
    return world_->RunUntil([this] { return manager()->Offers().decided(); }, 6);
  }

  bool Tracked(const std::string& name, size_t from = 0) const {
    const auto& queue = TrackingManager::Instance()->Queue();
    for (size_t i = from; i < queue.size(); ++i)
      if (queue[i].eventName == name) return true;
    return false;
  }
  size_t Sent() const { return TrackingManager::Instance()->Queue().size(); }

  platform::ScriptedAdMediation* ads = nullptr;
  platform::ScriptedLinks* links = nullptr;
  platform::ScriptedShareSheet* sheet = nullptr;
  platform::ScriptedSocialSdk* social = nullptr;

 private:
  void WaitLive() {
    world_->RunUntil([this] { return manager() && manager()->GameStart() && !manager()->IsLoading(); }, 20);
  }

  std::unique_ptr<engine::World> world_;
};

}  // namespace capshot::test
