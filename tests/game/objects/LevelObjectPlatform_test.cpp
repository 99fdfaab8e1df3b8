/*
 * Runs platforms built from a record through time and compares their position, angle and sizes
 * with values worked out by hand. Init lays the platform out and sets up its motion, which
 * advances while the installed level reports itself as started. A slide covers the record's speed
 * vector in timeMoving seconds and then returns; a swing reaches the angle maxRotate in
 * speedRotate seconds and returns. Later tests change the public flags isMoving and
 * isMovingResetData, which take effect in the next frame's update, or call CheckMovingPlatform
 * again as play start does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/objects/PlatformObject.h"
#include "support/LevelObjectTestWorld.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

using engine::Vec2;

class PlatformTest : public ::testing::Test {
 protected:
  test::LevelObjectTestWorld t;

  PlatformObject* Make(const Platform& record) {
    engine::GameObject* o = t.Build(LevelObjectTemplates::kPlatform);
    auto* p = o->GetComponent<PlatformObject>();
    p->Init(record);
    return p;
  }
  // Leaves the motion fields at their defaults, which gives a platform that stands still until a
  // test fills them in.
  static Platform Record(float x, float y, float w, float h) {
    Platform p;
    p.x = x;
    p.y = y;
    p.scaleX = w;
    p.scaleY = h;
    return p;
  }
  // Reads the local position, so the expected values are relative to the platform's parent.
  static Vec2 Pos(PlatformObject* p) { return p->transform().localPosition().xy(); }
};

struct PathCase {
  std::string name;
  Vec2 speed;
  float timeMoving;
  std::vector<std::pair<double, Vec2>> expected;  // (time, local position) from start (1, 2)
};

TEST_F(PlatformTest, SlidesBackAndForthAlongItsPath) {
  // The speed field is the offset of one whole leg, not a rate: {0, 3} with 2 s goes from y = 2 to
  // 5 and passes 3.5 after 1 s. In the second case a round trip takes 2 s, so 2.2 s is 0.2 s into
  // a new leg, at 1 - 0.4 = 0.6.
  const std::vector<PathCase> cases = {
      {"up 3 in 2 s",
       {0, 3},
       2,
       {{1, {1, 3.5f}}, {2, {1, 5}}, {3, {1, 3.5f}}, {4, {1, 2}}, {5, {1, 3.5f}}, {6, {1, 5}}}},
      {"left 2 in 1 s",
       {-2, 0},
       1,
       {{0.5, {0, 2}}, {1, {-1, 2}}, {1.5, {0, 2}}, {2, {1, 2}}, {2.2, {0.6f, 2}}}},
      {"both axes", {2, -1}, 2, {{1, {2, 1.5f}}, {2, {3, 1}}, {4, {1, 2}}}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case starts its clock at zero, so one case cannot shift the next.
    test::LevelObjectTestWorld w;
    auto* p = w.Build(LevelObjectTemplates::kPlatform)->GetComponent<PlatformObject>();
    Platform record = Record(1, 2, 2, 0.5f);
    record.speed = {c.speed.x, c.speed.y};
    record.timeMoving = c.timeMoving;
    p->Init(record);
    double now = 0;
    for (const auto& [time, at] : c.expected) {
      // The table holds absolute times, while Run takes a duration, so the time already played is
      // subtracted.
      w.Run(time - now);
      now = time;
      const Vec2 pos = Pos(p);
      EXPECT_NEAR(pos.x, at.x, 1e-3) << "at " << time << " s";
      EXPECT_NEAR(pos.y, at.y, 1e-3) << "at " << time << " s";
    }
  }
}

TEST_F(PlatformTest, SwingsToItsAngleAndBack) {
  Platform record = Record(0, 0, 3, 0.4f);
  record.maxRotate = 30;
  record.speedRotate = 1;
  PlatformObject* p = Make(record);
  // Here speedRotate is the seconds for one swing: 30 degrees are reached after 1 s, and the way
  // back takes another second.
  const std::vector<std::pair<double, float>> expected = {{0.5, 15}, {1, 30},   {1.5, 15},
                                                          {2, 0},    {2.5, 15}, {3, 30}};
  double now = 0;
  for (const auto& [time, angle] : expected) {
    t.Run(time - now);
    now = time;
    EXPECT_NEAR(p->transform().localRotationZ(), angle, 1e-2) << "at " << time << " s";
  }
  EXPECT_NEAR(Pos(p).x, 0, 1e-4);
  EXPECT_NEAR(Pos(p).y, 0, 1e-4);
}

TEST_F(PlatformTest, SwingStartsFromTheRecordedAngleTheShortWayRound) {
  Platform record = Record(0, 0, 3, 0.4f);
  record.rotationZ = 350;
  record.maxRotate = 20;
  record.speedRotate = 2;
  PlatformObject* p = Make(record);
  t.Run(1);
  // maxRotate is a target angle, not an amount to add. From 350 the short way to 20 is +30 degrees
  // in 2 s, so half the time gives 365, which wraps to 5.
  EXPECT_NEAR(engine::WrapAngle360(p->transform().localRotationZ()), 5, 1e-2);
  t.Run(1);
  EXPECT_NEAR(engine::WrapAngle360(p->transform().localRotationZ()), 20, 1e-2);
}

TEST_F(PlatformTest, SlidesAndSwingsAtOnce) {
  Platform record = Record(0, 0, 2, 0.4f);
  record.speed = {4, 0};
  record.timeMoving = 2;
  record.maxRotate = 45;
  record.speedRotate = 1;
  PlatformObject* p = Make(record);
  t.Run(1);
  EXPECT_NEAR(Pos(p).x, 2, 1e-3);
  EXPECT_NEAR(p->transform().localRotationZ(), 45, 1e-2);
}

TEST_F(PlatformTest, NoMotionWithoutSpeedOrSwingAngle) {
  Platform still = Record(1, 1, 2, 0.4f);
  Platform spinWithoutAngle = Record(1, 1, 2, 0.4f);
  spinWithoutAngle.speedRotate = 2;  // a swing time but no angle: nothing moves
  for (const Platform& r : {still, spinWithoutAngle}) {
    PlatformObject* p = Make(r);
    t.Run(1.5);
    // A swing needs both a time and an angle; with the angle left out no motion is set up at all.
    EXPECT_FALSE(p->HasMotion());
    EXPECT_NEAR(Pos(p).x, 1, 1e-5);
    EXPECT_NEAR(Pos(p).y, 1, 1e-5);
    EXPECT_NEAR(p->transform().localRotationZ(), 0, 1e-5);
  }
}

TEST_F(PlatformTest, HoldsStillWhileTheLevelIsNotLiveAndStartsFromItsPlaceWhenItIs) {
  // Set before Make, so that Init already finds a level that is not running.
  t.level.started = false;
  Platform record = Record(0, 1, 2, 0.4f);
  record.speed = {0, 3};
  record.timeMoving = 2;
  record.maxRotate = 30;
  record.speedRotate = 1;
  PlatformObject* p = Make(record);
  t.Run(1.5);
  EXPECT_NEAR(Pos(p).y, 1, 1e-5);
  EXPECT_NEAR(p->transform().localRotationZ(), 0, 1e-5);
  // Waiting does not count as motion time. Once play starts, 1 s therefore gives half of the 2 s
  // leg, 1 + 1.5 = 2.5, rather than a place further along.
  EXPECT_FLOAT_EQ(p->motionTime(), 0);

  t.level.started = true;
  t.Run(1);
  EXPECT_NEAR(Pos(p).y, 2.5f, 1e-3);
  EXPECT_NEAR(p->transform().localRotationZ(), 30, 1e-2);

  // Play stops (the next level is loading): the platform stays where it is.
  t.level.started = false;
  t.Run(0.6);
  EXPECT_NEAR(Pos(p).y, 2.5f, 1e-3);
}

TEST_F(PlatformTest, NoLevelMeansNoMotion) {
  // With no report installed the platform has nothing to tell it that play is on, and that counts
  // as not live.
  LevelReport::Install(nullptr, nullptr);
  Platform record = Record(0, 0, 2, 0.4f);
  record.speed = {2, 0};
  record.timeMoving = 1;
  PlatformObject* p = Make(record);
  t.Run(0.5);
  EXPECT_NEAR(Pos(p).x, 0, 1e-5);
}

TEST_F(PlatformTest, AskingForMotionAgainAtPlayStartKeepsThePath) {
  Platform record = Record(0, 1, 2, 0.4f);
  record.speed = {0, 3};
  record.timeMoving = 2;
  PlatformObject* p = Make(record);
  t.Run(0.5);
  p->CheckMovingPlatform();  // the level manager does this when the level goes live
  t.Run(0.5);
  EXPECT_NEAR(Pos(p).y, 2.5f, 1e-3);
  t.Run(1);
  EXPECT_NEAR(Pos(p).y, 4, 1e-3);
  t.Run(2);
  // This check separates a kept path from a restarted one. A path begun anew at y = 1.75 would
  // also pass 2.5 and 4, but it would turn at 4.75 and be back at 2.5 by now instead of 1.
  EXPECT_NEAR(Pos(p).y, 1, 1e-3);
}

TEST_F(PlatformTest, ColliderGetsTheRecordSizeAndTheSpriteIsDrawnTaller) {
  Platform record = Record(0.5f, -4.5f, 2.3f, 1.0f);
  record.rotationZ = 12.5f;
  engine::GameObject* o = t.Build(LevelObjectTemplates::kPlatform);
  auto* p = o->GetComponent<PlatformObject>();
  auto* extra = t.world.scene().CreateObject("Highlight", o)->AddComponent<engine::SpriteRenderer>();
  // Added before Init, because the renderers in this list get their size from the record there.
  p->listResize.push_back(extra);
  p->Init(record);
  t.Frames(2);
  EXPECT_NEAR(extra->size().x, 2.3f, 1e-6);
  // Drawn height is the record's height plus a fixed 0.2, not a ratio: 1.0 gives 1.2 here, and 0.4
  // gives 0.6 in the hidden container test. The width is unchanged.
  EXPECT_NEAR(extra->size().y, 1.2f, 1e-6);
  ASSERT_NE(p->sprite, nullptr);
  EXPECT_NEAR(p->sprite->size().x, 2.3f, 1e-6);
  EXPECT_NEAR(p->sprite->size().y, 1.2f, 1e-6);
  EXPECT_NEAR(p->platformcollider->size().x, 2.3f, 1e-6);
  EXPECT_NEAR(p->platformcollider->size().y, 1.0f, 1e-6);
  ASSERT_NE(p->outline, nullptr);
  EXPECT_NEAR(p->outline->size().y, 1.2f, 1e-6);
  EXPECT_EQ(p->sprite->drawMode(), engine::SpriteDrawMode::Sliced);

  // The collider is solid where the record says: a point just inside the top edge, none just above.
  const engine::Vec2 top = p->transform().TransformPoint({0, 0.45f});
  // The collider reaches 0.5 above the centre and the sprite 0.6, so this point lies inside the
  // art but outside the solid part. TransformPoint takes the 12.5 degree turn into account.
  const engine::Vec2 above = p->transform().TransformPoint({0, 0.56f});
  EXPECT_FALSE(t.physics.OverlapPoint(top).empty());
  EXPECT_TRUE(t.physics.OverlapPoint(above).empty());
}

TEST_F(PlatformTest, ReadsBackTheRecordItWasBuiltFrom) {
  Platform record = Record(-2.69f, -4.12f, 4.3f, 1.0f);
  record.rotationZ = 12.5f;
  record.speed = {2.5f, -1};
  record.timeMoving = 2;
  record.speedRotate = 3;
  record.maxRotate = 60;
  t.level.started = false;  // as the level writer sees it: laid out, not playing
  PlatformObject* p = Make(record);
  t.Frames(3);
  EXPECT_EQ(p->getPlatformData(), record);
}

TEST_F(PlatformTest, SwitchingMotionOffFreezesItWhereItStandsAndOnAgainGoesOnFromThere) {
  Platform record = Record(0, 0, 2, 0.4f);
  record.speed = {4, 0};
  record.timeMoving = 2;
  PlatformObject* p = Make(record);
  t.Run(1);
  EXPECT_NEAR(Pos(p).x, 2, 1e-3);

  p->isMoving = false;  // seen by the next frame's update, after that frame's physics step
  t.Frames(1);
  const float stopped = Pos(p).x;
  // One physics step of 0.02 s still ran at 2 units a second, which adds 0.04 to the 2 reached
  // before.
  EXPECT_NEAR(stopped, 2.04f, 1e-3);
  t.Run(1);
  EXPECT_NEAR(Pos(p).x, stopped, 1e-4);
  EXPECT_FALSE(p->HasMotion());
  EXPECT_NEAR(p->platform.x, stopped, 1e-4);  // rebuilt from where it stood
  EXPECT_NEAR(p->platformcollider->size().y, 0.4f, 1e-5);

  p->isMoving = true;
  t.Frames(1);
  t.Run(1);
  // The stopping place has replaced the old start, so half a leg of 4 is added to it.
  EXPECT_NEAR(Pos(p).x, stopped + 2, 1e-3);  // a fresh leg from where it stopped
}

TEST_F(PlatformTest, ResettingTheDataPutsItBackOnItsRecord) {
  Platform record = Record(0, 0, 2, 0.4f);
  record.speed = {4, 0};
  record.timeMoving = 2;
  PlatformObject* p = Make(record);
  t.Run(1);
  p->isMovingResetData = false;  // flags disagree: rebuilt from the record, motion off
  t.Frames(1);
  EXPECT_FALSE(p->isMoving);
  // Clearing isMoving leaves the platform where it stands, but clearing this other flag sends it
  // back to the record's place, here from 2 to 0.
  EXPECT_NEAR(Pos(p).x, 0, 1e-3);
  t.Run(1);
  EXPECT_NEAR(Pos(p).x, 0, 1e-3);
}

TEST_F(PlatformTest, AMotionWithoutDurationIsRefusedWithAnError) {
  // Opened before Make, so that an error logged during Init is caught too.
  test::LogCapture log;
  Platform record = Record(0, 0, 2, 0.4f);
  record.speed = {3, 0};
  record.timeMoving = 0;
  PlatformObject* p = Make(record);
  t.Run(1);
  EXPECT_TRUE(log.ContainsError("positive duration"));
  EXPECT_FALSE(p->HasMotion());
  EXPECT_NEAR(Pos(p).x, 0, 1e-5);
}

TEST_F(PlatformTest, CarriesWhatRestsOnIt) {
  Platform record = Record(0, 0, 4, 0.4f);
  record.speed = {2, 0};
  record.timeMoving = 2;
  PlatformObject* p = Make(record);
  engine::GameObject* box = t.world.scene().CreateObject("box");
  // Half the platform's height, 0.2, plus half the box's, 0.25: the box starts exactly in contact
  // and does not drop first.
  box->transform().SetPosition({0, 0.45f, 0});
  box->AddComponent<engine::Rigidbody2D>();
  box->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  t.Run(1.5);
  // An offset of 2 in 2 s is 1 unit a second.
  EXPECT_NEAR(Pos(p).x, 1.5f, 1e-3);
  // Friction takes the box along; it does not stay behind as the platform slides away.
  EXPECT_GT(t.Pos(box).x, 1.2f);
  EXPECT_GT(t.Pos(box).y, 0.3f);
}

TEST_F(PlatformTest, BuiltInAHiddenContainerItIsSizedAndMovesOnceShownAndAskedAgain) {
  test::LogCapture log;
  t.environments->SetActive(false);
  auto* p = t.Build(LevelObjectTemplates::kPlatform)->GetComponent<PlatformObject>();
  Platform record = Record(0, 0, 2, 0.4f);
  record.speed = {0, 2};
  record.timeMoving = 1;
  p->Init(record);
  // While its container is hidden, Init sizes the parts but starts no motion; the repeated request
  // below does that once the container is shown.
  EXPECT_FALSE(p->HasMotion());
  t.Frames(2);

  t.environments->SetActive(true);
  p->CheckMovingPlatform();  // the level manager at play start
  t.Run(1);
  EXPECT_NEAR(Pos(p).y, 2, 1e-3);
  ASSERT_NE(p->sprite, nullptr);
  EXPECT_NEAR(p->sprite->size().y, 0.6f, 1e-5);
  EXPECT_NEAR(p->outline->size().y, 0.6f, 1e-5);
  EXPECT_NEAR(p->platformcollider->size().y, 0.4f, 1e-5);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
}  // namespace capshot
