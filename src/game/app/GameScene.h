#pragma once

namespace engine {
class World;
}

namespace capshot {

struct GameInfo;

// The game's one scene: the boot object, the persistent managers, every template, the home screen, the
// play screen and the splash over them. Boot starts the services and raises the start-up flag the
// screens wait for.
class GameScene {
 public:
  // The game opens on the home screen; tools and tests that play levels open on the play area.
  enum class FirstScreen { Home, Play };
  static void Build(engine::World& world, const GameInfo& info, FirstScreen first = FirstScreen::Home);
};

}  // namespace capshot
