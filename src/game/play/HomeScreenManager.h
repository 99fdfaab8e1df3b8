#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace engine {
class SpriteRenderer;
}

namespace capshot {

class StarsAmount;

// The home screen: waits for boot, then shows the canvas, the decor bottles of the current chapter
// over their stand and the star counter. The back key closes the open popup or the settings, or else
// toggles the exit confirmation.
class HomeScreenManager : public engine::SingletonSceneBehavior<HomeScreenManager> {
 public:
  // Decor bottle kind numbers, in chapter order: soda, milk, can, wine, energy drink, spray.
  static constexpr int kDecorKinds = 6;
  // Where on the stand's picture (from its bottom) the bottles stand.
  static constexpr float kStandTop = 0.62f;

  engine::GameObject* settingGroup = nullptr;
  engine::GameObject* _objHome = nullptr;  // the home buttons
  engine::SpriteRenderer* _standObj = nullptr;
  StarsAmount* starsAmount = nullptr;
  std::vector<engine::Template> _listSoda, _listCan, _listWine, _listMilk, _listEnergy, _listSpray;
  engine::GameObject* _transformHomeObject = nullptr;
  engine::GameObject* UICanvas = nullptr;
  engine::GameObject* objExit = nullptr;
  int lastID = -1;

  void OnShowHomeObject();
  void OnClickSettingButton();
  void OnOffExitPopUp();
  void OnExit();
  void OnClickPlayButton();
  void OnClickChapters();
  void OnClickFaceShop();
  void OnClickStore();
  void OnBackKey();
  // Places the decor bottles of chapter `chapter` (0-based), replacing those shown.
  void PlaceDecor(int chapter);
  bool IsStarting() const { return startTask_ != 0 && IsTaskRunning(startTask_); }

 protected:
  void Start() override;

 private:
  engine::Task HomeStart();
  const std::vector<engine::Template>& DecorList(int kind) const;
  engine::GameObject* PlaceBottle(int kind, float x, float y);
  void StandOnStand(engine::GameObject* bottle) const;
  engine::TaskId startTask_ = 0;
  bool booted_ = false;
};

}  // namespace capshot
