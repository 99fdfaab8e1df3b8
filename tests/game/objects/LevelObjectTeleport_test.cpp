/*
 * Throws bodies at a teleport's entry and checks which ones reappear at its exit. SetUp puts the
 * entry at (0, 0) and the exit at (10, 5), so a lid found beyond x = 5 has usually been carried,
 * and most tests wait for that. A carry keeps velocity and spin, plays one sound and holds
 * isTransport until it is over; a lid that arrives meanwhile is refused. To qualify, a lid must
 * have a body of its own and be moving.
 */
#include <gtest/gtest.h>

#include "game/objects/TeleportInOutObject.h"
#include "game/objects/TeleportObject.h"
#include "support/LevelObjectTestWorld.h"

namespace capshot {
namespace {

using engine::Vec2;

class TeleportTest : public ::testing::Test {
 protected:
  test::LevelObjectTestWorld t;
  TeleportObject* teleport = nullptr;

  void SetUp() override {
    t.InstallSound();
    teleport = t.Build(LevelObjectTemplates::kTeleport)->GetComponent<TeleportObject>();
    TeleportObjectData data;
    data.inputObject.postition = {0, 0};
    data.outputObject.postition = {10, 5};
    // The exit is turned so that a carry which rotated the velocity would be noticed: a lid
    // entering at (8, 0) has to leave at (8, 0).
    data.outputObject.angle = {0, 0, 270};
    teleport->SetData(data);
  }
  static float Dist(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

TEST_F(TeleportTest, EndsArePlacedInWorldCoordinates) {
  // Even under a container that sits elsewhere.
  t.environments->transform().SetPosition({3, -2, 0});
  TeleportObjectData data;
  data.inputObject.postition = {-2.75f, 4.1f};
  data.inputObject.angle = {0, 0, 90};
  data.outputObject.postition = {2.6f, -3.35f};
  data.outputObject.angle = {0, 0, 270};
  teleport->SetData(data);
  // If the record were applied as a local position, the container's offset of 3 would put this end
  // at 0.25.
  EXPECT_NEAR(teleport->_inputObject->transform().position().x, -2.75f, 1e-5);
  EXPECT_NEAR(teleport->_inputObject->transform().position().y, 4.1f, 1e-5);
  EXPECT_NEAR(teleport->_inputObject->transform().rotationZ(), 90, 1e-4);
  EXPECT_NEAR(teleport->outPosition->position().x, 2.6f, 1e-5);
  EXPECT_NEAR(teleport->outPosition->position().y, -3.35f, 1e-5);
  const TeleportObjectData back = teleport->GetData();
  EXPECT_NEAR(back.inputObject.postition.x, -2.75f, 1e-5);
  EXPECT_NEAR(back.outputObject.angle.z, 270, 1e-4);
}

TEST_F(TeleportTest, CarriesAMovingLidToTheExitWithItsVelocityAndSpin) {
  engine::GameObject* lid = t.Lid("Lid", {-2, 0}, {8, 0});
  t.Body(lid).SetAngularVelocity(90);
  ASSERT_TRUE(t.world.RunUntil([&] { return t.Pos(lid).x > 5; }, 2.0, t.kFrame));
  // At the exit, moving on from there as it flew into the entry.
  EXPECT_LT(Dist(t.Pos(lid), {10, 5}), 0.5f);
  EXPECT_NEAR(t.Body(lid).velocity().x, 8, 1e-3);
  EXPECT_NEAR(t.Body(lid).velocity().y, 0, 1e-3);
  EXPECT_NEAR(t.Body(lid).angularVelocity(), 90, 1e-2);
  EXPECT_EQ(t.Plays("teleport"), 1);
  t.Frames(2);
  // The flag has to drop within two frames of the carry, or following lids would be turned away.
  EXPECT_FALSE(teleport->isTransport);
  t.Run(1);
  EXPECT_NEAR(t.Pos(lid).x, 18.5f, 0.6f);  // flies on and is not sent back
  EXPECT_EQ(t.Plays("teleport"), 1);
}

TEST_F(TeleportTest, AFastLidIsCarriedEvenIfItWouldJumpOverTheEntryInOneStep) {
  engine::GameObject* lid = t.Lid("Lid", {-0.8f, 0}, {60, 0});  // 1.2 units a step, entry 0.9 wide
  t.Frames(3);
  // Without a carry, three steps of 1.2 from -0.8 would leave it near 2.8.
  EXPECT_GT(t.Pos(lid).x, 9);
  EXPECT_LT(std::fabs(t.Pos(lid).y - 5), 0.5f);
}

TEST_F(TeleportTest, ASecondLidInTheSameFrameIsRefusedAndStaysWhereItIs) {
  engine::GameObject* a = t.Lid("LidA", {-1, 0.1f}, {6, 0});
  // Both lids start at the same x with the same speed, so they reach the entry together. Which one
  // is taken is left open, and the checks below work for either.
  engine::GameObject* b = t.Lid("LidB", {-1, -0.2f}, {6, 0});
  bool carried = false;
  for (int i = 0; i < 60 && !carried; ++i) {
    t.Frames(1);
    carried = t.Pos(a).x > 5 || t.Pos(b).x > 5;
  }
  ASSERT_TRUE(carried);
  const bool aCarried = t.Pos(a).x > 5;
  engine::GameObject* left = aCarried ? b : a;
  EXPECT_TRUE(t.Pos(aCarried ? a : b).x > 9);
  // The other one flew on through the entry as if it were not there.
  EXPECT_LT(t.Pos(left).x, 1);
  EXPECT_EQ(t.Plays("teleport"), 1);
  t.Run(0.5);
  // Its height is unchanged, so the refusal neither moved nor deflected it.
  EXPECT_NEAR(t.Pos(left).y, aCarried ? -0.2f : 0.1f, 1e-3);
  EXPECT_LT(t.Pos(left).x, 5);
}

TEST_F(TeleportTest, ARestingLidIsNotCarriedUntilItMovesInAgain) {
  engine::GameObject* lid = t.Lid("Lid", {0, 0}, {0, 0});
  t.Run(0.5);
  // Overlapping the entry is not enough: a lid without speed stays put.
  EXPECT_LT(Dist(t.Pos(lid), {0, 0}), 1e-4f);
  EXPECT_EQ(t.Plays("teleport"), 0);

  t.Body(lid).SetVelocity({0, 3});  // out of the entry...
  t.Run(0.5);
  EXPECT_GT(t.Pos(lid).y, 0.6f);
  EXPECT_LT(t.Pos(lid).x, 1);
  t.Body(lid).SetVelocity({0, -3});  // ...and back into it
  ASSERT_TRUE(t.world.RunUntil([&] { return t.Pos(lid).x > 5; }, 1.0, t.kFrame));
  EXPECT_EQ(t.Plays("teleport"), 1);
}

TEST_F(TeleportTest, OnlyFreeLidsAreCarried) {
  // A bottle, and a lid still on its bottle (its collider on the bottle's body), fly through.
  engine::GameObject* bottle = t.Ball("WineBottle", {-2, 0.3f}, 0.2f, 0);
  bottle->SetTag("bottle");
  engine::GameObject* onBottle = t.world.scene().CreateObject("Lid", bottle);
  // Name and tag both match a free lid here; what rules it out is that its collider belongs to the
  // bottle's body.
  onBottle->SetTag("lid");
  onBottle->transform().SetLocalPosition({0, -0.5f, 0});
  onBottle->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
  t.Body(bottle).SetVelocity({5, 0});
  engine::GameObject* ball = t.Ball("Ball", {-2, -0.3f}, 0.1f, 0);
  t.Body(ball).SetVelocity({5, 0});
  t.Run(1);
  EXPECT_NEAR(t.Pos(bottle).x, 3, 0.1f);
  EXPECT_NEAR(t.Pos(ball).x, 3, 0.1f);
  EXPECT_EQ(t.Plays("teleport"), 0);
  EXPECT_FALSE(teleport->isTransport);
}

TEST_F(TeleportTest, TheExitCarriesNothing) {
  engine::GameObject* lid = t.Lid("Lid", {8, 5}, {6, 0});
  t.Run(1);
  EXPECT_NEAR(t.Pos(lid).x, 14, 0.2f);
  EXPECT_NEAR(t.Pos(lid).y, 5, 1e-3);
  EXPECT_EQ(t.Plays("teleport"), 0);
}

TEST_F(TeleportTest, ALidDestroyedBeforeTheCarryIsLeftAlone) {
  engine::GameObject* lid = t.Lid("Lid", {-0.5f, 0}, {6, 0});
  // Requests the carry by hand and destroys the lid before a frame has run, so the pending carry
  // finds its lid gone. It still has to clear isTransport, or the next lid would be refused.
  teleport->OnTransportObject(lid);
  t.world.scene().Destroy(lid);
  t.Frames(3);
  EXPECT_FALSE(teleport->isTransport);
  // The next lid goes through as usual.
  engine::GameObject* next = t.Lid("Lid2", {-1, 0}, {6, 0});
  ASSERT_TRUE(t.world.RunUntil([&] { return t.Pos(next).x > 5; }, 1.0, t.kFrame));
}

TEST_F(TeleportTest, WithoutASoundManagerTheCarryStillHappens) {
  t.world.scene().Destroy(&t.sound->gameObject());
  // Lets a frame pass after the removal, before the lid is thrown, so the carry runs without a
  // sound manager.
  t.Frames(1);
  engine::GameObject* lid = t.Lid("Lid", {-1, 0}, {6, 0});
  ASSERT_TRUE(t.world.RunUntil([&] { return t.Pos(lid).x > 5; }, 1.0, t.kFrame));
}

}  // namespace
}  // namespace capshot
