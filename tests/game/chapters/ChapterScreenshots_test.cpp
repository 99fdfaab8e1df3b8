// The chapter screen (open and locked cards), the locked-chapter offer and the level screen at 9:16
// and 9:19.5, written as PNG files into $CAPSHOT_SHOTS_DIR (or a temporary folder) for a person to
// look at. In each shot the buttons of the screen in front lie on the screen and none overlaps
// another, as far as they show through their list's view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "game/chapters/ChapterScene.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "support/ShotAspects.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
namespace fs = std::filesystem;

using Size = capshot::test::ShotAspect;

bool Clip(engine::Rect& r, const engine::Rect& by) {
  const float x0 = std::max(r.x, by.x), y0 = std::max(r.y, by.y);
  const float x1 = std::min(r.x + r.width, by.x + by.width), y1 = std::min(r.y + r.height, by.y + by.height);
  if (x1 - x0 <= 0.5f || y1 - y0 <= 0.5f) return false;
  r = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

class ChapterScreenshots : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    const std::string assets = test::AssetsWithLevels(dir.path() / "assets", 120);
    scene = std::make_unique<test::ChapterScene>(
        dir.File("data"), test::ChapterSceneOptions{GetParam().width, GetParam().height, assets});
    // A player well into the first chapter: its stars open the second; the rest stay locked.
    GameDataManager& progress = *GameDataManager::Instance();
    const int stars[] = {3, 3, 2, 3, 1, 3, 3, 2, 3, 3, 3, 2, 3};
    for (int i = 0; i < static_cast<int>(std::size(stars)); ++i) progress.SetPassLevelById(i, stars[i]);
    progress.SetPassLevelById(13, 0);
    progress.SaveData();
    CurrencyManager::Instance()->SetValue(CurrencyManager::Type::Gems, 2450);
    CurrencyManager::Instance()->Save();
  }

  void Shot(const std::string& name, engine::GameObject* top) {
    SCOPED_TRACE(name);
    test::ChapterScene& s = *scene;
    s.Settle(1.6);
    capshot::test::SaveShot(s.world(), capshot::test::ShotsDir("capshot-chapter-shots") /
                                           (name + "_" + GetParam().name + ".png"));
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->activeInHierarchy());
    auto* canvas = top->GetComponentInParent<engine::Canvas>();
    const engine::Vec2 half = canvas->size() * 0.5f;
    const engine::Rect screen{-half.x, -half.y, half.x * 2, half.y * 2};
    std::vector<std::pair<std::string, engine::Rect>> buttons;
    for (engine::Button* b : top->GetComponentsInChildren<engine::Button>()) {
      engine::Rect r = ui::CanvasRect(*b->gameObject().GetComponent<engine::RectTransform>());
      // A button in a list shows only through the list's view.
      if (auto* mask = b->gameObject().GetComponentInParent<engine::RectMask2D>())
        if (!Clip(r, ui::CanvasRect(*mask->gameObject().GetComponent<engine::RectTransform>()))) continue;
      const std::string who = b->gameObject().name() + " of " + b->transform().parent()->gameObject().name();
      EXPECT_GE(r.x, screen.x - 0.5f) << who;
      EXPECT_LE(r.x + r.width, screen.x + screen.width + 0.5f) << who;
      EXPECT_GE(r.y, screen.y - 0.5f) << who;
      EXPECT_LE(r.y + r.height, screen.y + screen.height + 0.5f) << who;
      for (const auto& [other, o] : buttons) EXPECT_FALSE(ui::Overlaps(r, o)) << who << " over " << other;
      buttons.emplace_back(who, r);
    }
    EXPECT_FALSE(buttons.empty());
  }

  test::TempDir dir;
  std::unique_ptr<test::ChapterScene> scene;
};

TEST_P(ChapterScreenshots, ChaptersLockedOfferAndLevels) {
  test::ChapterScene& s = *scene;
  s.OpenChapters();
  ASSERT_EQ(s.Cards().size(), 6u);
  Shot("chapters", s.Find("ChapterScreen"));
  s.ScrollTo(&s.Cards()[4]->gameObject());
  Shot("chapters_locked", s.Find("ChapterScreen"));

  s.TapCard(3);
  ASSERT_EQ(s.CurrentPopup(), MenuType::LOCKED_CHAPTER_POPUP);
  Shot("chapter_offer", s.Find("LockedChapter"));
  s.Back();
  s.Settle();

  s.TapCard(0);
  ASSERT_EQ(s.CurrentMenu(), MenuType::LEVEL_SELECT_MENU);
  Shot("levels", s.Find("LevelSelect"));
}

INSTANTIATE_TEST_SUITE_P(Aspects, ChapterScreenshots,
                         ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           return std::string(info.param.height == 960 ? "Tall16" : "Tall19");
                         });

}  // namespace
