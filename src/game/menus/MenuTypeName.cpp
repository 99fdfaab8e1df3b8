#include "game/menus/MenuTypeName.h"

namespace capshot {

std::string MenuTypeName(MenuType type) {
  switch (type) {
    case MenuType::MENU_DEFAULT:
      return "MENU_DEFAULT";
    case MenuType::LOGO_SCREEN:
      return "LOGO_SCREEN";
    case MenuType::POPUP_DEFAULT:
      return "POPUP_DEFAULT";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace capshot
