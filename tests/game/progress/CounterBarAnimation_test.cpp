#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/GemBarAnimation.h"

namespace capshot {
namespace {

// A counter hops on its anchored position when it is a UI counter, on its local position otherwise;
// every burst refreshes the counter once, and a settled counter stays exactly where it rests.
class CounterBarAnimationTest : public ::testing::TestWithParam<bool> {
 protected:
  CounterBarAnimationTest() {
    engine::GameObject* o = world.scene().CreateObject("Star_Amount");
    if (GetParam()) {
      rect = o->AddComponent<engine::RectTransform>();
      rect->SetAnchoredPosition({40, -60});
    } else {
      o->transform().SetLocalPosition({40, -60, 0});
    }
    bar = o->AddComponent<StarBarAnimation>();
    bar->refreshCounter = [this] { ++refreshes; };
    world.RunFrames(2);
  }
  engine::Vec2 At() const { return rect ? rect->anchoredPosition() : bar->transform().localPosition().xy(); }

  engine::World world;
  engine::RectTransform* rect = nullptr;
  StarBarAnimation* bar = nullptr;
  int refreshes = 0;
};

TEST_P(CounterBarAnimationTest, EachBurstHopsOnceAndRefreshesOnce) {
  EXPECT_EQ(At(), (engine::Vec2{40, -60}));
  for (int burst = 1; burst <= 2; ++burst) {
    bar->jump = true;
    float highest = -60;
    for (int i = 0; i < 60; ++i) {
      world.RunFrames(1);
      highest = std::max(highest, At().y);
    }
    EXPECT_EQ(highest, -60 + CounterBarAnimation::kJumpHeight) << "burst " << burst;
    EXPECT_EQ(At(), (engine::Vec2{40, -60})) << "burst " << burst;
    EXPECT_EQ(refreshes, burst);
    EXPECT_TRUE(bar->isFirstJump);
  }
}

TEST_P(CounterBarAnimationTest, SettledCounterGoesBackToRestAfterBeingMoved) {
  // Something else nudged the counter: the bar walks it back to where it rests.
  if (rect)
    rect->SetAnchoredPosition({40, -50});
  else
    bar->transform().SetLocalPosition({40, -50, 0});
  world.RunFrames(30);
  EXPECT_EQ(At(), (engine::Vec2{40, -60}));
  EXPECT_EQ(refreshes, 0);
}

INSTANTIATE_TEST_SUITE_P(UiAndScene, CounterBarAnimationTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RectTransform" : "Transform"; });

}  // namespace
}  // namespace capshot
