#pragma once

#include "engine/core/Engine.h"

namespace engine {
class Selectable;
}

namespace capshot {

class InGameManager;

// Owns the play area and the panels over it, and starts each level attempt: once boot has finished,
// and again whenever the level manager raises its reset channel. The panels are plain show/hide
// groups; the back key closes the topmost one (store, settings, pause, rate) or else pauses.
class GameController : public engine::Component {
 public:
  engine::GameObject* objUI = nullptr;            // the game interface
  engine::GameObject* objIngameObject = nullptr;  // the play area
  InGameManager* inGameManager = nullptr;
  engine::GameObject* objIngameUI = nullptr;
  engine::GameObject* uiProgressBar = nullptr;
  engine::GameObject* objUISetting = nullptr;
  engine::GameObject* objUIPause = nullptr;
  engine::GameObject* objUISlot = nullptr;
  engine::GameObject* objUIRate = nullptr;
  engine::GameObject* objShop = nullptr;
  engine::GameObject* objBottleShop = nullptr;
  engine::GameObject* objLevelData = nullptr;
  engine::GameObject* objPanel = nullptr;
  engine::GameObject* objGem = nullptr;
  engine::Selectable* btnFree = nullptr;  // the store's free-gems button
  bool isStartLoading = true;

  // Bound to the reset channel.
  void ResetGameEventCallBack();
  void OnShop();
  void HideShop();
  void OnSetting();
  void OnHideSetting();
  // The pause panel stops the level's clock while it is shown.
  void OnPause();
  void OnHidePause();
  void OnShowRate();
  void OnHideRate();
  void OnRateNow();
  void OnSlot();
  void OnHideSlot();
  void OnQuit();
  void OnFreeGem();
  void OnClickButtonSFX();
  // The phone's back key: closes the topmost open panel (store, settings, pause, rate), else pauses.
  void OnBackKey();
  bool IsStarting() const { return startTask_ != 0 && IsTaskRunning(startTask_); }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Task StartOfPlay();
  void Hide(engine::GameObject* panel);
  engine::TaskId startTask_ = 0;
  bool listening_ = false;
};

}  // namespace capshot
