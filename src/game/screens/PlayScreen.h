#pragma once

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace capshot {

class GameController;
class InGameManager;

// The play area and the interface over it: the level camera and background, the three containers,
// the level manager with every template it builds from, the caption, the star and gem counters, the
// home and replay buttons, the tutorials and hints, the result panel, the retry popup and the loading
// indicator, and the controller that starts each attempt.
struct PlayScreen {
  engine::GameObject* root = nullptr;
  InGameManager* manager = nullptr;
  GameController* controller = nullptr;
  engine::GameObject* camera = nullptr;  // at the top of the scene, shared with the home screen
  engine::Button* home = nullptr;        // the top bar's home button
  engine::Button* pauseHome = nullptr;   // the pause panel's

  static PlayScreen Build(engine::World& world);
};

}  // namespace capshot
