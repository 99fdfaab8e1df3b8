#pragma once

namespace capshot {

// Screen identifiers. Types up to 100 are menus; above 100, popups.
enum class MenuType : int {
  MENU_DEFAULT = -1,
  LOGO_SCREEN = 0,
  CHAPTER_MENU = 1,
  LEVEL_SELECT_MENU = 2,
  POPUP_DEFAULT = 100,
  LOCKED_CHAPTER_POPUP = 101,
};

}  // namespace capshot
