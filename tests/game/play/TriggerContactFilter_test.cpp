/*
 * Checks which pairs the contact filter lets Box2D create contacts for: a trigger box meets lids
 * but not other bottle parts, while a trigger with a wind area meets both. Small worlds are built
 * with a zone and a ball, then stepped; the result is read from Box2D's contact lists and from a
 * counter of trigger callbacks. Further tests make sure that solid bodies still collide and that a
 * falling body's path is unchanged. The last one loads a level twice and looks for the filter on
 * the physics world each time.
 */
#include "game/play/TriggerContactFilter.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "levelcheck/LevelSession.h"
#include "support/LevelObjectTestWorld.h"

namespace capshot {
namespace {

using engine::Vec2;

// Counts what enters the trigger it sits on.
class EntryCounter : public engine::Component {
 public:
  int entries = 0;

 protected:
  void OnTriggerEnter2D(engine::Collider2D&) override { ++entries; }
};

// Both pointers are borrowed from the test world's scene and are valid only as long as that world
// lives.
struct Zone {
  engine::GameObject* object;
  EntryCounter* counter;
};

// A static trigger box, as pickups and teleports have, optionally a wind area.
Zone MakeZone(test::LevelObjectTestWorld& t, Vec2 at, bool wind) {
  engine::GameObject* zone = t.world.scene().CreateObject("Zone");
  zone->transform().SetPosition({at.x, at.y, 0});
  auto* box = zone->AddComponent<engine::BoxCollider2D>();
  box->SetSize({1, 1});
  box->SetTrigger(true);
  // The force is zero, so the area counts as wind for the filter but does not push the ball out of
  // the zone.
  if (wind) zone->AddComponent<engine::AreaEffector2D>()->forceMagnitude = 0;
  return {zone, zone->AddComponent<EntryCounter>()};
}

// Takes the body from the first fixture; an object without a collider, or whose collider has no
// fixtures yet, gives null.
const b2Body* BodyOf(engine::GameObject* o) {
  auto* c = o->GetComponent<engine::Collider2D>();
  return c && !c->fixtures().empty() ? c->fixtures().front()->GetBody() : nullptr;
}

bool HasContact(engine::GameObject* a, engine::GameObject* b) {
  const b2Body* from = BodyOf(a);
  const b2Body* to = BodyOf(b);
  if (!from || !to) return false;
  // Box2D lists a contact on both of its bodies, so walking one list is enough. The list also
  // holds pairs whose bounding boxes overlap without touching, so a hit means that the filter let
  // the pair through.
  for (const b2ContactEdge* edge = from->GetContactList(); edge; edge = edge->next)
    if (edge->other == to) return true;
  return false;
}

// The rule is built on the world's physics, so the world is declared first and destroyed last.
class TriggerContactFilterTest : public ::testing::Test {
 protected:
  test::LevelObjectTestWorld t;
  TriggerContactFilter rule{t.physics};
  void SetUp() override { rule.Install(); }
};

TEST_F(TriggerContactFilterTest, ATriggerMeetsOnlyLidsAndWindAreasMeetEverything) {
  struct Case {
    const char* what;
    bool lidTag;
    std::string name;
    bool wind;
    bool meets;
  };
  const Case cases[] = {
      {"a bottle part in a pickup", false, "wine_0", false, false},
      {"a lid by its tag", true, "Cap", false, true},
      {"a lid by its name (the gate button's rule)", false, "Lid2", false, true},
      {"a bottle part in a wind area", false, "wine_0", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own world and its own rule, which hide the fixture's, so no contact or
    // count carries over.
    test::LevelObjectTestWorld w;
    TriggerContactFilter rule(w.physics);
    rule.Install();
    Zone zone = MakeZone(w, {0, 0}, c.wind);
    // The ball starts at the centre of the 1 by 1 zone and overlaps it from the first step, so a
    // missing contact can only come from the filter.
    engine::GameObject* visitor = w.Ball(c.name, {0, 0}, 0.2f, 0);
    if (c.lidTag) visitor->SetTag("lid");
    w.Frames(3);
    EXPECT_EQ(HasContact(visitor, zone.object), c.meets);
    // Three frames of overlap still count as one entry, because the callback marks the start of a
    // contact.
    EXPECT_EQ(zone.counter->entries, c.meets ? 1 : 0);
  }
}

TEST_F(TriggerContactFilterTest, SolidPairsStillCollide) {
  engine::GameObject* ground = t.world.scene().CreateObject("Ground");
  ground->transform().SetPosition({0, -1, 0});
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({4, 0.5f});
  engine::GameObject* ball = t.Ball("wine_0", {0, 0});
  t.Run(1.5);
  EXPECT_TRUE(HasContact(ball, ground));
  // The ground's centre is at -1, its half height is 0.25 and the ball's radius is 0.2, so the
  // ball rests at -0.55, give or take the solver's small error.
  EXPECT_NEAR(t.Pos(ball).y, -1 + 0.25f + 0.2f, 0.02f);
}

// A bottle falling through a pickup onto the ground: the rule takes the pickup's contact away and
// nothing else, so the fall is the same to the last bit.
TEST_F(TriggerContactFilterTest, WhatMovesMovesExactlyAsWithoutTheRule) {
  auto fall = [](bool withRule) {
    test::LevelObjectTestWorld w;
    TriggerContactFilter rule(w.physics);
    // The rule object exists in both runs, so installing it is the one difference between them.
    if (withRule) rule.Install();
    MakeZone(w, {0.1f, -0.4f}, false);
    engine::GameObject* ground = w.world.scene().CreateObject("Ground");
    ground->transform().SetPosition({0, -1.5f, 0});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({4, 0.5f});
    engine::GameObject* ball = w.Ball("wine_0", {0, 1});
    test::LevelObjectTestWorld::Body(ball).SetVelocity({0.3f, 0});
    std::vector<float> path;
    for (int i = 0; i < 90; ++i) {
      w.Frames(1);
      const b2Body* body = test::LevelObjectTestWorld::Body(ball).body();
      path.push_back(body->GetPosition().x);
      path.push_back(body->GetPosition().y);
      path.push_back(body->GetAngle());
    }
    return path;
  };
  const std::vector<float> with = fall(true);
  const std::vector<float> without = fall(false);
  ASSERT_EQ(with.size(), without.size());
  // The comparison is exact on purpose. Each frame adds x, y and angle, 270 values in all, so
  // value 7 is y in the third frame.
  for (size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "value " << i;
}

TEST(TriggerContactFilterInPlay, EachLoadPutsTheRuleOnTheNewPhysicsWorld) {
  levelcheck::LevelSession session(CAPSHOT_FIXTURES_DIR "/play", CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
  for (int attempt = 0; attempt < 2; ++attempt) {
    session.Attempt(1, {{0, 0.2}});
    auto* physics = session.world().GetSystem<engine::PhysicsWorld2D>();
    ASSERT_NE(physics, nullptr);
    // Box2D has a default filter of its own, so a pointer that is not null would prove nothing;
    // the cast checks the type.
    EXPECT_NE(dynamic_cast<TriggerContactFilter*>(physics->box2d().GetContactManager().m_contactFilter),
              nullptr);
  }
}

}  // namespace
}  // namespace capshot
