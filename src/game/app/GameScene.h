#pragma once

namespace engine {
class World;
}

namespace capshot {

struct GameInfo;

// The game's one scene: the boot object, the persistent managers, every template, the play screen and
// the splash over it. Boot starts the services and raises the start-up flag the screens wait for.
class GameScene {
 public:
  static void Build(engine::World& world, const GameInfo& info);
};

}  // namespace capshot
