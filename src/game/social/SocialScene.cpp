/*
 * Sets up the social services of a scene: the SDK's desktop settings come first, then the
 * managers, and Messenger is handed the game info after its component has been added.
 */
#include "game/social/SocialScene.h"

#include "engine/core/Engine.h"
#include "game/services/GameInfo.h"
#include "game/social/FBManager.h"
#include "game/social/FacebookManager.h"
#include "game/social/Messenger.h"
#include "platform/social/SocialSdk.h"

namespace capshot {

void SocialScene::Build(engine::World& world, const GameInfo& info) {
  platform::SocialSdk::ConfigureDesktop({info.socialSigningKey, ""});
  engine::Scene& scene = world.scene();
  scene.CreateObject("FBManager")->AddComponent<FBManager>();
  FacebookManager::Instance();
  scene.CreateObject("Messenger")->AddComponent<Messenger>()->gameInfo = info;
}

}  // namespace capshot
