/*
 * Drives the theme switcher in a bare engine::World, on decorations made by ThemeDecor::Build.
 * Asking for an id leaves at most one entry of _listTheme active, and the tests compare the active
 * objects with shownTheme(), which is -1 when none is shown.
 */
#include "game/looks/ThemeManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/looks/CharacterDataController.h"
#include "game/screens/ThemeDecor.h"

namespace capshot {
namespace {

// Collects every active index, not just the first, so a decoration left on after a switch shows up
// as an extra entry. Entries whose object is gone are skipped.
std::vector<int> Shown(const ThemeManager& m) {
  std::vector<int> shown;
  for (size_t i = 0; i < m._listTheme.size(); ++i)
    if (m._listTheme[i] && m._listTheme[i]->activeSelf()) shown.push_back(static_cast<int>(i));
  return shown;
}

TEST(ThemeManager, ShowsOneDecorationAndFallsBackToTheFirst) {
  engine::World world;
  ThemeManager* m = ThemeDecor::Build(world.scene(), nullptr, 19.2f);
  ASSERT_EQ(m->_listTheme.size(), 11u);
  EXPECT_TRUE(Shown(*m).empty());
  // With 11 decorations the valid ids are 0 to 10, so 11 is the first one past the end. The cases
  // share one manager, so each switch must also hide the theme before it.
  const std::pair<int, int> cases[] = {{5, 5}, {0, 0}, {10, 10}, {20, 0}, {11, 0}, {-3, 0}};
  for (const auto& [asked, shown] : cases) {
    m->UpdateThemeWithID(asked);
    EXPECT_EQ(Shown(*m), std::vector<int>{shown}) << asked;
    EXPECT_EQ(m->shownTheme(), shown);
  }
}

TEST(ThemeManager, ASceneWithoutThemesShowsNone) {
  engine::World world;
  ThemeManager* m = ThemeDecor::Build(world.scene(), nullptr, 19.2f, /*isShowingTheme=*/false);
  // An id out of range would normally show the first theme; with themes off, even that fallback
  // must show nothing.
  m->UpdateThemeWithID(20);
  EXPECT_TRUE(Shown(*m).empty());
  m->UpdateThemeWithID(3);
  EXPECT_TRUE(Shown(*m).empty());
  EXPECT_EQ(m->shownTheme(), -1);

  // Switching themes off hides what was shown.
  m->isShowingTheme = true;
  m->UpdateThemeWithID(3);
  m->isShowingTheme = false;
  m->LoadSavingTheme();
  EXPECT_TRUE(Shown(*m).empty());
}

TEST(ThemeManager, EmptyListAndDestroyedDecorationsAreHarmless) {
  {
    engine::World world;
    auto* m = world.scene().CreateObject("themes")->AddComponent<ThemeManager>();
    m->UpdateThemeWithID(0);
    EXPECT_EQ(m->shownTheme(), -1);
  }
  engine::World world;
  ThemeManager* built = ThemeDecor::Build(world.scene(), nullptr, 10);
  ASSERT_EQ(ThemeManager::Instance(), built);
  // The list keeps its slot for the destroyed object, so id 2 is still in range: it shows nothing
  // instead of falling back to theme 0.
  world.scene().Destroy(built->_listTheme[2].get());
  built->UpdateThemeWithID(2);
  EXPECT_EQ(built->shownTheme(), -1);
  EXPECT_EQ(Shown(*built), std::vector<int>{});
  built->UpdateThemeWithID(3);
  EXPECT_EQ(built->shownTheme(), 3);
}

TEST(ThemeManager, LoadSavingThemeShowsTheChosenTheme) {
  engine::World world;
  ThemeManager* m = ThemeDecor::Build(world.scene(), nullptr, 19.2f);
  m->LoadSavingTheme();  // no catalogue yet: the first theme
  EXPECT_EQ(Shown(*m), std::vector<int>{0});

  auto* data = world.scene().CreateObject("CharacterDataController")->AddComponent<CharacterDataController>();
  data->characterData = CharacterData{};
  data->SetCurrentThemeID(7);
  // The same manager showed theme 0 above, so the saved choice is read again on this call.
  m->LoadSavingTheme();
  EXPECT_EQ(Shown(*m), std::vector<int>{7});
}

}  // namespace
}  // namespace capshot
