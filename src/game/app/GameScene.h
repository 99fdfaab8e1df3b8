#pragma once

namespace engine {
class World;
}

namespace capshot {

struct GameInfo;

// The game's one scene: the persistent managers, every template, the home screen and the play screen. Until
// the full loading sequence exists, a small gate here raises the start-up flag once the managers are ready.
class GameScene {
 public:
  // The game opens on the home screen; tools and tests that play levels open on the play area.
  enum class FirstScreen { Home, Play };
  static void Build(engine::World& world, const GameInfo& info, FirstScreen first = FirstScreen::Home);
};

}  // namespace capshot
