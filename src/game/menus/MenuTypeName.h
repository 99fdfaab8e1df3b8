#pragma once

#include <string>

#include "game/events/MenuType.h"

namespace capshot {

// The enumerator's name for the known screen types, the number for the others (log lines).
std::string MenuTypeName(MenuType type);

}  // namespace capshot
