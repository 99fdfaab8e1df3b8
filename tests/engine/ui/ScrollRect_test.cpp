#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

using uitest::UiWorld;

// A 600 x 800 vertical list with 2000 units of content, its top at the view's top.
class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = ui.Element("scroll", nullptr, {600, 800});
    view->gameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.1f});
    view->gameObject().AddComponent<RectMask2D>();
    scroll = view->gameObject().AddComponent<ScrollRect>();
    content = ui.Element("content", &view->gameObject(), {0, 2000});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    scroll->SetContent(content);
    ui.Frame();
  }
  // A fast flick up the screen (content moves up) and release.
  void Flick(float pixels, int frames) {
    const Vec2 c = ui.Screen({0, 0});
    ui.Drag(c, c + Vec2{0, -pixels}, frames);
  }
  UiWorld ui;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentWithTheFinger) {
  const Vec2 c = ui.Screen({0, 0});
  ui.Drag(c, c + Vec2{0, -60}, 6, false);
  // Moves of 10 px at scale 0.5: the first one only decides it is a drag, the other 50 px scroll.
  EXPECT_NEAR(content->anchoredPosition().y, 50 * 2, 1e-3f);
  ui.Release(c + Vec2{0, -60});
  ui.Frame();
}

TEST_F(ScrollTest, InertiaCarriesOnAfterReleaseAndThenStops) {
  Flick(120, 4);
  const float atRelease = content->anchoredPosition().y;
  ASSERT_GT(scroll->velocity().y, 100);
  ui.world.RunFrames(10);
  const float coasting = content->anchoredPosition().y;
  EXPECT_GT(coasting, atRelease + 20);  // it kept moving without the finger
  ui.world.RunSeconds(8);
  EXPECT_EQ(scroll->velocity(), (Vec2{}));  // and came to rest
  const float rest = content->anchoredPosition().y;
  ui.world.RunFrames(30);
  EXPECT_EQ(content->anchoredPosition().y, rest);
  EXPECT_LE(rest, 1200 + 0.5f);  // never past the bottom end (2000 - 800)
}

TEST_F(ScrollTest, ElasticEndsSpringBackAndClampedEndsHold) {
  const Vec2 c = ui.Screen({0, 0});
  ui.Drag(c, c + Vec2{0, 150}, 6, false);  // pull down past the top
  const float stretched = content->anchoredPosition().y;
  EXPECT_LT(stretched, -20);
  EXPECT_GT(stretched, -290);  // less than the finger's 290 units: rubber band
  ui.Release(c + Vec2{0, 150});
  ui.world.RunSeconds(1.5);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  ui.Drag(c, c + Vec2{0, 150}, 6);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  ui.world.RunSeconds(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollTest, NormalisedPositionGoesFromTopToBottom) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 1200, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
  std::vector<Vec2> seen;
  scroll->onValueChanged().AddListener([&](Vec2 v) { seen.push_back(v); });
  scroll->SetVerticalNormalizedPosition(0.25f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].y, 0.25f, 1e-4f);
}

TEST_F(ScrollTest, TouchingACoastingListStopsIt) {
  Flick(120, 4);
  ASSERT_GT(scroll->velocity().y, 0);
  ui.Press(ui.Screen({0, 0}));
  ui.Frame();
  EXPECT_EQ(scroll->velocity(), (Vec2{}));
  ui.Release(ui.Screen({0, 0}));
  ui.Frame();
}

}  // namespace
}  // namespace engine
