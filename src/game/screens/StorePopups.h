#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/PopupItem.h"
#include "game/play/BottleStoreManager.h"

namespace capshot {

class UIManager;

// Tells the player a purchase went through: the item's picture under its title. Shown once the item
// and the balance are saved.
class StorePurchasePopup : public PopupItem {
 public:
  engine::Ref<engine::Text> title;
  std::vector<engine::Ref<engine::Image>> faceLayers;  // eyes, pupils, mouth
  engine::Ref<engine::Image> swatch, swatchSecond, thumb;

  MenuType GetMenuType() const override { return MenuType::STORE_PURCHASE_POPUP; }
  void Show(BottleStoreManager::TabPos tab, int itemID);
  BottleStoreManager::TabPos shownTab() const { return tab_; }
  int shownItem() const { return item_; }

 private:
  BottleStoreManager::TabPos tab_ = BottleStoreManager::TabPos::Face;
  int item_ = -1;
};

// Too few gems: the way to the shop tab, or close.
class StoreNotEnoughGemsPopup : public PopupItem {
 public:
  MenuType GetMenuType() const override { return MenuType::STORE_NOT_ENOUGH_GEMS_POPUP; }
  // Authored: opens the shop tab once the popup is closed.
  std::function<void()> onGetGems;
  void OnGetGems();
};

struct StorePopups {
  static void Register(UIManager& manager);
};

}  // namespace capshot
