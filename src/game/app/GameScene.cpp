#include "game/app/GameScene.h"

#include "engine/core/Engine.h"
#include "game/ads/ISMediation.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSet.h"
#include "game/core/BootState.h"
#include "game/core/TextureDownloadPolicy.h"
#include "game/i18n/Localization.h"
#include "game/looks/CharacterDataController.h"
#include "game/objects/PhysicMaterialManager.h"
#include "game/play/GameLinks.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/PlayScreen.h"
#include "game/screens/ThemeDecor.h"
#include "game/services/DeviceInfo.h"
#include "game/services/GameInfo.h"
#include "game/services/TrackingManager.h"
#include "game/templates/BottleTemplates.h"
#include "game/templates/FaceTemplates.h"
#include "game/templates/LevelObjectTemplates.h"
#include "game/templates/PickupTemplates.h"

namespace capshot {

namespace {

// Raises the start-up flag once the managers every screen needs have finished setting up.
class StartupGate : public engine::Component {
 protected:
  void Update() override {
    if (BootState::Instance().IsBootLoaded()) return;
    CharacterDataController* looks = CharacterDataController::Instance();
    GamePopTopManager* pointer = GamePopTopManager::Instance();
    if (!looks || !looks->loadingComplete || !pointer || !pointer->isReady) return;
    // The texts of the player's language, or a few seconds' grace when its file cannot be read.
    if (Localization::Content().texts.empty() && world().time().unscaledTime < 3) return;
    BootState::Instance().SetBootLoaded();
    if (SoundManager* sound = SoundManager::Instance()) sound->OnPlayBackgroundMusic();
  }
};

template <class T>
T* Manager(engine::Scene& scene, const char* name) {
  return scene.CreateObject(name)->AddComponent<T>();
}

}  // namespace

void GameScene::Build(engine::World& world, const GameInfo& info, FirstScreen first) {
  engine::Scene& scene = world.scene();
  FaceTemplates::Register(world);
  BottleTemplates::Register(world);
  PickupTemplates::Register(world);
  RegisterLevelObjectTemplates(world);

  TrackingManager::Instance()->Initialize(info);
  TextureDownloadPolicy::Instance().trustedBackend = info.BaseUrl();
  DeviceInfo::Instance().Init({});
  SoundSet::Build(scene);
  Manager<GamePopTopManager>(scene, "GamePopTopManager");
  Manager<GameDataManager>(scene, "GameDataManager");
  PhysicMaterialManager::Build(scene);
  Manager<CharacterDataController>(scene, "CharacterDataController");
  Manager<Localization>(scene, "Localization")->Initialize();
  Manager<ISMediation>(scene, "ISMediation")->Initialize(info.mediationAndroidKey);

  GameLinks::Configure(info.bundleId, info.communityURL);
  PlayScreen play = PlayScreen::Build(world);
  HomeScreen::Build(world, play, first == FirstScreen::Home);
  ThemeDecor::Build(scene, play.camera, 12.0f);
  scene.CreateObject("StartupGate")->AddComponent<StartupGate>();
}

}  // namespace capshot
