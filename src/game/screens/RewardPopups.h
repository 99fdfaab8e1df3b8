#pragma once

#include "game/menus/PopupItem.h"

namespace capshot {

class Roulette;
class SpinningWheelAnimation;

// The spin wheel on the popup stack. Closing (its close button or the back key) waits for a spin and
// its payout to end.
class SpinWheelPopup : public PopupItem {
 public:
  SpinningWheelAnimation* wheel = nullptr;

  MenuType GetMenuType() const override { return MenuType::SPIN_WHEEL_POPUP; }
  void OnCloseButton() override;
  bool Busy() const;

 protected:
  void Awake() override;
};

// The unlock slot on the popup stack: each opening unlocks one item; closing offers the rating once.
class UnlockSlotPopup : public PopupItem {
 public:
  Roulette* slot = nullptr;

  MenuType GetMenuType() const override { return MenuType::UNLOCK_SLOT_POPUP; }
  void OnCloseButton() override;
  // Closes the slot and opens the store over play on the page of the item it gave.
  void OnStoreButton();

 protected:
  void Awake() override;
};

}  // namespace capshot
