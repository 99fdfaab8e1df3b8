#pragma once

namespace engine {
class World;
}

namespace capshot {

struct GameInfo;

// The social managers of the scene: the social SDK's desktop settings (its signing key), FBManager,
// FacebookManager and Messenger.
struct SocialScene {
  static void Build(engine::World& world, const GameInfo& info);
};

}  // namespace capshot
