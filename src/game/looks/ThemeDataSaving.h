#pragma once

#include <string>

#include "engine/core/Math.h"

namespace capshot {

// One theme of the catalogue and whether the player owns it.
struct ThemeDataSaving {
  int themeID = 0;
  bool unlock = false;
  int price = 100;  // gems
  int type = 0;     // rarity tier
  std::string color = "#ffffff";

  // `color` as a colour (white when it does not parse).
  engine::Color GetColor() const;

  template <class V>
  void Fields(V& v) {
    v("themeID", themeID);
    v("unlock", unlock);
    v("price", price);
    v("type", type);
    v("color", color);
  }
};

}  // namespace capshot
