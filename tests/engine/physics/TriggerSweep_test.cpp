#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/templates/PickupTemplates.h"

namespace {

using namespace engine;

// What a trigger's object hears.
class TriggerLog : public Component {
 public:
  std::vector<std::string> events;

 protected:
  void OnTriggerEnter2D(Collider2D& other) override {
    events.push_back("enter:" + other.gameObject().name());
  }
  void OnTriggerExit2D(Collider2D& other) override { events.push_back("exit:" + other.gameObject().name()); }
};

const std::vector<std::string> kOnce{"enter:lid", "exit:lid"};
const std::vector<std::string> kNever{};

// A world with the game's star at the origin; `log` hears its trigger.
struct StarWorld {
  World world;
  PhysicsWorld2D& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world));
  GameObject* star = nullptr;
  TriggerLog* log = nullptr;
  float starRadius = 0;

  StarWorld() {
    capshot::PickupTemplates::Register(world);
    star = world.templates().Get(capshot::PickupTemplates::kStar).build(world.scene(), nullptr);
    GameObject* pickup = star->Find("Pickup");
    starRadius = pickup->GetComponent<CircleCollider2D>()->radius();
    log = pickup->AddComponent<TriggerLog>();
  }

  // A fast (continuous) body with one box shape.
  Rigidbody2D* Lid(const std::string& name, Vec2 at, Vec2 size, float rotation = 0) {
    GameObject* o = world.scene().CreateObject(name);
    o->transform().SetPosition({at.x, at.y});
    o->transform().SetRotationZ(rotation);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0);
    rb->SetContinuousCollision(true);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return rb;
  }
};

// A 0.3 x 0.3 lid flies straight past the star along `angle` degrees, its path `offset` from the star's
// centre; returns what the star heard. (Box2D caps a body's travel at 2 units a step: asked for 150
// units/s, the lid flies at 100.)
std::vector<std::string> FlyPast(float speed, float angle, float offset) {
  StarWorld w;
  const Vec2 along = Rotate({1, 0}, angle);
  const Vec2 across{-along.y, along.x};
  // Starts well clear, with the closest approach falling between two steps.
  const float lead = 3.0f + 0.37f * speed * 0.02f;
  Rigidbody2D* lid = w.Lid("lid", across * offset - along * lead, {0.3f, 0.3f});
  lid->SetVelocity(along * speed);
  w.world.RunSeconds(2 * lead / speed + 0.2f);
  return w.log->events;
}

TEST(TriggerSweepTest, AFlyingLidTakesTheStarItGrazesAndNeverOneItMisses) {
  const float half = 0.15f;
  const float starRadius = StarWorld().starRadius;
  for (float speed : {5.0f, 20.0f, 40.0f, 73.0f, 150.0f})
    for (float angle : {0.0f, 30.0f, 45.0f, 90.0f}) {
      // The unturned square reaches this far across its path; touching needs the path nearer than
      // the star's radius plus that.
      const float rad = angle * kDeg2Rad;
      const float touch = starRadius + half * (std::fabs(std::cos(rad)) + std::fabs(std::sin(rad)));
      EXPECT_EQ(FlyPast(speed, angle, touch - 0.02f), kOnce)
          << "graze at " << speed << " u/s, " << angle << " deg";
      EXPECT_EQ(FlyPast(speed, angle, touch + 0.03f), kNever)
          << "miss at " << speed << " u/s, " << angle << " deg";
    }
}

TEST(TriggerSweepTest, AMissOnTheDiagonalAtThreeQuartersIsNoCatch) {
  // The flight seen in play: 0.75 from the star's centre, where touching needs under 0.63.
  for (float speed : {40.0f, 73.0f}) EXPECT_EQ(FlyPast(speed, 45, 0.75f), kNever) << speed;
}

TEST(TriggerSweepTest, ABarThatSweepsThroughTheStarWhileTurningTakesIt) {
  // A 2-long bar turns 85 degrees in one step about a centre below the star: upright in mid-step, its
  // tip reaches into the star, while at both ends of the step it is well clear.
  struct Case {
    float starHeight;
    std::vector<std::string> heard;
  };
  for (const Case& c : {Case{1.3f, {"enter:bar", "exit:bar"}}, Case{1.5f, {}}}) {
    StarWorld w;
    w.star->transform().SetPosition({0, c.starHeight});
    Rigidbody2D* bar = w.Lid("bar", {0, 0}, {2, 0.1f}, 47.5f);
    w.world.RunFrame(0.02);  // the star's trigger moves to where it stands
    bar->SetAngularVelocity(85 / 0.02f);
    w.world.RunFrame(0.02);
    bar->SetAngularVelocity(0);
    EXPECT_NEAR(bar->rotation(), 132.5f, 0.01f);
    w.world.RunSeconds(0.2);
    EXPECT_EQ(w.log->events, c.heard) << c.starHeight;
  }
}

TEST(TriggerSweepTest, ALidThatStopsInsideEntersOnceAndExitsWhenItLeaves) {
  StarWorld w;
  Rigidbody2D* lid = w.Lid("lid", {-4, 0}, {0.3f, 0.3f});
  lid->SetVelocity({100, 0});  // 2 units a step: the second step ends on the star's centre
  w.world.RunFrame(0.02);
  w.world.RunFrame(0.02);
  ASSERT_NEAR(lid->position().x, 0, 1e-3);
  lid->SetVelocity({});
  w.world.RunSeconds(0.5);  // Box2D's own sensor contact sees it as well: still one entry
  EXPECT_EQ(w.log->events, std::vector<std::string>{"enter:lid"});
  lid->SetVelocity({0, 100});
  w.world.RunSeconds(0.2);
  EXPECT_EQ(w.log->events, kOnce);
}

TEST(TriggerSweepTest, ALidMovedAwayBeforeBox2DSawItInsideStillExits) {
  StarWorld w;
  Rigidbody2D* lid = w.Lid("lid", {-4, 0}, {0.3f, 0.3f});
  lid->SetVelocity({100, 0});
  w.world.RunFrame(0.02);
  w.world.RunFrame(0.02);
  ASSERT_EQ(w.log->events, std::vector<std::string>{"enter:lid"});
  lid->SetVelocity({});
  lid->gameObject().transform().SetPosition({0, 21});
  w.world.RunSeconds(0.2);
  EXPECT_EQ(w.log->events, kOnce);
  lid->SetVelocity({0, -100});  // and it may come back for another pass, between two steps
  w.world.RunSeconds(0.5);
  EXPECT_EQ(w.log->events, (std::vector<std::string>{"enter:lid", "exit:lid", "enter:lid", "exit:lid"}));
}

}  // namespace
