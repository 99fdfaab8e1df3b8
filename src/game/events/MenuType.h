#pragma once

namespace capshot {

// Screen identifiers. Types up to 100 are menus; above 100, popups.
enum class MenuType : int {
  MENU_DEFAULT = -1,
  LOGO_SCREEN = 0,
  CHAPTER_MENU = 1,
  LEVEL_SELECT_MENU = 2,
  BOTTLE_STORE_MENU = 3,
  SOCIAL_MENU = 4,
  POPUP_DEFAULT = 100,
  LOCKED_CHAPTER_POPUP = 101,
  SPIN_WHEEL_POPUP = 102,
  UNLOCK_SLOT_POPUP = 103,
  STORE_PURCHASE_POPUP = 104,
  STORE_NOT_ENOUGH_GEMS_POPUP = 105,
  SHARE_POPUP = 106,
  DATA_CONFLICT_POPUP = 107,
};

}  // namespace capshot
