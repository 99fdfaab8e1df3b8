/*
 * Builds the store's display orders as lists of positions, starting from 0, 1, 2 and so on, and
 * leaves the items alone.
 */
#include "game/looks/StoreOrder.h"

#include <numeric>
#include <utility>

namespace capshot {

std::vector<int> StoreOrder::Faces(const std::vector<FaceData>& faces) {
  std::vector<int> order(faces.size());
  std::iota(order.begin(), order.end(), 0);
  auto price = [&faces](int i) { return faces[static_cast<size_t>(i)].price; };
  // Prices 200, 200, 0 give 2, 1, 0: the two equal ones trade places.
  for (size_t p = 0; p < order.size(); ++p)
    for (size_t q = p + 1; q < order.size(); ++q)
      if (price(order[q]) < price(order[p])) std::swap(order[p], order[q]);
  // Must follow the sort, which would move the legendary again.
  LegendarySecond(order, faces);
  return order;
}

std::vector<int> StoreOrder::Colors(const std::vector<ColorData>& colors) {
  std::vector<int> order(colors.size());
  std::iota(order.begin(), order.end(), 0);
  LegendarySecond(order, colors);
  return order;
}

}  // namespace capshot
