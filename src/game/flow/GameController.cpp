/*
 * Runs the start of play as a coroutine that hides the panels, waits for the boot load, then shows
 * the play objects and starts loading the level data. A reset repeats it.
 */
#include "game/flow/GameController.h"

#include "game/flow/BootState.h"
#include "game/play/InGameManager.h"

namespace capshot {

void GameController::Start() { startTask_ = StartTask(StartOfPlay()); }

void GameController::RestGameEventCallBack() {
  // A reset that arrives during a start is dropped, not queued.
  if (!IsStarting()) startTask_ = StartTask(StartOfPlay());
}

engine::Task GameController::StartOfPlay() {
  isStartLoading = true;
  for (engine::GameObject* panel : {objUI, objIngameObject, objShop, objUISetting, objUIPause, objUIRate})
    if (panel) panel->SetActive(false);
  co_await engine::EndOfFrame();
  co_await engine::Until([] { return BootState::Instance().IsBootLoaded(); });
  if (objUI) objUI->SetActive(true);
  if (objIngameObject) objIngameObject->SetActive(true);
  isStartLoading = false;
  if (inGameManager) inGameManager->OnStartLoadData();
  if (objGem) objGem->SetActive(true);
}

}  // namespace capshot
