#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "game/play/BottleStoreManager.h"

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
  // The bottle store lives on the menu stack: the play screen opens it on a tab (spending the slot's
  // last unlock once that tab's tiles have shown it, when asked) and closes it.
  std::function<void(BottleStoreManager::TabPos, bool spendLastUnlock)> openStore;
  std::function<void()> closeStore;
  bool isStartLoading = true;

  // Bound to the reset channel.
  void ResetGameEventCallBack();
  // Opens the store: on the page of the item the unlock slot gave last (once), else on the shop.
  void OnShop();
  void HideShop();
  bool ShopShown() const;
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
