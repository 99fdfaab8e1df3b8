#pragma once

#include "game/menus/MenuItem.h"

namespace capshot {

// The base of every popup: a screen shown over the menus, with a close button.
class PopupItem : public MenuItem {
 public:
  // Bound to the popup's close button.
  virtual void OnCloseButton();

 protected:
  MenuAnimations::Style DefaultAnimationStyle() const override { return MenuAnimations::Style::Popup; }
};

}  // namespace capshot
