// The session's game as the tools make it: the app's own set-up, offline, opened on the play area.
#include "engine/app/AppContext.h"
#include "engine/core/World.h"
#include "game/app/GameApp.h"
#include "game/app/GameScene.h"
#include "levelcheck/LevelSession.h"
#include "platform/device/DesktopDeviceFacts.h"
#include "platform/device/DeviceFacts.h"

namespace levelcheck {

namespace {

void SetUpOfflineGame(engine::World& world, engine::AppContext& context) {
  capshot::InstallGameSystems(world, context);
  // Levels are checked offline: no backend that happens to run on this machine can change how a boot
  // goes or when the first level shows.
  if (auto* facts = dynamic_cast<platform::DesktopDeviceFacts*>(&platform::DeviceFacts::Get()))
    facts->SetNetworkReachable(false);
  capshot::GameScene::Build(world, capshot::GameApp::Instance().gameInfo,
                            capshot::GameScene::FirstScreen::Play);
}

}  // namespace

LevelSession::LevelSession(const std::string& assets, const std::string& settings, Drawing drawing,
                           const std::string& dataDir)
    : LevelSession(assets, settings, drawing, dataDir, GameSetUp(&SetUpOfflineGame)) {}

}  // namespace levelcheck
