/*
 * Follows bottle lids from launch to what they meet: stars, gems, other bottles, a resting place
 * or the edge of the level. A test adds bottles and pickups to a BottleScene, calls GoLive, and
 * launches with OnTouchMe; a few frames later the lid is free and may collect things. Results are
 * read from scene.report, which gathers the scores, end checks, shots and moving reports sent to
 * the level. Some tests fly the lid for real, while others pass its collider straight to
 * HandleTriggerEnter to control the exact moment of a touch.
 */
#include "game/objects/LidCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Animator.h"
#include "game/objects/StarCheck.h"
#include "game/objects/StarObject.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GamePopTopManager.h"
#include "support/BottleScene.h"

namespace capshot::test {
namespace {

using engine::Vec2;

// Builds a still pickup unless a speed is given. The kind is both the template's name and what
// decides between star and gem in the record.
engine::GameObject* AddPickup(BottleScene& scene, const char* kind, Vec2 at, Vec2 speed = {},
                              float timeMoving = 0) {
  engine::GameObject* o = scene.world().Instantiate(kind);
  Star record;
  // Wrapped in std::string so that the text is compared and not the pointer.
  record.isStar = std::string(kind) == "star";
  record.x = at.x;
  record.y = at.y;
  record.scaleX = record.scaleY = 1;
  record.speed = {speed.x, speed.y};
  record.timeMoving = timeMoving;
  o->GetComponent<StarObject>()->Init(record);
  return o;
}

// Hands out a bare pointer, so a test that may outlive the lid stores it in an engine::Ref and
// checks that before use.
engine::GameObject* Lid(engine::GameObject* bottle) {
  return bottle->GetComponent<ForceController>()->_libObject.get();
}

TEST(Pickups, ALidFlyingThroughTwoStarsCollectsBoth) {
  BottleScene scene;
  scene.Floor(-1.5f);
  auto* top = scene.world().scene().CreateObject("Progress")->AddComponent<GamePopTopManager>();
  top->starScoreEachLevel = 3;
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  engine::GameObject* s1 = AddPickup(scene, "star", {0, 4});
  engine::GameObject* s2 = AddPickup(scene, "star", {0, 7});
  engine::GameObject* s3 = AddPickup(scene, "star", {5, 5});  // off the line
  scene.GoLive();
  wine->GetComponent<ForceController>()->OnTouchMe();
  scene.world().RunSeconds(0.5);
  EXPECT_TRUE(s1->GetComponent<StarCheck>()->isGetTheStar);
  EXPECT_TRUE(s2->GetComponent<StarCheck>()->isGetTheStar);
  EXPECT_FALSE(s3->GetComponent<StarCheck>()->isGetTheStar);
  // Each catch reports how many stars are left from the 3 set above: 2 after the first, 1 after
  // the second.
  EXPECT_EQ(scene.report.scores, (std::vector<int>{2, 1}));
  EXPECT_EQ(scene.report.endChecks, 2);
  EXPECT_EQ(top->starScoreEachLevel, 1);
  EXPECT_FLOAT_EQ(top->starScore, 2);
  EXPECT_EQ(scene.Plays("listStars_1"), 2);
  EXPECT_EQ(s1->GetComponent<engine::Animator>()->currentState(), "collect");
  // The reference is taken while the star still exists, because the bare pointer s1 cannot tell
  // that its object has been destroyed.
  engine::Ref<engine::GameObject> caught(s1);
  scene.world().RunSeconds(1.2);
  EXPECT_FALSE(caught);  // gone 1.5 s after the catch
  EXPECT_TRUE(s3->IsAlive());
}

TEST(Pickups, AStarTouchedTwiceCountsOnce) {
  BottleScene scene;
  engine::GameObject* star = AddPickup(scene, "star", {0, 0});
  // Far from the star, so the touches in this test are the ones passed in by hand.
  engine::GameObject* wine = scene.AddBottle("wine_0", {10, 20});
  scene.GoLive();
  wine->GetComponent<ForceController>()->OnTouchMe();
  scene.world().RunFrames(3);
  ASSERT_TRUE(Lid(wine)->GetComponent<LidCheck>()->IsFree());
  auto* collider = Lid(wine)->GetComponent<engine::Collider2D>();
  auto* check = star->GetComponent<StarCheck>();
  check->HandleTriggerEnter(*collider);
  scene.world().RunSeconds(0.5);
  // The caught star still exists at this point, as it lingers for 1.5 s, and has to ignore the
  // second touch.
  check->HandleTriggerEnter(*collider);
  EXPECT_EQ(scene.report.scores.size(), 1u);
  // Not a lid: nothing.
  engine::GameObject* wall = scene.world().scene().CreateObject("Wall");
  auto* wallCollider = wall->AddComponent<engine::BoxCollider2D>();
  engine::GameObject* other = AddPickup(scene, "star", {3, 0});
  other->GetComponent<StarCheck>()->HandleTriggerEnter(*wallCollider);
  EXPECT_FALSE(other->GetComponent<StarCheck>()->isGetTheStar);
}

TEST(Pickups, ASeatedLidTakesNothingAndALaunchedOneDoes) {
  BottleScene scene;
  engine::GameObject* star = AddPickup(scene, "star", {0, 0});
  engine::GameObject* gem = AddPickup(scene, "gem", {3, 0});
  engine::GameObject* wine = scene.AddBottle("wine_0", {10, 20});
  scene.GoLive();
  // The same collider is used before and after the launch, so the lid's state is what changes the
  // outcome.
  auto* collider = Lid(wine)->GetComponent<engine::Collider2D>();
  star->GetComponent<StarCheck>()->HandleTriggerEnter(*collider);
  gem->GetComponent<GemsCheck>()->HandleTriggerEnter(*collider);
  EXPECT_FALSE(star->GetComponent<StarCheck>()->isGetTheStar);
  EXPECT_FALSE(gem->GetComponent<GemsCheck>()->isGetGem);
  EXPECT_TRUE(scene.report.scores.empty());
  wine->GetComponent<ForceController>()->OnTouchMe();
  scene.world().RunFrames(3);
  star->GetComponent<StarCheck>()->HandleTriggerEnter(*collider);
  gem->GetComponent<GemsCheck>()->HandleTriggerEnter(*collider);
  EXPECT_TRUE(star->GetComponent<StarCheck>()->isGetTheStar);
  EXPECT_TRUE(gem->GetComponent<GemsCheck>()->isGetGem);
  EXPECT_EQ(scene.report.scores.size(), 2u);
}

TEST(Pickups, ABottleBrushingAGemLeavesItForTheFirstLid) {
  BottleScene scene;
  scene.Floor(-1.5f);
  int raised = 0;
  // The gem raises this event on a catch, and the listener's response counts it.
  BasicEvent channel;
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 2});
  // The gem sits where the falling bottle's body passes, above its lid's path too.
  engine::GameObject* gem = AddPickup(scene, "gem", {0, -0.3f});
  gem->GetComponent<GemsCheck>()->GemChangeEvent = &channel;
  auto* listener = scene.world().scene().CreateObject("Listener")->AddComponent<BasicEventListener>();
  listener->Response.push_back([&] { ++raised; });
  channel.RegisterListener(listener);
  // The balance lives in a shared manager and may not start at zero, so the test compares against
  // this value.
  const int before = CurrencyManager::Instance()->GetCurrencyValue(CurrencyEnum::Type::Gems);
  // The body (not its lid) brushes through it.
  auto* bodyCollider = wine->GetComponent<engine::PolygonCollider2D>();
  gem->GetComponent<GemsCheck>()->HandleTriggerEnter(*bodyCollider);
  // The gem must not be used up by the bottle's body, or the lid that comes later would find
  // nothing to collect.
  EXPECT_FALSE(gem->GetComponent<GemsCheck>()->isGetGem);
  scene.GoLive();
  wine->GetComponent<ForceController>()->OnTouchMe();
  scene.world().RunFrames(3);
  gem->GetComponent<GemsCheck>()->HandleTriggerEnter(*Lid(wine)->GetComponent<engine::Collider2D>());
  EXPECT_TRUE(gem->GetComponent<GemsCheck>()->isGetGem);
  EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyEnum::Type::Gems), before + 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(scene.report.scores.size(), 1u);
  // A gem reports a score but asks for no end check, whereas two caught stars asked for two.
  EXPECT_EQ(scene.report.endChecks, 0);
  EXPECT_EQ(scene.Plays("Gems"), 1);
}

TEST(Pickups, AMovingStarTravelsAndComesBack) {
  BottleScene scene;
  engine::GameObject* star = AddPickup(scene, "star", {1, 1}, {2, 0}, 1);
  scene.world().RunSeconds(1.0, 0.02);
  EXPECT_NEAR(star->transform().localPosition().x, 2, 0.05f);
  scene.world().RunSeconds(1.0, 0.02);
  EXPECT_NEAR(star->transform().localPosition().x, 0, 0.05f);
  // The root moves by the offset from 0, and the record's position sits on the child. With the
  // root back at 0, the child's world x is the recorded 1.
  EXPECT_NEAR(star->Find("Pickup")->transform().position().x, 1, 0.05f);
}

TEST(Pickups, AMovingPickupHoldsStillUntilLiveThenKeepsToItsPath) {
  BottleScene scene;
  scene.report.live = false;
  engine::GameObject* star = AddPickup(scene, "star", {0, 0}, {2, 0}, 1);
  scene.world().RunSeconds(0.5, 0.02);
  EXPECT_FLOAT_EQ(star->transform().localPosition().x, 0);  // the level is still being built
  scene.report.live = true;
  scene.world().RunSeconds(0.1, 0.02);
  // The level manager asks for the motion again when play starts: the path must not move with it.
  star->GetComponent<StarObject>()->CheckMovingPlatform();
  // Starting values outside the path, so the first sample replaces both.
  float low = 100, high = -100;
  // 200 frames of 0.02 s make 4 s, two full round trips, so both ends of the path are visited.
  for (int i = 0; i < 200; ++i) {
    scene.world().RunFrame(0.02);
    const float x = star->transform().localPosition().x;
    low = std::min(low, x);
    high = std::max(high, x);
  }
  // The repeated request came about 0.2 along the path. Had it taken that place as a new start,
  // the range would run from 0.2 to 2.2.
  EXPECT_NEAR(low, 0, 1e-3f);
  EXPECT_NEAR(high, 2, 1e-3f);
  // Paused (the level torn down): it stays where it is.
  scene.report.live = false;
  const float held = star->transform().localPosition().x;
  scene.world().RunSeconds(0.5, 0.02);
  EXPECT_FLOAT_EQ(star->transform().localPosition().x, held);
}

TEST(Pickups, AMovingRecordWithoutATripTimeStillMovesSanely) {
  BottleScene scene;
  engine::GameObject* star = AddPickup(scene, "star", {0, 0}, {2, 0}, 0);
  EXPECT_FLOAT_EQ(star->GetComponent<StarObject>()->timeMoving, StarObject::kDefaultTimeMoving);
  scene.world().RunSeconds(1.0, 0.02);
  // Half of the offset of 2 after 1 s fits a default trip of 2 s. With the recorded 0 there would
  // be no length of time to spread the trip over.
  EXPECT_NEAR(star->transform().localPosition().x, 1, 0.1f);
}

TEST(LidCheck, ALidLeavingTheBandReportsFalseOnceAndIsDestroyed) {
  BottleScene scene;
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 35});
  scene.GoLive();
  // A reference that turns false when the lid is destroyed, which is what the wait below looks
  // for.
  engine::Ref<engine::GameObject> lid = Lid(wine);
  wine->GetComponent<ForceController>()->OnTouchMe();
  scene.world().RunUntil([&] { return !lid; }, 2);
  EXPECT_FALSE(lid);
  // True comes from the launch and false from leaving; destroying the lid must not add a second
  // false.
  EXPECT_EQ(scene.report.moving, (std::vector<bool>{true, false}));
}

TEST(LidCheck, ALidComingToRestReportsFalseAndTrueAgainWhenHit) {
  BottleScene scene;
  scene.Floor(-1.5f, 400);
  engine::GameObject* coke = scene.AddBottle("cokeleft", {0, -0.65f});
  scene.GoLive();
  engine::Ref<engine::GameObject> lid = Lid(coke);
  coke->GetComponent<ForceController>()->OnTouchMe();
  scene.world().RunSeconds(12);
  ASSERT_TRUE(lid);
  auto* check = lid->GetComponent<LidCheck>();
  EXPECT_FALSE(check->isMoving);
  ASSERT_GE(scene.report.moving.size(), 2u);
  EXPECT_FALSE(scene.report.moving.back());
  // The number of reports made while the lid settles is not fixed, so the next check counts from
  // here.
  const size_t reports = scene.report.moving.size();
  lid->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 3});
  scene.world().RunFrames(2);
  EXPECT_EQ(scene.report.moving.size(), reports + 1);
  EXPECT_TRUE(scene.report.moving.back());
}

TEST(LidCheck, ACokeLidPushesOnlyTheFirstBottleItTouches) {
  BottleScene scene;
  engine::GameObject* coke = scene.AddBottle("cokeleft", {0, 0});
  engine::GameObject* a = scene.AddBottle("soda1", {3, 0.5f});
  scene.GoLive();
  // The scene has no floor, so gravity is switched off to keep both bottles from falling away.
  for (auto* b : {coke, a}) b->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  coke->GetComponent<ForceController>()->OnTouchMe();
  engine::Ref<engine::GameObject> lid = Lid(coke);
  ASSERT_TRUE(scene.world().RunUntil([&] { return lid->GetComponent<LidCokeCheck>()->count > 0; }, 1));
  auto* push = lid->GetComponent<LidCokeCheck>();
  EXPECT_EQ(push->count, 1);
  // The push remembers the body it acted on, which has to be the second bottle's and not the one
  // the lid came from.
  EXPECT_EQ(push->rigidNewObj, a->GetComponent<engine::Rigidbody2D>());
  EXPECT_GT(a->GetComponent<engine::Rigidbody2D>()->velocity().x, 0);
}

TEST(LidCheck, ALidWithoutARowStaysOnItsBottle) {
  BottleScene scene;
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  // As if built without a template, under a name with no kind word: no row.
  wine->SetName("mystery");
  // The row already found is cleared along with the kind, and the new name offers no way to look
  // up another.
  wine->GetComponent<ForceController>()->kind.reset();
  wine->GetComponent<ForceController>()->tuningRow.reset();
  scene.GoLive();
  wine->GetComponent<ForceController>()->OnTouchMe();
  scene.world().RunFrames(4);
  EXPECT_FALSE(Lid(wine)->GetComponent<LidCheck>()->IsFree());
  // The tap still counts as a shot even though the lid stays seated.
  EXPECT_EQ(scene.report.shots, 1);
}

}  // namespace
}  // namespace capshot::test
