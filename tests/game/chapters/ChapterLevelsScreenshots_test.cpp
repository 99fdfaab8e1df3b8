// A player in each chapter of the shipped levels: the home screen with that chapter's decor, the
// chapter list brought to its card, the chapter's level screen and one of its levels in play, at 9:16
// and 9:19.5, written as PNG files into $CAPSHOT_SHOTS_DIR (or a temporary folder) for a person to
// look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/chapters/ChapterScene.h"
#include "game/play/HomeScreenManager.h"
#include "game/play/InGameManager.h"
#include "game/play/LevelItem.h"
#include "game/progress/GameDataManager.h"
#include "support/ShotAspects.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using Size = capshot::test::ShotAspect;

struct ChapterCase {
  int chapter;  // 0-based
  int level;    // 1-based, in that chapter
};

class ChapterLevelsScreenshots : public ::testing::TestWithParam<std::tuple<Size, ChapterCase>> {
 protected:
  const Size& size() const { return std::get<0>(GetParam()); }
  const ChapterCase& which() const { return std::get<1>(GetParam()); }

  void Shot(const std::string& name) {
    capshot::test::SaveShot(scene->world(), capshot::test::ShotsDir("capshot-chapter-levels-shots") /
                                                (name + "_ch" + std::to_string(which().chapter + 1) + "_" +
                                                 size().name + ".png"));
  }

  test::TempDir dir;
  std::unique_ptr<test::ChapterScene> scene;
};

TEST_P(ChapterLevelsScreenshots, HomeChaptersLevelsAndPlay) {
  const ChapterCase c = which();
  const test::ChapterSceneOptions options{size().width, size().height,
                                          CAPSHOT_SOURCE_DIR "/assets/streaming"};
  {
    // A first run records the progress: every chapter up to this one open, its levels before the one
    // shown passed with a few stars, the pointer on the chapter.
    test::ChapterScene first(dir.File("data"), options);
    GameDataManager& progress = *GameDataManager::Instance();
    ASSERT_GE(progress.TotalChapter(), 4);
    for (int id = 0; id < c.level - 1; ++id) progress.SetPassLevelById(id, 1 + id % 3);
    progress.SetPassLevelById(c.level - 1, 0);
    if (c.chapter > 0) progress.UnlockChapter(c.chapter);
    progress.SetCurrentChapter(c.chapter);
    progress.SaveData();
  }
  scene = std::make_unique<test::ChapterScene>(dir.File("data"), options);
  test::ChapterScene& s = *scene;
  s.Settle(1.0);
  ASSERT_TRUE(s.Shown(s.Find("HomeScreen")));
  // From the second chapter on, home shows two decor bottles of different kinds from those opened.
  if (c.chapter > 0) {
    engine::GameObject* decor = s.Find("HomeObjects");
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->transform().childCount(), 2);
  }
  Shot("home");

  s.OpenChapters();
  auto cards = s.Cards();
  ASSERT_EQ(cards.size(), 4u);
  s.ScrollTo(&cards[static_cast<size_t>(c.chapter)]->gameObject());
  s.Settle(0.6);
  EXPECT_TRUE(GameDataManager::Instance()->GetChapterById(c.chapter).isUnlock);
  Shot("chapters");

  s.TapCard(c.chapter);
  ASSERT_EQ(s.CurrentMenu(), MenuType::LEVEL_SELECT_MENU);
  auto buttons = s.LevelButtons();
  ASSERT_EQ(buttons.size(), 20u);
  LevelItem* chosen = buttons[static_cast<size_t>((c.level - 1) % 20)];
  ASSERT_EQ(chosen->level, c.level);
  ASSERT_TRUE(chosen->IsUnlocked());
  s.ScrollTo(chosen->levelButton.get());
  s.Settle(0.6);
  Shot("levels");

  s.Tap(chosen->levelButton.get());
  ASSERT_TRUE(s.world().RunUntil(
      [] {
        return InGameManager::Instance() && InGameManager::Instance()->GameStart() &&
               !InGameManager::Instance()->IsLoading();
      },
      10));
  EXPECT_EQ(InGameManager::Instance()->CurrentLevel(), c.level);
  s.Settle(0.8);
  EXPECT_TRUE(s.Shown(s.Find("PlayScreen")));
  Shot("play");
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterLevelsScreenshots,
                         ::testing::Combine(::testing::Values(Size{540, 960, "9x16"},
                                                              Size{540, 1170, "9x19.5"}),
                                            ::testing::Values(ChapterCase{0, 12}, ChapterCase{1, 26},
                                                              ChapterCase{2, 47}, ChapterCase{3, 73})),
                         [](const auto& info) {
                           const Size& size = std::get<0>(info.param);
                           return "Chapter" + std::to_string(std::get<1>(info.param).chapter + 1) +
                                  (size.height == 960 ? "Tall16" : "Tall19");
                         });

}  // namespace
