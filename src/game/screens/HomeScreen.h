#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace capshot {

class HomeScreenManager;
class PopupController;
class SettingManager;
struct PlayScreen;

// The home screen: the title, the decor bottles of the current chapter on their stand, the star and
// gem counters, Play, chapters, store, free gems and settings, the settings panel and the exit
// confirmation. Play hides it and shows the play area, which builds the current level; the play
// area's home buttons come back here.
struct HomeScreen {
  engine::GameObject* root = nullptr;
  engine::GameObject* canvas = nullptr;
  HomeScreenManager* manager = nullptr;
  SettingManager* settings = nullptr;
  engine::GameObject* exit = nullptr;
  PopupController* popup = nullptr;

  // `firstScreen`: whether the game opens here (else on the play area, for tools that play levels).
  static HomeScreen Build(engine::World& world, const PlayScreen& play, bool firstScreen = true);
};

}  // namespace capshot
