#pragma once

namespace engine {
class World;
}

namespace capshot {

struct GameInfo;

// The game's one scene: the persistent managers, every template, and the play screen. Until the full
// loading sequence exists, a small gate here raises the start-up flag once the managers are ready.
class GameScene {
 public:
  static void Build(engine::World& world, const GameInfo& info);
};

}  // namespace capshot
