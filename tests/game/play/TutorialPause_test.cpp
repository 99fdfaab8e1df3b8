// The tutorial's hold on a soda bottle that fell off the screen, with real Box2D bottles.
#include "game/play/TutorialPause.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/objects/ForceController.h"
#include "support/BottleScene.h"

namespace {

using namespace capshot;
using capshot::test::BottleScene;

// Follows the pause from start to end: the soda falls past the limit, the hint appears and the
// bottle is held, then a tap on the wine ends the pause and sets the soda off.
TEST(TutorialPause, AFallenSodaWaitsFrozenUntilTheOtherBottleShootsThenGoesOff) {
  BottleScene scene;
  engine::GameObject* soda = scene.AddBottle("soda1", {0, -14});
  engine::GameObject* wine = scene.AddBottle("wine_0", {3, 0});
  scene.Floor(-1, 2);  // under the wine only: the soda falls
  auto* hint = scene.world().scene().CreateObject("TutorialHint");
  hint->SetActive(false);
  auto* tutorial = scene.world().scene().CreateObject("Tutorial")->AddComponent<TutorialPause>();
  tutorial->tutorialPause = hint;
  scene.GoLive();
  scene.report.live = true;

  ASSERT_TRUE(scene.world().RunUntil(
      [soda] { return soda->transform().position().y < TutorialPause::kFallenBelow; }, 5));
  scene.world().RunFrames(3);
  EXPECT_TRUE(hint->activeSelf());
  // Taken three frames after the limit is crossed, so the hold is already in effect when the
  // height is recorded.
  const float heldAt = soda->transform().position().y;
  scene.world().RunSeconds(0.5);
  EXPECT_NEAR(soda->transform().position().y, heldAt, 0.05f);  // held where it fell

  wine->GetComponent<ForceController>()->OnTouchMe();
  ASSERT_TRUE(scene.world().RunUntil([tutorial] { return !tutorial->pause; }, 3));
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(soda->GetComponent<ForceController>()->IsShooted());  // set off as if tapped
  scene.world().RunSeconds(0.5);
  // Asks only that the soda has moved, since the direction of its shot is not what is tested.
  EXPECT_NE(soda->transform().position().y, heldAt);
}

TEST(UnlockTouchArea, ATouchCountsAndTakesTheAreaOutOfTheWay) {
  BottleScene scene;
  auto* area = scene.world().scene().CreateObject("Blocker")->AddComponent<UnlockTouchArea>();
  area->Touch();
  area->Touch();
  EXPECT_EQ(area->touch, 2);
  // Zero width and height leave the area nothing to catch touches with, while the object itself
  // stays in the scene. The second touch above still counts because the test calls Touch directly.
  EXPECT_EQ(area->transform().localScale(), (engine::Vec3{0, 0, 1}));
}

}  // namespace
