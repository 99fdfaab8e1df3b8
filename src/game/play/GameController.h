#pragma once

#include "engine/core/Engine.h"

namespace capshot {

class InGameManager;

// Owns the play area and the panels over it, and starts each level attempt: once boot has finished,
// and again whenever the level manager raises its reset channel.
class GameController : public engine::Component {
 public:
  engine::GameObject* objUI = nullptr;            // the game interface
  engine::GameObject* objIngameObject = nullptr;  // the play area
  InGameManager* inGameManager = nullptr;
  engine::GameObject* objUISetting = nullptr;
  engine::GameObject* objUIPause = nullptr;
  engine::GameObject* objUIRate = nullptr;
  engine::GameObject* objShop = nullptr;
  engine::GameObject* objGem = nullptr;
  bool isStartLoading = true;

  // Bound to the reset channel.
  void ResetGameEventCallBack();
  void HideShop();
  void OnHideSetting();
  // The pause panel stops the level's clock while it is shown.
  void OnPause();
  void OnHidePause();
  void OnHideRate();
  // The phone's back key: closes the topmost open panel (store, settings, pause, rate), else pauses.
  void OnBackKey();
  bool IsStarting() const { return startTask_ != 0 && IsTaskRunning(startTask_); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task StartOfPlay();
  engine::TaskId startTask_ = 0;
};

}  // namespace capshot
