#include "game/screens/RewardPopups.h"

#include "engine/ui/InputRouter.h"
#include "game/audio/SoundManager.h"
#include "game/menus/UIManager.h"
#include "game/play/GameController.h"
#include "game/play/Roulette.h"
#include "game/play/SpinningWheelAnimation.h"

namespace capshot {

namespace {
// The back key closes the popup on top while it shows; nothing under it hears the press.
template <class Popup>
void TakeBackKey(Popup& popup) {
  auto* input = popup.world().template GetSystem<engine::InputRouter>();
  if (!input) return;
  engine::Ref<Popup> self(&popup);
  input->AddBackKeyTaker(
      [self] {
        if (!self || !self->gameObject().activeInHierarchy()) return false;
        UIManager* manager = UIManager::Instance();
        if (manager && manager->GetCurrentPopup() == self.get()) self->OnCloseButton();
        return true;
      },
      popup.life());
}

}  // namespace

void SpinWheelPopup::Awake() {
  PopupItem::Awake();
  TakeBackKey(*this);
}

bool SpinWheelPopup::Busy() const { return wheel && (wheel->spin || wheel->result || wheel->win); }

void SpinWheelPopup::OnCloseButton() {
  // A spin under way pays before the wheel can go.
  if (Busy()) return;
  SoundManager::PlayClick();
  PopupItem::OnCloseButton();
}

void UnlockSlotPopup::Awake() {
  PopupItem::Awake();
  TakeBackKey(*this);
}

void UnlockSlotPopup::OnCloseButton() {
  SoundManager::PlayClick();
  Roulette* roulette = slot;
  engine::Ref<Roulette> ref(roulette);
  if (UIManager* manager = UIManager::Instance())
    manager->PopPopup(false, [ref] {
      if (ref) ref->OnShowRate();
    });
}

void UnlockSlotPopup::OnStoreButton() {
  UIManager* manager = UIManager::Instance();
  if (!manager || manager->IsMenuInTransition() || manager->GetCurrentPopup() != this) return;
  SoundManager::PlayClick();
  engine::Ref<Roulette> ref(slot);
  // The store opens once the slot has gone: the stack takes no new screen during a transition.
  manager->PopPopup(false, [ref] {
    if (!ref) return;
    ref->OnShowRate();
    if (GameController* controller = ref->gameController) controller->OnShop();
  });
}

}  // namespace capshot
