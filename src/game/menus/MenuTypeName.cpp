/*
 * Gives screen types a readable name for the log through a hand-written switch, so a renamed or
 * added type needs its line here too.
 */
#include "game/menus/MenuTypeName.h"

namespace capshot {

std::string MenuTypeName(MenuType type) {
  switch (type) {
    case MenuType::MENU_DEFAULT:
      return "MENU_DEFAULT";
    case MenuType::LOGO_SCREEN:
      return "LOGO_SCREEN";
    case MenuType::CHAPTER_MENU:
      return "CHAPTER_MENU";
    case MenuType::LEVEL_SELECT_MENU:
      return "LEVEL_SELECT_MENU";
    case MenuType::POPUP_DEFAULT:
      return "POPUP_DEFAULT";
    case MenuType::BOTTLE_STORE_MENU:
      return "BOTTLE_STORE_MENU";
    case MenuType::SOCIAL_MENU:
      return "SOCIAL_MENU";
    case MenuType::STORE_PURCHASE_POPUP:
      return "STORE_PURCHASE_POPUP";
    case MenuType::STORE_NOT_ENOUGH_GEMS_POPUP:
      return "STORE_NOT_ENOUGH_GEMS_POPUP";
    case MenuType::SPIN_WHEEL_POPUP:
      return "SPIN_WHEEL_POPUP";
    case MenuType::UNLOCK_SLOT_POPUP:
      return "UNLOCK_SLOT_POPUP";
    case MenuType::LOCKED_CHAPTER_POPUP:
      return "LOCKED_CHAPTER_POPUP";
    case MenuType::SHARE_POPUP:
      return "SHARE_POPUP";
    case MenuType::DATA_CONFLICT_POPUP:
      return "DATA_CONFLICT_POPUP";
  }
  // Reached by a value that has no case above, including one cast from a plain number: 99 without
  // a case gives "99". The caller gets some text either way.
  return std::to_string(static_cast<int>(type));
}

}  // namespace capshot
