/*
 * Drives the physics through whole frames of a world and compares what game code sees, such as
 * transforms, velocities, queries and collision messages, with values worked out by hand. Each
 * test gets its own fixture, and so a new world, places its boxes, runs some time and then looks.
 * Messages are checked through a component that writes down what it hears as strings, so one
 * comparison covers kind, partner, order and count. The outline-splitting test at the end of the
 * first group needs no world at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsStage.h"
#include "engine/core/Engine.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

// Records what reaches an object from the physics.
class Probe : public Component {
 public:
  std::vector<std::string> events;
  // Filled on collision entries only, so its indices don't line up with those of events once other
  // messages arrive.
  std::vector<Vec2> relative;
  bool destroySelfOnHit = false;

 protected:
  void OnCollisionEnter2D(const Collision2D& c) override {
    events.push_back("enter:" + c.gameObject->name());
    relative.push_back(c.relativeVelocity);
    if (destroySelfOnHit) gameObject().scene().Destroy(&gameObject());
  }
  void OnCollisionExit2D(const Collision2D& c) override { events.push_back("exit:" + c.gameObject->name()); }
  void OnTriggerEnter2D(Collider2D& other) override {
    events.push_back("tenter:" + other.gameObject().name());
  }
  void OnTriggerExit2D(Collider2D& other) override { events.push_back("texit:" + other.gameObject().name()); }
  // Here other is the object that was hit, which is the probe's own object in these tests, and not
  // the particle's source.
  void OnParticleCollision(GameObject& other, GameObject& emitter) override {
    events.push_back("particle:" + other.name() + " from " + emitter.name());
  }
};

class PhysicsTest : public ::testing::Test, protected engine::test::PhysicsStage {
 protected:
  Rigidbody2D* Body(GameObject* o) { return o->GetComponent<Rigidbody2D>(); }
};

TEST_F(PhysicsTest, ABodyDroppedFromRestFallsAsTheKinematicsSay) {
  GameObject* ball = Box("ball", {0, 100}, {1, 1}, true);
  world.RunFrames(60);  // one second: 50 steps of 0.02 s
  // Semi-implicit Euler: y = y0 - g dt^2 n(n+1)/2.
  const double dt = 0.02, n = 50;
  // This gives 9.81 * 0.0004 * 1275 = 5.003 units of fall. The continuous formula gives 4.905,
  // which the 0.05 tolerance rejects, and so would one step too many or too few, at nearly 0.2
  // units each.
  double expected = 100 - 9.81 * dt * dt * n * (n + 1) / 2;
  EXPECT_NEAR(ball->transform().position().y, expected, 0.05);
  EXPECT_NEAR(Body(ball)->velocity().y, -9.81, 0.05);
}

TEST_F(PhysicsTest, AddForceActsForOneStepOnly) {
  GameObject* o = Box("o", {0, 0}, {1, 1}, true);
  Rigidbody2D* rb = Body(o);
  rb->SetGravityScale(0);
  rb->SetMass(2);
  world.RunFrame(0.02);
  rb->AddForce({100, 0});
  world.RunFrame(0.02);
  EXPECT_NEAR(rb->velocity().x, 100.0 / 2 * 0.02, 1e-4);
  world.RunFrame(0.02);
  // The velocity stays at 100 / 2 * 0.02 = 1; a force left in place would have made it 2 after
  // this second step.
  EXPECT_NEAR(rb->velocity().x, 1.0, 1e-4);
}

TEST_F(PhysicsTest, MassCarriesAMatchingInertia) {
  GameObject* o = Box("o", {0, 0}, {2, 1}, true);
  Rigidbody2D* rb = Body(o);
  rb->SetGravityScale(0);
  rb->SetMass(3);
  world.RunFrame(0.02);
  // A 2 x 1 box: I = m (w^2 + h^2) / 12 about its centre.
  EXPECT_NEAR(rb->inertia(), 3 * (4 + 1) / 12.0, 1e-4);
  // The inertia is 1.25, so the torque is 12.5. One step then gives 0.2 rad/s, which
  // angularVelocity reports in degrees, about 11.46.
  rb->AddTorque(rb->inertia() * 10);  // alpha = 10 rad/s^2 for one step
  world.RunFrame(0.02);
  EXPECT_NEAR(rb->angularVelocity(), 10 * 0.02 * kRad2Deg, 0.05);
}

TEST_F(PhysicsTest, FreezeConstraintsHoldUnderAPush) {
  struct Case {
    int constraints;
    bool xMoves, yMoves, turns;
  };
  for (Case c : {Case{FreezePositionX, false, true, true}, Case{FreezePositionY, true, false, true},
                 Case{FreezeRotation, true, true, false}, Case{FreezeAll, false, false, false}}) {
    GameObject* o = Box("o", {0, 0}, {1, 1}, true);
    Rigidbody2D* rb = Body(o);
    rb->SetGravityScale(0);
    rb->SetConstraints(c.constraints);
    world.RunFrame(0.02);
    rb->AddForce({500, 500});
    rb->AddTorque(50);
    world.RunFrames(10, 0.02);
    Vec3 p = o->transform().position();
    // Comparing two booleans tests both directions: a frozen axis must hold, and a free one must
    // really have moved.
    EXPECT_EQ(std::fabs(p.x) > 0.1f, c.xMoves) << c.constraints;
    EXPECT_EQ(std::fabs(p.y) > 0.1f, c.yMoves) << c.constraints;
    EXPECT_EQ(std::fabs(o->transform().rotationZ()) > 1, c.turns) << c.constraints;
    world.scene().Destroy(o);
    // The next case puts its box on the same spot, so the old one has to be gone first or the two
    // would collide.
    world.RunFrame(0.02);
  }
}

TEST_F(PhysicsTest, ATriggerReportsEachBodyOnceOnEntryAndOnExit) {
  GameObject* area = Box("area", {0, 0}, {4, 4}, false);
  area->GetComponent<BoxCollider2D>()->SetTrigger(true);
  auto* probe = area->AddComponent<Probe>();
  GameObject* a = Box("a", {0, 5}, {1, 1}, true);
  Box("b", {1, 8}, {1, 1}, true);
  world.RunSeconds(3);
  // The area reaches from -2 to 2 and the boxes are 0.5 in half height. Box a enters after falling
  // 2.5 units (0.71 s) and leaves after 7.5 (1.24 s); b enters after 5.5 (1.06 s) and leaves after
  // 10.5 (1.46 s). Both are therefore inside for a while, which fixes this interleaved order.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"tenter:a", "tenter:b", "texit:a", "texit:b"}));
  (void)a;
}

TEST_F(PhysicsTest, AFastBodyCrossingASmallTriggerReportsItOnce) {
  GameObject* star = Box("star", {5, 0}, {0.5f, 0.5f}, false);
  star->GetComponent<BoxCollider2D>()->SetTrigger(true);
  auto* probe = star->AddComponent<Probe>();
  GameObject* lid = world.scene().CreateObject("lid");
  auto* rb = lid->AddComponent<Rigidbody2D>();
  lid->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
  rb->SetGravityScale(0);
  rb->SetContinuousCollision(true);
  // Steps end at x = 4 and x = 6, while the star covers 4.75 to 5.25 and the lid's radius is 0.1.
  // Both events must come from the path between the two.
  rb->SetVelocity({100, 0});  // 2 units a step: it never overlaps the star at a step's end
  world.RunSeconds(0.3);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"tenter:lid", "texit:lid"}));
}

TEST_F(PhysicsTest, ContactsReportTheSignedRelativeVelocity) {
  GameObject* target = Box("target", {0, 0}, {1, 1}, true);
  Body(target)->SetGravityScale(0);
  auto* targetProbe = target->AddComponent<Probe>();
  GameObject* bullet = Box("bullet", {-3, 0}, {1, 1}, true);
  Body(bullet)->SetGravityScale(0);
  auto* bulletProbe = bullet->AddComponent<Probe>();
  Body(bullet)->SetVelocity({8, 0});
  world.RunSeconds(1);
  ASSERT_FALSE(targetProbe->relative.empty());
  // Relative velocity is the other body's minus one's own, taken before the hit is resolved: 8 - 0
  // for the target and 0 - 8 for the bullet.
  EXPECT_NEAR(targetProbe->relative[0].x, 8, 0.01);  // the other comes at us at +8
  EXPECT_NEAR(bulletProbe->relative[0].x, -8, 0.01);
  EXPECT_EQ(targetProbe->events[0], "enter:bullet");
}

TEST_F(PhysicsTest, AnAreaEffectorPushesAlongItsAngle) {
  GameObject* wind = Box("wind", {0, 0}, {10, 10}, false);
  wind->GetComponent<BoxCollider2D>()->SetTrigger(true);
  wind->transform().SetRotationZ(90);  // local angle 0 turned to point up
  auto* effector = wind->AddComponent<AreaEffector2D>();
  effector->forceMagnitude = 20;
  GameObject* o = Box("o", {0, 0}, {1, 1}, true);
  Body(o)->SetGravityScale(0);
  world.RunSeconds(0.5);
  EXPECT_GT(o->transform().position().y, 0.5f);
  EXPECT_NEAR(o->transform().position().x, 0, 0.01);
  effector->useGlobalAngle = true;
  // Stopping the body drops the upward speed from the first half, so the sideways travel measured
  // next comes from the global angle alone.
  Body(o)->SetVelocity({});
  Vec3 before = o->transform().position();
  world.RunSeconds(0.3);
  EXPECT_GT(o->transform().position().x, before.x + 0.2f);
}

TEST_F(PhysicsTest, AParticleHitNamesItsEmitter) {
  GameObject* wall = Box("wall", {3, 0}, {1, 4}, false);
  auto* probe = wall->AddComponent<Probe>();
  GameObject* emitter = world.scene().CreateObject("milkliquid");
  auto hit = physics.ParticleHit({0, 0}, {5, 0}, 0.05f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), wall);
  // The wall is 1 wide around x = 3, so its near face is at 2.5. The point lies on that face and
  // not at the particle's centre, which would be 0.05 short of it.
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-3);
  physics.QueueParticleCollision(*wall, *emitter);
  // Queued hits are handed out while the frame runs, so the probe is read only after it.
  world.RunFrame(0.02);
  EXPECT_EQ(probe->events, std::vector<std::string>{"particle:wall from milkliquid"});
  // The wall's top is at y = 2, so this path passes well above it.
  EXPECT_FALSE(physics.ParticleHit({0, 5}, {5, 5}, 0.05f));
}

TEST_F(PhysicsTest, AChildBodyFliesFreeOfItsMovingParentAndStaysItsChild) {
  GameObject* bottle = Box("bottle", {0, 0}, {1, 3}, true);
  Body(bottle)->SetGravityScale(0);
  GameObject* lid = Box("lid", {0, 2}, {0.5f, 0.5f}, true, bottle);
  Body(lid)->SetGravityScale(0);
  world.RunFrame(0.02);
  Body(lid)->SetVelocity({0, 10});
  Body(bottle)->SetVelocity({5, 0});
  world.RunSeconds(0.5);
  EXPECT_EQ(lid->parent(), bottle);
  // The bottle travels about 2.5 units in this time. A lid carried along by its parent's transform
  // would show that in x, while a free one only climbs, to about y = 7.
  EXPECT_NEAR(lid->transform().position().x, 0, 0.05);
  EXPECT_GT(lid->transform().position().y, 6);
  EXPECT_GT(bottle->transform().position().x, 2);
}

TEST_F(PhysicsTest, CollidersOnChildrenJoinTheirParentsBody) {
  GameObject* body = Box("body", {0, 10}, {1, 1}, true);
  GameObject* arm = world.scene().CreateObject("arm", body);
  arm->transform().SetLocalPosition({2, 0});
  arm->AddComponent<BoxCollider2D>();
  world.RunFrame(0.02);
  // The body has already fallen for a step, so the point is read from the transform and not from
  // the starting position.
  auto found = physics.OverlapPoint(arm->transform().position().xy());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->attachedRigidbody(), Body(body));
  EXPECT_NEAR(Body(body)->centerOfMass().x, 1.0f, 1e-3);  // two equal boxes
}

TEST_F(PhysicsTest, DestroyingAnObjectInsideItsCollisionHandlerIsSafe) {
  Box("ground", {0, 0}, {20, 1}, false);
  GameObject* o = Box("o", {0, 3}, {1, 1}, true);
  o->AddComponent<Probe>()->destroySelfOnHit = true;
  // The raw pointer dangles once the object is destroyed; the Ref turns false instead and can
  // still be tested.
  Ref<GameObject> ref(o);
  world.RunSeconds(2);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(physics.OverlapPoint({0, 1.5f}).empty());
}

TEST_F(PhysicsTest, SimulatedOffFreezesTheBodyAndItFollowsItsTransform) {
  GameObject* o = Box("o", {0, 5}, {1, 1}, true);
  Rigidbody2D* rb = Body(o);
  rb->SetSimulated(false);
  world.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(o->transform().position().y, 5);
  // Moved while the body is off, so the body must take up this pose when it is switched on and
  // fall from there, not from y = 5.
  o->transform().SetPosition({3, 7});
  rb->SetSimulated(true);
  world.RunFrame(0.02);
  EXPECT_NEAR(o->transform().position().x, 3, 1e-4);
  EXPECT_LT(o->transform().position().y, 7);
}

TEST_F(PhysicsTest, ASharedMaterialMakesABallBounceBack) {
  auto bouncy = std::make_shared<PhysicsMaterial2D>(1.0f, 0.0f);
  Box("ground", {0, 0}, {20, 1}, false)->GetComponent<BoxCollider2D>()->SetSharedMaterial(bouncy);
  GameObject* ball = world.scene().CreateObject("ball");
  ball->transform().SetPosition({0, 5});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetSharedMaterial(bouncy);
  float highest = 0;
  bool bounced = false;
  for (int i = 0; i < 180; ++i) {
    world.RunFrame(1.0 / 60);
    if (ball->GetComponent<Rigidbody2D>()->velocity().y > 0) bounced = true;
    // Heights count only after the first upward velocity, because the starting height of 5 would
    // otherwise satisfy the check without a bounce.
    if (bounced) highest = std::max(highest, ball->transform().position().y);
  }
  EXPECT_GT(highest, 4.3f);
  // The ground and the ball hold the same material object, so this one change takes the bounce out
  // of both.
  bouncy->SetBounciness(0);  // reaches the fixtures on the next step
  world.RunSeconds(3);
  EXPECT_LT(ball->transform().position().y, 1.2f);
}

TEST(ConvexPiecesTest, SplitsAConcaveOutlineIntoConvexPieces) {
  // An L made of a 3 x 1 foot and a 1 x 2 upright, with an area of 5 and its inner corner at (1,
  // 1).
  std::vector<Vec2> l{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  auto pieces = ConvexPieces(l);
  EXPECT_GE(pieces.size(), 2u);
  float area = 0;
  for (const auto& p : pieces) {
    // The shoelace sum is signed, so a piece wound clockwise would subtract. A total of 5 thus
    // also rules out reversed pieces, gaps and overlaps that change the sum.
    for (size_t i = 0; i < p.size(); ++i) area += Vec2::Cross(p[i], p[(i + 1) % p.size()]) * 0.5f;
    // Box2D's default limit is eight vertices to a polygon.
    EXPECT_LE(p.size(), 8u);
  }
  EXPECT_NEAR(area, 5, 1e-4);
  // Two points enclose no area, so the result is empty.
  EXPECT_EQ(ConvexPieces({{0, 0}, {1, 0}}).size(), 0u);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, ABodyRestingOnARemovedShapeWakesAndFalls) {
  GameObject* shelf = Box("shelf", {0, 0}, {4, 1}, false);
  GameObject* box = Box("box", {0, 1}, {1, 1}, true);
  world.RunSeconds(3);  // long enough to fall asleep
  // An awake box would fall anyway and prove nothing about waking, so the test stops here if it
  // has not gone to sleep.
  ASSERT_FALSE(Body(box)->IsAwake());
  world.scene().Destroy(shelf);
  world.RunSeconds(0.5);
  // The box rested with its centre at about 1, and half a second of free fall covers about 1.2
  // units, enough to pass 0.
  EXPECT_LT(box->transform().position().y, 0);
}

}  // namespace
