#pragma once

#include <string>

#include "game/events/MenuType.h"

namespace capshot {

// One entry of the screen registry: the screen of a type is built from the object template registered
// under resourcePath (world().templates()).
struct MenuDef {
  MenuType type = MenuType::MENU_DEFAULT;
  std::string resourcePath;
};

}  // namespace capshot
