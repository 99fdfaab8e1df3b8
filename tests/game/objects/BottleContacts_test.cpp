/*
 * Checks how a bottle answers contacts with other bottles and with flying lids, and what happens
 * once it leaves the playing band. Most tests build a collision by hand and pass it straight to
 * the struck bottle's ForceController, so that partner and velocity are exact; two let moving
 * bodies collide in the physics. The results are read from the controller's hit counts, the crack
 * and broken flags of BottleAnimation, the sounds played and the scene's report. Bottles are added
 * first and GoLive is called before contacts are delivered.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collision2D.h"
#include "game/objects/BottleAnimation.h"
#include "game/objects/LidCheck.h"
#include "support/BottleScene.h"

namespace capshot::test {
namespace {

using engine::Vec2;

// A contact as the physics hands it to the bottle it hits.
engine::Collision2D Hit(engine::GameObject& self, engine::GameObject& other, Vec2 relative) {
  engine::Collision2D c;
  c.collider = self.GetComponent<engine::Collider2D>();
  c.otherCollider = other.GetComponent<engine::Collider2D>();
  c.rigidbody = self.GetComponent<engine::Rigidbody2D>();
  c.otherRigidbody = other.GetComponent<engine::Rigidbody2D>();
  // The collision is seen from the struck side: collider and rigidbody belong to self, while
  // gameObject, like the other fields, names the partner.
  c.gameObject = &other;
  c.relativeVelocity = relative;
  return c;
}

// Looks the controller up on each call, because a broken wine bottle has lost it; a later contact
// is then dropped.
void Deliver(engine::GameObject& self, const engine::Collision2D& c) {
  if (auto* controller = self.GetComponent<ForceController>()) controller->HandleContact(c);
}

struct HitCase {
  Vec2 relative;
  bool counts;
};
class BottleHitByVelocity : public ::testing::TestWithParam<HitCase> {};

TEST_P(BottleHitByVelocity, SignedComponentsAbove5Count) {
  BottleScene scene;
  engine::GameObject* soda = scene.AddBottle("soda1", {0, 0});
  // The names must differ, since a hit from a bottle of the same name is not counted.
  engine::GameObject* other = scene.AddBottle("wine_0", {3, 0}, 0, "wine_a");
  scene.GoLive();
  Deliver(*soda, Hit(*soda, *other, GetParam().relative));
  EXPECT_EQ(soda->GetComponent<ForceController>()->CountHitByBottle(), GetParam().counts ? 1 : 0);
  EXPECT_EQ(scene.Plays("glassHit1"), GetParam().counts ? 1 : 0);
}

// A single component above 5 is enough and its sign matters. {0, 6} counts by y alone, while {5,
// 5} does not, although its length is about 7.07: the limit is exclusive and applies to
// components, not to the length.
INSTANTIATE_TEST_SUITE_P(Velocities, BottleHitByVelocity,
                         ::testing::Values(HitCase{{8, 0}, true}, HitCase{{-8, 0}, false},
                                           HitCase{{0, 6}, true}, HitCase{{5, 5}, false},
                                           HitCase{{-9, -9}, false}));

TEST(BottleContacts, ThreeHardHitsFromDifferentBottlesBreakAWineBottle) {
  BottleScene scene;
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  // The three sodas share a template, so each gets its own name; otherwise the second and third
  // would be ignored as repeats of the first.
  engine::GameObject* a = scene.AddBottle("soda1", {3, 0}, 0, "soda_a");
  engine::GameObject* b = scene.AddBottle("soda1", {6, 0}, 0, "soda_b");
  engine::GameObject* c = scene.AddBottle("soda1", {9, 0}, 0, "soda_c");
  scene.GoLive();
  auto* anim = wine->GetComponent<BottleAnimation>();
  // Taken before the break, because the controller that holds the lid is removed with it.
  engine::Ref<engine::GameObject> lid = wine->GetComponent<ForceController>()->_libObject;
  Deliver(*wine, Hit(*wine, *a, {8, 0}));
  Deliver(*wine, Hit(*wine, *a, {8, 0}));  // the same name again: ignored
  EXPECT_EQ(scene.Plays("glassHit1"), 1);
  EXPECT_FALSE(anim->crack);
  // The second hit that counts cracks the bottle, and the third one from a new name breaks it.
  Deliver(*wine, Hit(*wine, *b, {0, 9}));
  EXPECT_EQ(scene.Plays("glassHit2"), 1);
  EXPECT_TRUE(anim->crack);
  Deliver(*wine, Hit(*wine, *c, {7, 0}));
  EXPECT_TRUE(anim->broken);
  EXPECT_EQ(scene.Plays("glassHit3"), 1);
  EXPECT_EQ(scene.report.broken, std::vector<std::string>{"wine_0"});
  EXPECT_EQ(scene.report.shots, 1);  // it never launched: the break-away counts its shot
  EXPECT_EQ(wine->GetComponent<ForceController>(), nullptr);
  ASSERT_TRUE(lid);
  EXPECT_EQ(lid->parent(), nullptr);  // the lid fell off as a free body
  EXPECT_TRUE(lid->GetComponent<LidCheck>()->IsFree());
  scene.world().RunFrames(2);
  EXPECT_TRUE(wine->Find("Broken")->activeSelf());
}

TEST(BottleContacts, SameNamedBottlesNeverCrackEachOther) {
  BottleScene scene;
  scene.Floor(-1.5f);
  engine::GameObject* left = scene.AddBottle("wine_0", {-3, 0});
  engine::GameObject* right = scene.AddBottle("wine_0", {3, 0});
  scene.GoLive();
  // The speed of 9 is over the limit of 5, so the shared name alone keeps the count at 0.
  for (int i = 0; i < 3; ++i) Deliver(*left, Hit(*left, *right, {9, 0}));
  EXPECT_EQ(left->GetComponent<ForceController>()->CountHitByBottle(), 0);
  // And with real bodies thrown at each other.
  left->GetComponent<engine::Rigidbody2D>()->SetVelocity({12, 0});
  // The bodies close at 24 units per second from 6 units apart, so one second leaves ample time
  // for them to meet.
  right->GetComponent<engine::Rigidbody2D>()->SetVelocity({-12, 0});
  scene.world().RunSeconds(1);
  EXPECT_EQ(left->GetComponent<ForceController>()->CountHitByBottle(), 0);
  EXPECT_EQ(right->GetComponent<ForceController>()->CountHitByBottle(), 0);
  EXPECT_TRUE(scene.report.broken.empty());
}

TEST(BottleContacts, ARealHitFromAMovingBottleCounts) {
  BottleScene scene;
  scene.Floor(-1.1f);
  engine::GameObject* soda = scene.AddBottle("soda1", {0, 0});
  engine::GameObject* thrown = scene.AddBottle("wine_0", {-4, 0.5f}, 0, "thrown");
  scene.GoLive();
  thrown->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  thrown->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
  // At 10 units per second the 4 units between the centres take at most 0.4 s, so the hit falls
  // inside this run.
  scene.world().RunSeconds(0.6);
  EXPECT_EQ(soda->GetComponent<ForceController>()->CountHitByBottle(), 1);
}

// Lids launched by the game from real bottles; each has a name of its own.
std::vector<engine::GameObject*> Launch(BottleScene& scene,
                                        const std::vector<engine::GameObject*>& shooters) {
  std::vector<engine::GameObject*> lids;
  for (engine::GameObject* s : shooters) {
    ForceController* c = s->GetComponent<ForceController>();
    // Fetched before the touch; the check after three frames confirms that each lid has left its
    // bottle, which the tests below rely on.
    lids.push_back(c->_libObject.get());
    c->OnTouchMe();
  }
  scene.world().RunFrames(3);
  for (engine::GameObject* l : lids) EXPECT_TRUE(l->GetComponent<LidCheck>()->IsFree()) << l->name();
  return lids;
}

TEST(BottleContacts, ThreeLidHitsOnMilkFreeItsLidWithoutShards) {
  BottleScene scene;
  engine::GameObject* milk = scene.AddBottle("milk_1", {0, 0});
  std::vector<engine::GameObject*> shooters;
  // The shooters stand at x = -12, -8 and -4 and 20 units up, so their lids fly well clear of the
  // milk and only the contacts delivered by hand reach it.
  for (int i = 0; i < 3; ++i) shooters.push_back(scene.AddBottle("soda1", {-12.0f + 4 * i, 20}));
  scene.GoLive();
  const std::vector<engine::GameObject*> lids = Launch(scene, shooters);
  auto* anim = milk->GetComponent<BottleAnimation>();
  engine::Ref<engine::GameObject> ownLid = milk->GetComponent<ForceController>()->_libObject;
  // The relative velocity is zero on purpose: the speed limit for bottles does not apply to lids.
  Deliver(*milk, Hit(*milk, *lids[0], {0, 0}));
  Deliver(*milk, Hit(*milk, *lids[0], {0, 0}));  // the same lid bumping again counts once
  EXPECT_FALSE(anim->crack);
  Deliver(*milk, Hit(*milk, *lids[1], {0, 0}));
  EXPECT_TRUE(anim->crack);
  Deliver(*milk, Hit(*milk, *lids[2], {0, 0}));
  EXPECT_TRUE(anim->broken);
  ASSERT_TRUE(ownLid);
  EXPECT_EQ(ownLid->parent(), nullptr);
  EXPECT_TRUE(ownLid->GetComponent<LidCheck>()->IsFree());
  EXPECT_TRUE(scene.report.broken.empty());
  // Unlike a broken wine bottle, the carton keeps its controller and is not reported as broken.
  EXPECT_NE(milk->GetComponent<ForceController>(), nullptr);
  scene.world().RunFrames(2);
  EXPECT_FALSE(milk->Find("Broken")->activeSelf());  // no shards on a carton
  EXPECT_EQ(scene.report.shots, 4);                  // three launches and the carton's break-away
}

TEST(BottleContacts, ACanIgnoresTheThirdLid) {
  BottleScene scene;
  engine::GameObject* can = scene.AddBottle("energyright", {0, 0});
  std::vector<engine::GameObject*> shooters;
  for (int i = 0; i < 3; ++i) shooters.push_back(scene.AddBottle("soda1", {-12.0f + 4 * i, 20}));
  scene.GoLive();
  for (engine::GameObject* lid : Launch(scene, shooters)) Deliver(*can, Hit(*can, *lid, {0, 0}));
  // All three hits are counted, so what a can leaves out is the reaction, not the counting.
  EXPECT_EQ(can->GetComponent<ForceController>()->CountHitByLid(), 3);
  EXPECT_FALSE(can->GetComponent<BottleAnimation>()->broken);
  EXPECT_NE(can->GetComponent<ForceController>()->_libObject->parent(), nullptr);
}

struct OutCase {
  float y;
  const char* templateName;
  bool reported;
};
class FallingOut : public ::testing::TestWithParam<OutCase> {};

TEST_P(FallingOut, ABottleLeavingTheBandGoesThroughTheBreakAway) {
  const OutCase k = GetParam();
  BottleScene scene;
  engine::GameObject* b = scene.AddBottle(k.templateName, {0, k.y});
  engine::Ref<engine::GameObject> lid = b->GetComponent<ForceController>()->_libObject;
  scene.GoLive();
  scene.world().RunSeconds(1.5);
  // Nobody touches the bottle, so this one shot comes from the break-away itself.
  EXPECT_EQ(scene.report.shots, 1);
  EXPECT_FALSE(lid);  // its unused lid is removed
  EXPECT_EQ(scene.report.broken.size(), k.reported ? 1u : 0u);
  EXPECT_EQ(scene.Plays("glassHit3"), k.reported ? 1 : 0);
}

// The can in the third case still counts its shot and loses its lid, but is neither reported as
// broken nor heard breaking.
INSTANTIATE_TEST_SUITE_P(Band, FallingOut,
                         ::testing::Values(OutCase{-45, "wine_1", true}, OutCase{-45, "soda3", true},
                                           OutCase{-45, "cokeleft", false}, OutCase{40.5f, "wine_0", true}));

}  // namespace
}  // namespace capshot::test
