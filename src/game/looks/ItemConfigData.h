#pragma once

#include <vector>

#include "game/looks/ItemData.h"
#include "game/looks/ThemeDataSaving.h"

namespace capshot {

// The catalogue file "itemdata.txt". Entries are matched to the saved ones by position, so a new
// release only ever adds entries at the end of each list.
struct ItemConfigData {
  std::vector<FaceData> faces;
  std::vector<ColorData> colors;
  std::vector<ThemeDataSaving> themes;

  template <class V>
  void Fields(V& v) {
    v("faces", faces);
    v("colors", colors);
    v("themes", themes);
  }
};

}  // namespace capshot
