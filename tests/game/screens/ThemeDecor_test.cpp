/*
 * Checks the builders that make one background object per theme under a given parent, drawn by a
 * SpriteRenderer in the world or by an Image in the UI. Both return a ThemeManager whose list
 * index is the theme id, so entry i must carry the art that ThemeArt(i) names.
 */
#include "game/screens/ThemeDecor.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/looks/ThemeManager.h"

namespace capshot {
namespace {

// Returns indices and not a count, so a failure names the themes that are on. It asks each
// object's own flag, so an inactive parent does not change the result.
std::vector<int> Shown(const ThemeManager& m) {
  std::vector<int> shown;
  for (size_t i = 0; i < m._listTheme.size(); ++i)
    if (m._listTheme[i]->activeSelf()) shown.push_back(static_cast<int>(i));
  return shown;
}

TEST(ThemeDecor, OneHiddenDecorationPerThemeFromItsDrawing) {
  engine::World world;
  engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
  engine::GameObject* play = world.scene().CreateObject("play");
  ThemeManager* m = ThemeDecor::Build(world.scene(), play, 16.0f);
  ASSERT_EQ(m->_listTheme.size(), static_cast<size_t>(ThemeDecor::kThemeCount));
  EXPECT_EQ(m->gameObject().parent(), play);
  EXPECT_TRUE(m->isShowingTheme);
  EXPECT_TRUE(Shown(*m).empty());
  for (int i = 0; i < ThemeDecor::kThemeCount; ++i) {
    auto* sprite = m->_listTheme[i]->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite().name(), ThemeDecor::ThemeArt(i));
    EXPECT_TRUE(engine::ArtLibrary::Instance().Exists(ThemeDecor::ThemeArt(i))) << i;
    EXPECT_FLOAT_EQ(sprite->size().y, 16.0f);
    // Only the height of 16 was passed to Build, so the width of 9 shows that the 9:16 shape is
    // kept.
    EXPECT_FLOAT_EQ(sprite->size().x, 9.0f);
    EXPECT_EQ(sprite->sortingOrder(), ThemeDecor::kDefaultSortingOrder);
  }
  // The id is padded to two digits, so 3 becomes theme_03.
  EXPECT_EQ(ThemeDecor::ThemeArt(3), "backgrounds/theme_03");
}

TEST(ThemeDecor, UiDecorationsFillTheirScreen) {
  engine::World world;
  engine::GameObject* canvas = world.scene().CreateObject("canvas");
  canvas->AddComponent<engine::RectTransform>();
  ThemeManager* m = ThemeDecor::BuildUI(world.scene(), canvas);
  ASSERT_EQ(m->_listTheme.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    auto* image = m->_listTheme[i]->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite().name(), ThemeDecor::ThemeArt(i));
    auto* rect = m->_listTheme[i]->GetComponent<engine::RectTransform>();
    // Anchors on opposite corners tie the rectangle to its parent's size.
    EXPECT_EQ(rect->anchorMin(), (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (engine::Vec2{1, 1}));
  }
  // Choosing an id must leave that one index active and the other ten off.
  m->UpdateThemeWithID(4);
  EXPECT_EQ(Shown(*m), std::vector<int>{4});
}

}  // namespace
}  // namespace capshot
