#include "game/play/GameController.h"

#include "engine/ui/InputRouter.h"
#include "game/audio/SoundManager.h"
#include "game/boot/BootLoaded.h"
#include "game/play/InGameManager.h"

namespace capshot {

namespace {

bool Shown(const engine::GameObject* panel) { return panel && panel->activeSelf(); }

void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
}

}  // namespace

void GameController::Start() { startTask_ = StartTask(StartOfPlay()); }

void GameController::Update() {
  auto* input = world().GetSystem<engine::InputRouter>();
  if (input && input->BackPressedThisFrame()) OnBackKey();
}

void GameController::OnDestroy() {
  if (Shown(objUIPause)) world().time().timeScale = 1;
}

void GameController::OnBackKey() {
  if (isStartLoading) return;
  if (Shown(objShop)) {
    HideShop();
  } else if (Shown(objUISetting)) {
    OnHideSetting();
  } else if (Shown(objUIPause)) {
    OnHidePause();
  } else if (Shown(objUIRate)) {
    OnHideRate();
  } else {
    OnPause();
  }
  Click();
}

void GameController::HideShop() {
  if (objShop) objShop->SetActive(false);
}

void GameController::OnHideSetting() {
  if (objUISetting) objUISetting->SetActive(false);
}

void GameController::OnPause() {
  if (!objUIPause) return;
  objUIPause->SetActive(true);
  world().time().timeScale = 0;
}

void GameController::OnHidePause() {
  if (!Shown(objUIPause)) return;
  objUIPause->SetActive(false);
  world().time().timeScale = 1;
}

void GameController::OnHideRate() {
  if (objUIRate) objUIRate->SetActive(false);
}

void GameController::ResetGameEventCallBack() {
  if (!IsStarting()) startTask_ = StartTask(StartOfPlay());
}

engine::Task GameController::StartOfPlay() {
  isStartLoading = true;
  OnHidePause();
  for (engine::GameObject* panel : {objUI, objIngameObject, objShop, objUISetting, objUIPause, objUIRate})
    if (panel) panel->SetActive(false);
  co_await engine::EndOfFrame();
  co_await engine::Until([] { return IsBootLoaded(); });
  if (objUI) objUI->SetActive(true);
  if (objIngameObject) objIngameObject->SetActive(true);
  isStartLoading = false;
  if (inGameManager) inGameManager->OnStartLoadData();
  if (objGem) objGem->SetActive(true);
}

}  // namespace capshot
