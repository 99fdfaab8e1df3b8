#pragma once

#include <string>

#include "engine/core/Math.h"

namespace capshot {

// An HTML colour as the catalogue writes them: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or one of the
// usual colour names ("red", "cyan", ...). False (and `out` untouched) when the text is none of these.
bool TryParseHtmlColor(const std::string& text, engine::Color& out);
// The colour, or white when the text does not parse.
engine::Color HtmlColorOrWhite(const std::string& text);

// One catalogue item (a face or a colour) and the player's ownership of it.
struct ItemData {
  int itemID = 0;       // for a face, the index of its picture in the face lists
  bool unlock = false;  // owned
  int price = 200;      // gems; 0 is free
  bool isUse = false;   // chosen for a bottle, or won
  int type = 0;         // rarity tier (index of the tile's rank colour); 3 is legendary

  static constexpr int kLegendaryType = 3;

  template <class V>
  void Fields(V& v) {
    v("itemID", itemID);
    v("unlock", unlock);
    v("price", price);
    v("isUse", isUse);
    v("type", type);
  }
};

struct FaceData : ItemData {
  template <class V>
  void Fields(V& v) {
    ItemData::Fields(v);
  }
};

struct ColorData : ItemData {
  std::string color = "#ffffff";
  std::string color1;  // second colour of a two-colour gradient; empty for a plain colour

  // The first colour (white when it does not parse).
  engine::Color GetColor() const;
  // The second colour; a plain colour first takes `color` as its second colour.
  engine::Color GetColor1();

  template <class V>
  void Fields(V& v) {
    ItemData::Fields(v);
    v("color", color);
    v("color1", color1);
  }
};

}  // namespace capshot
