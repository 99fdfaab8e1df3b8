#pragma once

#include <vector>

#include "game/looks/ItemData.h"

namespace capshot {

// The order the store shows the owned faces and colours in, as positions into the owned lists.
// The lists themselves keep the catalogue's order: the saved record is matched to the catalogue by
// position on every start, so sorting the saved list would hand a face another face's price and tier.
struct StoreOrder {
  // By price, cheapest first (each place is swapped with every later cheaper one, so equal prices
  // may change places, as the shop always did), then the first legendary moved to the second place.
  static std::vector<int> Faces(const std::vector<FaceData>& faces);
  // Catalogue order with the first legendary moved to the second place.
  static std::vector<int> Colors(const std::vector<ColorData>& colors);
  // Moves the first entry whose item is legendary to place 1, the ones between moving one place later.
  template <class Item>
  static void LegendarySecond(std::vector<int>& order, const std::vector<Item>& items) {
    for (size_t idx = 0; idx < order.size(); ++idx) {
      if (items[static_cast<size_t>(order[idx])].type != ItemData::kLegendaryType) continue;
      if (idx > 1) {
        const int legend = order[idx];
        for (size_t i = idx; i > 1; --i) order[i] = order[i - 1];
        order[1] = legend;
      }
      return;
    }
  }
};

}  // namespace capshot
