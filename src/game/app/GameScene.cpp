/*
 * Assembles the whole game in one scene with a single call. Templates are registered first, then
 * come the boot object, the managers and the screens in a fixed order. Later steps lean on earlier
 * ones: the play screen's result supplies the level manager for the gem listener, an argument for
 * the home screen and the camera for the theme decor. Nothing is returned, so later code has to
 * reach these objects through the world or their own classes.
 */
#include "game/app/GameScene.h"

#include "engine/core/Engine.h"
#include "game/ads/ISMediation.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSet.h"
#include "game/boot/Boot.h"
#include "game/boot/SplashScreen.h"
#include "game/boot/TarvockPopUp.h"
#include "game/core/TextureDownloadPolicy.h"
#include "game/i18n/Localization.h"
#include "game/looks/CharacterDataController.h"
#include "game/objects/PhysicMaterialManager.h"
#include "game/play/GameLinks.h"
#include "game/play/InGameManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/screens/BottleStoreScreen.h"
#include "game/screens/ChapterScreens.h"
#include "game/screens/DataConflictPopup.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/PlayScreen.h"
#include "game/screens/RewardScreens.h"
#include "game/screens/SharePopup.h"
#include "game/screens/SocialScreens.h"
#include "game/screens/ThemeDecor.h"
#include "game/services/CrossPromo.h"
#include "game/services/CrossPromoSpritesheet.h"
#include "game/services/GameInfo.h"
#include "game/social/SocialChannels.h"
#include "game/social/SocialScene.h"
#include "game/templates/BottleTemplates.h"
#include "game/templates/FaceTemplates.h"
#include "game/templates/LevelObjectTemplates.h"
#include "game/templates/PickupTemplates.h"

namespace capshot {

namespace {

// Gives the component an object of its own. The callers below ignore the returned pointer because
// the scene holds the object.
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

  // First, so tracking knows the build before any manager reports an event.
  Boot::Build(world, info);
  // Set ahead of the managers and screens below, so the policy already has the base URL when they
  // are created.
  TextureDownloadPolicy::Instance().trustedBackend = info.BaseUrl();
  SoundSet::Build(scene);
  Manager<GamePopTopManager>(scene, "GamePopTopManager");
  Manager<GameDataManager>(scene, "GameDataManager");
  PhysicMaterialManager::Build(scene);
  Manager<CharacterDataController>(scene, "CharacterDataController");
  // Boot initialises these two in its sequence, once the other managers are there.
  Manager<Localization>(scene, "Localization");
  Manager<ISMediation>(scene, "ISMediation");
  Manager<CrossPromo>(scene, "CrossPromo");
  CrossPromoSpritesheet::Create(world);
  SocialScene::Build(world, info);

  GameLinks::Configure(info.bundleId, info.communityURL);
  RewardScreens::Build(world);
  // Kept in a local because three later steps need it: the gem listener, the home screen and the
  // decor.
  PlayScreen play = PlayScreen::Build(world);
  SharePopup::Build(world, info.shareURL);
  DataConflictPopup::Build(world, info);
  // The social rewards' gem animation is the level manager's, when a level is running.
  auto* socialGems = play.manager->gameObject().AddComponent<IntEventListener>();
  socialGems->Event = &SocialChannels::Instance().GemRewardEvent;
  // The listener holds a weak reference and checks it on every reward. A destroyed manager reads
  // as null and an inactive one is skipped, so a reward that arrives outside the play area starts
  // no animation.
  socialGems->Response.push_back([manager = engine::Ref<InGameManager>(play.manager)](int gem) {
    if (InGameManager* m = manager.get(); m && m->gameObject().activeInHierarchy())
      m->OnShowGetGemAnimation(gem);
  });
  BottleStoreScreen::Register(world);
  // Only this flag depends on the chosen first screen; the home and play screens are both built
  // either way.
  HomeScreen::Build(world, play, first == FirstScreen::Home);
  ChapterScreens::Register(world);
  SocialScreens::Register(world);
  ThemeDecor::Build(scene, play.camera, 12.0f);
  TarvockPopUp::Build(world);
  SplashScreen::Build(world);
}

}  // namespace capshot
