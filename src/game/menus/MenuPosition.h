#pragma once

namespace capshot {

// The three layers of the menu stack, also the index of their holders on UIManager.
enum class MenuPosition : int {
  BACKGROUND = 0,  // hidden screens, kept inactive so they keep their state
  FOREGROUND = 1,  // menus on screen
  OVERLAY = 2,     // popups on screen
};

}  // namespace capshot
