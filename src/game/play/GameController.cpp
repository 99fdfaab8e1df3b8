/*
 * Switches the panels of the play area: shop, settings, pause, rating and the slot screen.
 * StartOfPlay hides them, waits for the boot to finish and hands over to the level manager; Start
 * and the reset callback both launch it. The back key closes the topmost open panel or, with none
 * open, pauses. The pause panel and the world's clock go together: OnPause stops the clock and
 * OnHidePause runs it again.
 */
#include "game/play/GameController.h"

#include "engine/ui/InputRouter.h"
#include "engine/ui/Selectable.h"
#include "game/ads/ISMediation.h"
#include "game/audio/SoundManager.h"
#include "game/boot/BootLoaded.h"
#include "game/play/FreeGems.h"
#include "game/play/GameLinks.h"
#include "game/play/InGameManager.h"
#include "game/progress/Constant.h"
#include "game/services/CrossPromoSpritesheet.h"
#include "game/services/TrackingManager.h"

namespace capshot {

namespace {

// Reads the panel's own flag, so a panel counts as shown even while a parent is inactive.
bool Shown(const engine::GameObject* panel) { return panel && panel->activeSelf(); }

void Show(engine::GameObject* panel, bool on) {
  if (panel) panel->SetActive(on);
}

}  // namespace

void GameController::Start() {
  // Only presses that nothing above the game took (a full-screen ad) reach these listeners.
  if (auto* input = world().GetSystem<engine::InputRouter>(); input && !listening_) {
    input->BackKeyPressed().AddListener(
        [this] {
          // The listener stays registered while the component is disabled, so each press is
          // checked here.
          if (isActiveAndEnabled()) OnBackKey();
        },
        life());
    listening_ = true;
  }
  // One start sequence at a time: two at once would both switch the panels and both call
  // OnStartLoadData.
  if (!IsStarting()) startTask_ = StartTask(StartOfPlay());
}

void GameController::Update() {
  if (ShopShown()) FreeGems::Refresh(btnFree);
}

bool GameController::ShopShown() const {
  // The shop comes in two forms, the panel objShop or a store page opened through openStore, and
  // either one counts.
  if (Shown(objShop)) return true;
  BottleStoreManager* store = BottleStoreManager::Instance();
  return openStore && store && store->gameObject().activeInHierarchy();
}

void GameController::OnDisable() {
  // Leaving the play area with the pause panel up must not leave the game's clock stopped.
  OnHidePause();
}

void GameController::OnDestroy() {
  // The time scale belongs to the world and outlives this object, so it is restored directly,
  // without touching panels during teardown.
  if (Shown(objUIPause)) world().time().timeScale = 1;
}

void GameController::OnBackKey() {
  if (isStartLoading) return;
  if (ShopShown()) {
    HideShop();
  } else if (Shown(objUISetting)) {
    OnHideSetting();
  } else if (Shown(objUIPause)) {
    OnHidePause();
  } else if (Shown(objUIRate)) {
    OnHideRate();
  } else {
    OnPause();  // clicks itself
    // Returns early because OnPause plays its own click; falling through would sound it twice.
    return;
  }
  SoundManager::PlayClick();
}

void GameController::OnShop() {
  if (ShopShown()) return;
  using TabPos = BottleStoreManager::TabPos;
  TabPos tab = TabPos::Store;
  const bool lastUnlock = Constant::lastUnlockItem >= 0;
  // A fresh unlock opens the shop on its own tab: lastUnlockItem 7 with the face flag set gives
  // Face.
  if (lastUnlock) tab = Constant::isLastUnlockIsFace ? TabPos::Face : TabPos::Color;
  // The mark is spent by the store once the page's tiles have shown it as new (it builds them at
  // once, or when it first finishes loading).
  if (openStore) {
    openStore(tab, lastUnlock);
  } else if (lastUnlock) {
    // With no store page to spend the mark, it is cleared here, or each later visit would open on
    // that tab again.
    Constant::lastUnlockItem = -1;
  }
  OnHideSetting();
  Show(objShop, true);
  Show(objBottleShop, true);
  Show(objLevelData, false);
  Show(uiProgressBar, false);
  Show(objIngameUI, false);
  if (btnFree) {
    ISMediation* ads = ISMediation::Instance();
    btnFree->SetInteractable(ads && ads->IsRewardedVideoReady());
  }
}

void GameController::HideShop() {
  // Asked before objShop is hidden, since ShopShown depends on it. The lines below run even when
  // no shop was open, so callers can use this to bring the level's own parts back.
  if (closeStore && ShopShown()) closeStore();
  Show(objShop, false);
  Show(objBottleShop, false);
  Show(objLevelData, true);
  Show(objIngameUI, true);
  Show(uiProgressBar, true);
}

void GameController::OnSetting() {
  HideShop();
  OnHidePause();
  Show(objUISetting, true);
  SoundManager::PlayClick();
}

void GameController::Hide(engine::GameObject* panel) {
  if (!Shown(panel)) return;
  // The promotion is put back while the panel is still active, and only for a panel that was open.
  if (CrossPromoSpritesheet* promo = CrossPromoSpritesheet::Instance()) promo->OnPutMeBack();
  panel->SetActive(false);
}

void GameController::OnHideSetting() { Hide(objUISetting); }

void GameController::OnPause() {
  // Without a panel there is no pause: OnHidePause does nothing unless the panel is shown, so a
  // clock stopped here would stay stopped.
  if (!objUIPause) return;
  objUIPause->SetActive(true);
  world().time().timeScale = 0;
  SoundManager::PlayClick();
}

void GameController::OnHidePause() {
  if (!Shown(objUIPause)) return;
  Hide(objUIPause);
  world().time().timeScale = 1;
}

void GameController::OnShowRate() { Show(objUIRate, true); }
void GameController::OnHideRate() { Show(objUIRate, false); }
void GameController::OnRateNow() { GameLinks::OpenStorePage(); }

void GameController::OnSlot() {
  SoundManager::PlayClick();
  OnHideSetting();
  OnHidePause();
  Show(objPanel, false);
  Show(objGem, false);
  Show(objUISlot, true);
  Show(objIngameUI, false);
}

// Closes just the slot screen; the panel, gem display and game interface hidden by OnSlot stay
// hidden.
void GameController::OnHideSlot() { Show(objUISlot, false); }

void GameController::OnQuit() {
  if (TrackingManager* tracking = TrackingManager::Instance()) tracking->SendEvent("HOME_EXITBUTTON_CLICK");
  world().SendQuit();
}

void GameController::OnFreeGem() { FreeGems::Offer(btnFree, life()); }

void GameController::OnClickButtonSFX() { SoundManager::PlayClick(); }

void GameController::ResetGameEventCallBack() {
  if (!IsStarting()) startTask_ = StartTask(StartOfPlay());
}

engine::Task GameController::StartOfPlay() {
  isStartLoading = true;
  // Comes first so that a restart from the pause panel does not begin with the clock stopped.
  OnHidePause();
  Show(objUI, false);
  Show(objIngameObject, false);
  HideShop();
  for (engine::GameObject* panel : {objUISetting, objUISlot, objUIRate}) Show(panel, false);
  // Ends a frame with the interface off, even when the boot is already loaded.
  co_await engine::EndOfFrame();
  co_await engine::Until([] { return IsBootLoaded(); });
  Show(objUI, true);
  Show(objIngameObject, true);
  isStartLoading = false;
  // Called after the game objects are active and the loading flag is down, so the level loads into
  // a live scene and the back key works again.
  if (inGameManager) inGameManager->OnStartLoadData();
  Show(objGem, true);
}

}  // namespace capshot
