/*
 * Checks a wind zone that pushes bodies along its own angle, by placing weightless balls in or
 * near it and reading their velocity. SetData keeps the record and the zone's part, platformObj,
 * takes its place, scale and turn from it; if the part is missing or hidden, that happens in a
 * later frame. Overlap queries at chosen points confirm the zone's real outline.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/AreaEffector2D.h"
#include "game/objects/WindsObject.h"
#include "support/LevelObjectTestWorld.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

using engine::Vec2;

class WindTest : public ::testing::Test {
 protected:
  test::LevelObjectTestWorld t;

  WindsObject* Make(Vec2 at, Vec2 scale, float rotation) {
    auto* wind = t.Build(LevelObjectTemplates::kWind)->GetComponent<WindsObject>();
    WindData data;
    data.position = {at.x, at.y};
    data.scale = {scale.x, scale.y};
    data.rotate = {0, 0, rotation};
    wind->SetData(data);
    return wind;
  }
  // A weightless ball at rest in the middle of the zone.
  engine::GameObject* Probe(Vec2 at) { return t.Ball("Lid", at, 0.1f, 0); }
};

TEST_F(WindTest, PushesAlongTheZonesAngle) {
  const float angles[] = {0, 90, -90, 180, 45};
  for (float angle : angles) {
    SCOPED_TRACE(angle);
    test::LevelObjectTestWorld w;
    auto* wind = w.Build(LevelObjectTemplates::kWind)->GetComponent<WindsObject>();
    WindData data;
    data.position = {1, 2};
    data.scale = {2, 2};
    data.rotate = {0, 0, angle};
    wind->SetData(data);
    engine::GameObject* ball = w.Ball("Lid", {1, 2}, 0.1f, 0);
    w.Run(0.2);
    const Vec2 v = w.Body(ball).velocity();
    ASSERT_GT(v.Length(), 0.5f);
    // Compares directions by the signed angle between them, which avoids the jump between 180 and
    // -180 degrees.
    EXPECT_NEAR(engine::SignedAngle(engine::Rotate({1, 0}, angle), v), 0, 0.5f);
    // Force / mass over the steps it was pushed: the zone holds the body from the step after the
    // first overlap.
    const float mass = w.Body(ball).mass();
    EXPECT_NEAR(v.Length(), LevelObjectTemplates::kWindForce / mass * (0.2f - 0.02f), 1e-3);
  }
}

TEST_F(WindTest, PushesOnlyInsideTheZone) {
  Make({0, 0}, {1, 1}, 0);  // 2.56 x 1.28
  // The zone reaches 0.64 up from its centre and the ball's lowest point is at 1.4, so they do not
  // touch.
  engine::GameObject* outside = Probe({0, 1.5f});
  t.Run(0.5);
  EXPECT_NEAR(t.Body(outside).velocity().x, 0, 1e-5);
}

TEST_F(WindTest, ABodyBlownOutOfTheZoneStopsBeingPushed) {
  Make({0, 0}, {1, 1}, 0);
  engine::GameObject* ball = Probe({0, 0});
  t.Run(1.5);
  const float speed = t.Body(ball).velocity().x;
  // The zone ends at 1.28 and the ball's radius is 0.1, so beyond 1.38 it is fully outside; past
  // that point its speed must stay constant.
  EXPECT_GT(t.Pos(ball).x, 1.4f);
  t.Run(0.5);
  EXPECT_NEAR(t.Body(ball).velocity().x, speed, 1e-4);
}

TEST_F(WindTest, PlacesTheZoneAndReadsItBack) {
  WindsObject* wind = Make({-2.2f, 2.8f}, {1, 2.25f}, -90);
  EXPECT_NEAR(wind->platformObj->localPosition().x, -2.2f, 1e-6);
  EXPECT_NEAR(wind->platformObj->localScale().y, 2.25f, 1e-6);
  WindData expected;
  expected.position = {-2.2f, 2.8f};
  expected.scale = {1, 2.25f};
  expected.rotate = {0, 0, -90};
  EXPECT_EQ(wind->GetData(), expected);
  // The zone is its art (2.56 x 1.28) times the record's scale, turned: 2.88 wide, 2.56 tall.
  EXPECT_FALSE(t.physics.OverlapPoint({-2.2f + 1.3f, 2.8f}).empty());
  // These probes also catch a missing turn. Unturned, the zone would reach 1.28 sideways and 1.44
  // up, so the point at 1.3 would miss and the one at 1.4 would hit.
  EXPECT_TRUE(t.physics.OverlapPoint({-2.2f + 1.55f, 2.8f}).empty());
  EXPECT_FALSE(t.physics.OverlapPoint({-2.2f, 2.8f + 1.2f}).empty());
  EXPECT_TRUE(t.physics.OverlapPoint({-2.2f, 2.8f + 1.4f}).empty());
}

TEST_F(WindTest, AZoneBuiltInAHiddenContainerIsPlacedWhenShown) {
  test::LogCapture log;
  // Hidden before the zone is built, so SetData runs on an inactive object and the placing has to
  // wait.
  t.environments->SetActive(false);
  WindsObject* wind = Make({1, -1}, {2, 1}, 30);
  t.Frames(2);
  t.environments->SetActive(true);
  t.Frames(1);
  EXPECT_NEAR(wind->platformObj->localPosition().x, 1, 1e-6);
  EXPECT_NEAR(wind->platformObj->localRotationZ(), 30, 1e-4);
  EXPECT_NEAR(wind->platformObj->localScale().x, 2, 1e-6);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(WindTest, AZoneWithoutItsPartWaitsForIt) {
  auto* wind = t.Build(LevelObjectTemplates::kWind)->GetComponent<WindsObject>();
  engine::Transform* zone = wind->platformObj;
  wind->platformObj = nullptr;
  WindData data;
  data.position = {2, 3};
  data.scale = {1, 1};
  wind->SetData(data);
  t.Frames(3);
  // The part still sits at its origin, since the zone has no link to it.
  EXPECT_NEAR(zone->localPosition().x, 0, 1e-6);
  wind->platformObj = zone;
  // One frame is enough and SetData is not called again: the record was kept and is applied as
  // soon as the part is there.
  t.Frames(1);
  EXPECT_NEAR(zone->localPosition().x, 2, 1e-6);
  EXPECT_NEAR(zone->localPosition().y, 3, 1e-6);
}

}  // namespace
}  // namespace capshot
