// The order the store shows the owned faces and colours in, and the list section they fill.
#include "game/looks/StoreOrder.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/play/TierItemController.h"

namespace {

using namespace capshot;

// StoreOrder returns lists of indexes into the owned items, and these tests check them against
// small hand-made lists. Each face built here gets its position as itemID, so an expected id list
// reads directly as input positions, and prices can be looked up through the same indexes. The
// last test is separate: it feeds tiles to a TierItemController in a bare world, then checks its
// counters, section height and tile positions before and after Clear.
std::vector<FaceData> Faces(std::vector<std::pair<int, int>> pricesAndTypes) {
  std::vector<FaceData> faces;
  for (auto [price, type] : pricesAndTypes) {
    FaceData f;
    f.itemID = static_cast<int>(faces.size());
    f.price = price;
    f.type = type;
    faces.push_back(f);
  }
  return faces;
}

template <class Item>
std::vector<int> Prices(const std::vector<int>& order, const std::vector<Item>& items) {
  std::vector<int> out;
  for (int i : order) out.push_back(items[static_cast<size_t>(i)].price);
  return out;
}

struct FaceCase {
  const char* name;
  std::vector<std::pair<int, int>> faces;  // price, tier
  std::vector<int> shownIds;
};

TEST(StoreOrderTest, FacesCheapestFirstAndTheFirstLegendarySecond) {
  // Equal prices keep their input order: 300, 100, 0, 100 gives ids 2, 1, 3, 0. The legendary move
  // comes after sorting: with prices 0, 100, 200, 300, 400 and id 3 legendary, the sorted 0, 1, 2,
  // 3, 4 becomes 0, 3, 1, 2, 4.
  const std::vector<FaceCase> cases{
      {"by price", {{300, 0}, {100, 0}, {0, 0}, {100, 0}}, {2, 1, 3, 0}},
      {"legendary found fourth moves second",
       {{0, 0}, {100, 0}, {200, 0}, {300, 3}, {400, 0}},
       {0, 3, 1, 2, 4}},
      {"only the first legendary moves", {{0, 0}, {50, 0}, {90, 0}, {100, 3}, {200, 3}}, {0, 3, 1, 2, 4}},
      {"a dear legendary still comes second", {{0, 0}, {500, 3}, {100, 0}}, {0, 1, 2}},
      {"legendary cheapest stays first", {{50, 3}, {0, 0}, {100, 0}}, {1, 0, 2}},
      {"nothing", {}, {}},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FaceData> faces = Faces(c.faces);
    const std::vector<FaceData> before = faces;
    const std::vector<int> order = StoreOrder::Faces(faces);
    std::vector<int> ids;
    for (int i : order) ids.push_back(faces[static_cast<size_t>(i)].itemID);
    EXPECT_EQ(ids, c.shownIds);
    // The owned list itself keeps its order.
    for (size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(faces[i].itemID, before[i].itemID);
  }
  EXPECT_EQ(Prices(StoreOrder::Faces(Faces({{300, 0}, {100, 0}, {0, 0}, {100, 0}})),
                   Faces({{300, 0}, {100, 0}, {0, 0}, {100, 0}})),
            (std::vector<int>{0, 100, 100, 300}));
}

TEST(StoreOrderTest, ColoursKeepTheirOrderButTheFirstLegendaryComesSecond) {
  std::vector<ColorData> colors(6);
  for (size_t i = 0; i < colors.size(); ++i) {
    colors[i].itemID = static_cast<int>(i);
    // Prices fall from 600 to 100, so sorting by price would reverse the list and fail the test.
    colors[i].price = 600 - 100 * static_cast<int>(i);
  }
  colors[4].type = ItemData::kLegendaryType;
  // A second legendary shows that only the first one, index 4, moves up; index 5 stays last.
  colors[5].type = ItemData::kLegendaryType;
  EXPECT_EQ(StoreOrder::Colors(colors), (std::vector<int>{0, 4, 1, 2, 3, 5}));
}

TEST(TierItemControllerTest, SevenTilesMakeThreeRowsOfThree) {
  engine::World world;
  engine::GameObject* section = world.scene().CreateObject("Tier");
  auto* rect = section->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({1000, 0});
  auto* tier = section->AddComponent<TierItemController>();
  tier->rectTf = rect;
  tier->ftContent = section;
  std::vector<engine::Vec2> places;
  for (int i = 0; i < 7; ++i) {
    engine::GameObject* tile = world.scene().CreateObject("Tile");
    auto* rt = tile->AddComponent<engine::RectTransform>();
    tier->AddTile(tile);
    EXPECT_EQ(tile->parent(), section);
    // Read straight after AddTile, so each tile must already be in place then, without waiting for
    // a later layout pass.
    places.push_back(rt->anchoredPosition());
  }
  EXPECT_EQ(tier->line, 3);
  // Seven tiles fill two rows and put one in the third. The value fits a count of free places in
  // the current row: 2 here, and 3 again after Clear.
  EXPECT_EQ(tier->totalChild, 2);
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, 1345);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 1000);
  // Three across, then the next row lower down.
  EXPECT_LT(places[0].x, places[1].x);
  EXPECT_LT(places[1].x, places[2].x);
  EXPECT_FLOAT_EQ(places[3].x, places[0].x);
  // y grows upwards, so each further row subtracts one kRowHeight; tile 6 opens the third row, two
  // heights below tile 0.
  EXPECT_FLOAT_EQ(places[3].y, places[0].y - TierItemController::kRowHeight);
  EXPECT_FLOAT_EQ(places[6].y, places[0].y - 2 * TierItemController::kRowHeight);
  tier->Clear();
  EXPECT_EQ(tier->line, 0);
  EXPECT_EQ(tier->totalChild, 3);
  // An emptied section shrinks to its header's height, not to zero.
  EXPECT_FLOAT_EQ(rect->sizeDelta().y, TierItemController::kHeader);
}

}  // namespace
