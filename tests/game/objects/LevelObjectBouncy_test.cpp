/*
 * Builds a bouncing wall from its level template, throws balls, lids and a crate at it in a
 * simulated world, and checks the rebound, the sound count, the animation and the stored record.
 * Every test gets its wall from Make, which hands a filled record to SetData, and most then step
 * the world before reading bodies, plays and animator state. The world is new for each test, but
 * the effects switch of SoundManager is set without an object, so a test that changes it has to
 * put it back.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collision2D.h"
#include "engine/ui/Animator.h"
#include "game/objects/BouncyObject.h"
#include "game/objects/BouncyWallObject.h"
#include "support/LevelObjectTestWorld.h"

namespace capshot {
namespace {

using engine::Vec2;

// Counts the contacts a body begins.
class ContactCounter : public engine::Component {
 public:
  int contacts = 0;

 protected:
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++contacts; }
};

class BouncyTest : public ::testing::Test {
 protected:
  test::LevelObjectTestWorld t;

  void SetUp() override { t.InstallSound(); }

  BouncyObject* Make(Vec2 at, Vec2 scale, float rotation) {
    auto* wall = t.Build(LevelObjectTemplates::kBouncy)->GetComponent<BouncyObject>();
    BouncyWallData data;
    data.transform.position = {at.x, at.y};
    data.transform.scale = {scale.x, scale.y};
    data.transform.rotate = {0, 0, rotation};
    wall->SetData(data);
    return wall;
  }
};

TEST_F(BouncyTest, EveryContactPlaysTheBounceSoundAndAnimation) {
  BouncyObject* wall = Make({0, 0}, {2, 1}, 0);  // a pad 3.2 wide, its face 0.32 above the centre
  engine::GameObject* ball = t.Ball("Ball", {0, 2}, 0.2f);
  auto* counter = ball->AddComponent<ContactCounter>();
  bool sawSquash = false;
  for (int i = 0; i < 250; ++i) {  // five seconds of bouncing
    t.Frames(1);
    // The squash is short, so the state is sampled after each frame and remembered; a single look
    // at the end could miss it.
    sawSquash = sawSquash || wall->ani->IsInState("Active");
  }
  EXPECT_GE(counter->contacts, 3);
  EXPECT_EQ(t.Plays("bouncy"), counter->contacts);
  EXPECT_TRUE(sawSquash);
}

TEST_F(BouncyTest, AnyBodyTriggersIt) {
  BouncyObject* wall = Make({0, 0}, {1, 1}, 90);  // standing up: a wall facing left and right
  engine::GameObject* lid = t.Lid("Lid", {-2, 0}, {6, 0});
  engine::GameObject* box = t.world.scene().CreateObject("Crate");
  box->transform().SetPosition({2, 0, 0});
  auto* rb = box->AddComponent<engine::Rigidbody2D>();
  rb->SetGravityScale(0);
  box->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.3f});
  rb->SetVelocity({-6, 0});
  t.Run(0.6);
  // One play for the lid from the left and one for the crate from the right.
  EXPECT_EQ(t.Plays("bouncy"), 2);
  EXPECT_LT(t.Pos(lid).x, -1);
  EXPECT_GT(t.Pos(box).x, 1);
  t.Frames(1);
  EXPECT_EQ(wall->ani->currentState(), "Idle");  // the squash is brief
}

TEST_F(BouncyTest, TheWallGivesBackNearlyAllTheSpeed) {
  Make({0, 0}, {1, 1}, 90);
  engine::GameObject* lid = t.Lid("Lid", {-2, 0}, {8, 0});
  t.Run(0.6);
  // The lid came in at +8, so it has to leave at -7.2 or faster.
  EXPECT_LT(t.Body(lid).velocity().x, -8 * 0.9f);
  // A plain wall of the same size keeps almost nothing.
  engine::GameObject* plain = t.world.scene().CreateObject("Plain");
  // Five units higher, so the second throw stays clear of the bouncing wall and of the first lid.
  plain->transform().SetPosition({0, 5, 0});
  plain->AddComponent<engine::BoxCollider2D>()->SetSize({0.64f, 1.6f});
  engine::GameObject* other = t.Lid("Lid2", {-2, 5}, {8, 0});
  t.Run(0.6);
  EXPECT_GT(t.Body(other).velocity().x, -1);
}

TEST_F(BouncyTest, WithEffectsSwitchedOffItAnimatesWithoutSound) {
  SoundManager::SetIsSFXOn(false);
  BouncyObject* wall = Make({0, 0}, {1, 1}, 90);
  t.Lid("Lid", {-2, 0}, {6, 0});
  bool sawSquash = false;
  for (int i = 0; i < 30; ++i) {
    t.Frames(1);
    sawSquash = sawSquash || wall->ani->IsInState("Active");
  }
  EXPECT_TRUE(sawSquash);
  EXPECT_EQ(t.Plays("bouncy"), 0);
  // The checks above use EXPECT, which carries on after a failure, so this restore is reached even
  // then.
  SoundManager::SetIsSFXOn(true);
}

TEST_F(BouncyTest, ReadsBackItsRecord) {
  BouncyObject* wall = Make({3.6f, -1.5f}, {0.5f, 3}, 10);
  BouncyWallData expected;
  expected.transform.position = {3.6f, -1.5f};
  expected.transform.scale = {0.5f, 3};
  expected.transform.rotate = {0, 0, 10};
  EXPECT_EQ(wall->GetData(), expected);
  EXPECT_EQ(wall->transform().localScale().z, 0);
}

}  // namespace
}  // namespace capshot
