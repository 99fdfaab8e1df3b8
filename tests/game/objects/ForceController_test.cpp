/*
 * Checks what touches, drags and energy drops do to a bottle through its ForceController, and how
 * fast lid and body part at a launch. Some tests push raw pointer events through the input router,
 * while others call OnTouchMe or OnDragMe directly. The effects show only after the world has run
 * some frames, so each test runs frames between acting and checking. Launch speeds are measured by
 * a shared helper that stops at the first frame in which the lid moves.
 */
#include "game/objects/ForceController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/InputRouter.h"
#include "game/looks/FaceAnimation.h"
#include "game/objects/BottleAnimation.h"
#include "game/objects/LidCheck.h"
#include "support/BottleScene.h"

namespace capshot::test {
namespace {

using engine::Vec2;

// Returns null once a break has removed the controller, so callers may dereference the result only
// while the bottle is whole.
ForceController* Controller(engine::GameObject* bottle) { return bottle->GetComponent<ForceController>(); }
// Null when the lid is gone and also when it carries no Rigidbody2D. The bottle itself must still
// have its controller.
engine::Rigidbody2D* LidBody(engine::GameObject* bottle) {
  return Controller(bottle)->_libObject ? Controller(bottle)->_libObject->GetComponent<engine::Rigidbody2D>()
                                        : nullptr;
}

// Runs until the lid has flown one physics step; returns the lid's and the body's velocities then.
struct LaunchMeasure {
  Vec2 lid;
  Vec2 body;
  // The body's velocity one frame before the lid moved; subtracting it from body leaves the
  // recoil.
  Vec2 bodyBefore;
};
// Touches the bottle once, then advances frame by frame until the lid has a speed, and keeps the
// velocities of that frame.
LaunchMeasure TouchAndMeasure(BottleScene& scene, engine::GameObject* bottle) {
  ForceController* c = Controller(bottle);
  auto* body = bottle->GetComponent<engine::Rigidbody2D>();
  LaunchMeasure out;
  out.bodyBefore = body->velocity();
  c->OnTouchMe();
  for (int i = 0; i < 10; ++i) {
    // Sampled anew in each frame, so that speed gathered by falling before the launch does not
    // enter the recoil.
    Vec2 before = body->velocity();
    scene.world().RunFrame(0.02);
    if (auto* lid = LidBody(bottle); lid && lid->velocity().SqrLength() > 0) {
      out.lid = lid->velocity();
      out.body = body->velocity();
      out.bodyBefore = before;
      return out;
    }
  }
  // A lid that never moves within the ten frames raises no failure here; the callers' speed checks
  // have to catch it.
  return out;
}

TEST(ForceController, WineTouchesPopCrackBreakThenNothing) {
  BottleScene scene;
  scene.Floor(-1.5f);
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  // Touches come as real pointer presses on the bottle's touch area.
  engine::GameObject* cam = scene.world().scene().CreateObject("Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(8);
  // Turns a world point into the objects whose colliders cover it, which lets a press on the
  // screen find the bottle's touch area.
  scene.world().GetSystem<engine::InputRouter>()->SetWorldPicker([&scene](Vec2 p) {
    std::vector<engine::GameObject*> out;
    for (auto* collider : scene.physics().OverlapPoint(p)) out.push_back(&collider->gameObject());
    return out;
  });
  int pointer = 0;
  auto tap = [&] {
    // The position is read at each tap, because the recoil and the break can move the bottle.
    const Vec2 at = camera->WorldToScreenPoint(wine->transform().position().xy());
    scene.world().input().PushPointer({engine::RawPointerEvent::Type::Down, pointer, at});
    scene.world().RunFrames(1);
    // Down and Up get a frame each, and the pointer id rises only after the Up, so the next tap
    // comes from a new pointer.
    scene.world().input().PushPointer({engine::RawPointerEvent::Type::Up, pointer++, at});
    scene.world().RunFrames(1);
  };
  scene.GoLive();
  ForceController* c = Controller(wine);
  auto* anim = wine->GetComponent<BottleAnimation>();

  tap();
  scene.world().RunFrames(3);
  EXPECT_EQ(c->CountClick(), 1);
  EXPECT_TRUE(c->IsShooted());
  EXPECT_EQ(scene.report.shots, 1);
  ASSERT_NE(LidBody(wine), nullptr);
  // The wine lid starts at about 4400 * 0.02 / 1.2 = 73 units per second, so 30 leaves room for
  // what gravity takes in these frames.
  EXPECT_GT(LidBody(wine)->velocity().y, 30);
  EXPECT_FALSE(anim->crack);

  c->OnTouchMe();
  scene.world().RunFrames(2);
  EXPECT_TRUE(anim->crack);
  EXPECT_EQ(scene.Plays("glassHit2"), 1);
  ASSERT_TRUE(c->CurrentFaceAnimation());  // the face made from the face template
  EXPECT_TRUE(c->CurrentFaceAnimation()->lose);
  EXPECT_TRUE(wine->Find("Intact/Crack")->activeSelf());

  // The third touch breaks the bottle and removes the controller, so c must not be used from here
  // on.
  c->OnTouchMe();
  scene.world().RunFrames(2);
  EXPECT_TRUE(anim->broken);
  EXPECT_EQ(scene.report.broken, std::vector<std::string>{"wine_0"});
  EXPECT_EQ(scene.Plays("glassHit3"), 1);
  EXPECT_EQ(wine->GetComponent<ForceController>(), nullptr);  // a passive, broken body now
  EXPECT_TRUE(wine->Find("Broken")->activeSelf());
  EXPECT_FALSE(wine->Find("Intact")->activeSelf());
  // The shot was counted at the launch, so the break adds none. A bottle that breaks before
  // launching counts its shot then.
  EXPECT_EQ(scene.report.shots, 1);

  // A fourth touch reaches nothing: the touch area finds no controller.
  tap();
  scene.world().RunFrames(2);
  EXPECT_EQ(scene.report.broken.size(), 1u);
  EXPECT_EQ(scene.Plays("glassHit3"), 1);
  EXPECT_EQ(scene.Plays("glassHit2"), 1);
  EXPECT_EQ(scene.report.shots, 1);
  EXPECT_TRUE(wine->Find("Broken")->activeSelf());
}

TEST(ForceController, TouchesBeforePlayOrWithoutALevelAreIgnored) {
  BottleScene scene;
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  scene.GoLive();
  // With the level not live, both a touch and a drag must be dropped.
  scene.report.live = false;
  Controller(wine)->OnTouchMe();
  Controller(wine)->OnDragMe();
  scene.world().RunFrames(3);
  EXPECT_FALSE(Controller(wine)->IsShooted());
  // Now there is no level to ask at all, and a touch must still be ignored without failing.
  LevelReport::Install(nullptr, nullptr);
  Controller(wine)->Touched();
  scene.world().RunFrames(3);
  EXPECT_FALSE(Controller(wine)->IsShooted());
  EXPECT_EQ(scene.report.shots, 0);
}

TEST(ForceController, ADragCountsAsTheFirstTouchOnce) {
  BottleScene scene;
  scene.Floor(-1.5f);
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  scene.GoLive();
  ForceController* c = Controller(wine);
  // Both drags arrive before a frame has run, and still only one touch and one shot may come of
  // them.
  c->OnDragMe();
  c->OnDragMe();
  scene.world().RunFrames(3);
  EXPECT_EQ(c->CountClick(), 1);
  EXPECT_EQ(scene.report.shots, 1);
  EXPECT_NE(LidBody(wine), nullptr);
  // Once the first touch is spent, a drag leaves the count at 1, while the real touch below raises
  // it to 2.
  c->OnDragMe();
  EXPECT_EQ(c->CountClick(), 1);
  c->OnTouchMe();  // continues the count: the crack
  scene.world().RunFrames(1);
  EXPECT_EQ(c->CountClick(), 2);
  EXPECT_TRUE(wine->GetComponent<BottleAnimation>()->crack);
}

TEST(ForceController, TouchAreaTakesRealPointerEvents) {
  BottleScene scene;
  scene.Floor(-1.5f);
  engine::GameObject* cam = scene.world().scene().CreateObject("Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(8);
  auto* router = scene.world().GetSystem<engine::InputRouter>();
  router->SetWorldPicker([&scene](Vec2 p) {
    std::vector<engine::GameObject*> out;
    for (auto* c : scene.physics().OverlapPoint(p)) out.push_back(&c->gameObject());
    return out;
  });
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  scene.GoLive();
  const Vec2 screen = camera->WorldToScreenPoint({0, 0});
  scene.world().input().PushPointer({engine::RawPointerEvent::Type::Down, 0, screen});
  scene.world().RunFrames(1);
  scene.world().input().PushPointer({engine::RawPointerEvent::Type::Up, 0, screen});
  scene.world().RunFrames(3);
  EXPECT_EQ(Controller(wine)->CountClick(), 1);
  EXPECT_EQ(scene.report.shots, 1);
  // A press that turns into a drag: the press is the first touch and the drag adds nothing.
  engine::GameObject* soda = scene.AddBottle("soda1", {4, 0});
  // Called again because the soda was added after the first call.
  scene.GoLive();
  const Vec2 s2 = camera->WorldToScreenPoint({4, 0});
  scene.world().input().PushPointer({engine::RawPointerEvent::Type::Down, 1, s2});
  scene.world().RunFrames(1);
  // Five moves of 8 pixels, one per frame, carry the pointer 40 pixels from the press, where it is
  // then released.
  for (int i = 1; i <= 5; ++i) {
    scene.world().input().PushPointer({engine::RawPointerEvent::Type::Move, 1, s2 + Vec2{8.0f * i, 0}});
    scene.world().RunFrames(1);
  }
  scene.world().input().PushPointer({engine::RawPointerEvent::Type::Up, 1, s2 + Vec2{40, 0}});
  scene.world().RunFrames(3);
  EXPECT_EQ(Controller(soda)->CountClick(), 1);
  // One shot from the wine and one from the soda.
  EXPECT_EQ(scene.report.shots, 2);
}

TEST(ForceController, MovingBottleOffersALargerTouchArea) {
  BottleScene scene;
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  scene.GoLive();
  ForceController* c = Controller(wine);
  auto* body = wine->GetComponent<engine::Rigidbody2D>();
  // Without gravity the vertical speed stays as set, so the checks depend on the chosen numbers
  // alone.
  body->SetGravityScale(0);
  body->SetVelocity({3.5f, 0});
  scene.world().RunFrames(2);
  EXPECT_TRUE(c->IsMoving());
  EXPECT_FLOAT_EQ(c->_touchArea->localScale().x, 1.5f);
  body->SetVelocity({2.9f, 3.2f});  // one component still above 3: keeps moving
  scene.world().RunFrames(2);
  EXPECT_TRUE(c->IsMoving());
  // The length is still about 4.1, above 3, but neither component is, so the bottle counts as
  // resting and its touch area shrinks back.
  body->SetVelocity({2.9f, 2.9f});
  scene.world().RunFrames(2);
  EXPECT_FALSE(c->IsMoving());
  EXPECT_FLOAT_EQ(c->_touchArea->localScale().x, 1.0f);
}

// The launch numbers of the default table: forces last one 0.02 s step.
TEST(ForceController, WineLaunchSpeedsAlongTheBottleToLidLine) {
  BottleScene scene;
  // Lying on its side (lid to the left), floating: the lid line is horizontal, gravity stays out of x.
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0}, 90);
  scene.GoLive();
  const LaunchMeasure l = TouchAndMeasure(scene, wine);
  std::printf("wine lid %.2f %.2f body dv %.2f\n", l.lid.x, l.lid.y, l.body.x - l.bodyBefore.x);
  // Speed is force times time over mass: 4400 * 0.02 / 1.2 = 73.3, negative because the lid points
  // left.
  EXPECT_NEAR(l.lid.x, -4400 * 0.02f / 1.2f, 0.8f);
  EXPECT_NEAR(l.lid.y, 0, 1.0f);
  // The body is pushed the other way with its own force: 7500 * 0.02 / 7 = 21.4. Only the change
  // is compared, not the velocity itself.
  EXPECT_NEAR(l.body.x - l.bodyBefore.x, 7500 * 0.02f / 7, 0.5f);
}

struct KindCase {
  const char* templateName;
  Vec2 lidVelocity;  // upright bottle, world axes
  // Has to exceed the 0.59 that gravity takes off the vertical, yet stay small enough to tell soda
  // at 33.3 from milk at 26.7.
  float tolerance;
};

class LaunchByKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(LaunchByKind, LidLeavesWithTheRowsVelocity) {
  const KindCase k = GetParam();
  BottleScene scene;
  engine::GameObject* bottle = scene.AddBottle(k.templateName, {0, 0});
  scene.GoLive();
  const LaunchMeasure l = TouchAndMeasure(scene, bottle);
  std::printf("%s lid %.2f %.2f |%.2f|\n", k.templateName, l.lid.x, l.lid.y, l.lid.Length());
  EXPECT_NEAR(l.lid.x, k.lidVelocity.x, k.tolerance);
  EXPECT_NEAR(l.lid.y, k.lidVelocity.y, k.tolerance);
}

// Gravity (scale 3) takes 0.59 off the vertical in the first step.
INSTANTIATE_TEST_SUITE_P(Kinds, LaunchByKind,
                         ::testing::Values(KindCase{"cokeleft", {30, 0}, 0.8f},
                                           KindCase{"cokeright", {-30, 0}, 0.8f},
                                           KindCase{"energyleft", {20, 20}, 0.8f},
                                           KindCase{"energyright", {-20, 20}, 0.8f},
                                           KindCase{"soda1", {0, 2000 * 0.02f / 1.2f}, 0.8f},
                                           KindCase{"milk_1", {0, 1600 * 0.02f / 1.2f}, 0.8f}));

TEST(ForceController, CansAndCartonsDoNotCrackFromTouches) {
  BottleScene scene;
  for (const char* name : {"cokeleft", "energyright", "milk_0"}) {
    engine::GameObject* b = scene.AddBottle(name, {0, 10});
    scene.GoLive();
    // Four touches are one more than a wine bottle needs to break.
    for (int i = 0; i < 4; ++i) {
      Controller(b)->OnTouchMe();
      scene.world().RunFrames(2);
    }
    EXPECT_FALSE(b->GetComponent<BottleAnimation>()->crack) << name;
    EXPECT_NE(b->GetComponent<ForceController>(), nullptr) << name;
    // Clears the spot, since the next bottle is added at the same place.
    scene.world().scene().Destroy(b);
  }
  EXPECT_TRUE(scene.report.broken.empty());
  // Twelve touches on three bottles give three shots: only the first touch of each launches.
  EXPECT_EQ(scene.report.shots, 3);
}

TEST(ForceController, MilkPowerUpScalesTheLidButNotTheRecoil) {
  // The default rows give no spin: a wine row that does shows the power-up scaling it.
  auto spinning = [](BottleScene& scene) {
    // The row is changed in a copy, so the scene's own table keeps its values.
    auto table = std::make_shared<DataPhysic>(*scene.table);
    table->data[0].angularVelocity = 100;
    LoadLevelManager::Instance()->InitPhysicData(table);  // the newest scene's world is the current one
  };
  BottleScene plain;
  // Must run before the second scene is created, because the manager's instance belongs to the
  // newest one.
  spinning(plain);
  BottleScene powered;
  spinning(powered);
  engine::GameObject* a = plain.AddBottle("wine_0", {0, 0}, 90);
  engine::GameObject* b = powered.AddBottle("wine_0", {0, 0}, 90);
  plain.GoLive();
  powered.GoLive();
  b->GetComponent<BottleAnimation>()->powerUp = true;
  const LaunchMeasure la = TouchAndMeasure(plain, a);
  const LaunchMeasure lb = TouchAndMeasure(powered, b);
  // The two bottles differ only in the power-up, so the ratio of their lid speeds is its factor.
  // The spin below grows by the same 1.2, while the recoil stays equal.
  EXPECT_NEAR(lb.lid.x / la.lid.x, 1.2f, 0.01f);
  EXPECT_NEAR(LidBody(b)->angularVelocity() / LidBody(a)->angularVelocity(), 1.2f, 0.05f);
  EXPECT_NEAR(lb.body.x - lb.bodyBefore.x, la.body.x - la.bodyBefore.x, 0.01f);
  // The powered lid leaves a trail.
  powered.world().RunFrames(2);
  EXPECT_TRUE(Controller(b)->_libObject->Find("Trail")->GetComponent<engine::TrailRenderer>()->enabled());
  EXPECT_FALSE(Controller(a)->_libObject->Find("Trail")->GetComponent<engine::TrailRenderer>()->enabled());
}

TEST(ForceController, EnergyWingsFloatUntilTheLaunchThenFallAtScaleOne) {
  BottleScene scene;
  scene.Floor(-1.5f);
  // The can just above the wine: its spill rains on the bottle. Where the drops fall comes from the
  // world's seeded source; this seed is one whose spill reaches the wine.
  scene.world().random().Reseed(2);
  engine::GameObject* energy = scene.AddBottle("energyleft", {0, 2});
  engine::GameObject* wine = scene.AddBottle("wine_0", {0.3f, 0});
  scene.GoLive();
  Controller(energy)->OnTouchMe();
  auto* body = wine->GetComponent<engine::Rigidbody2D>();
  // The controller is checked on each pass before it is used, since it disappears if the bottle
  // breaks meanwhile.
  ASSERT_TRUE(
      scene.world().RunUntil([&] { return Controller(wine) && Controller(wine)->IsFlyingEnergy(); }, 1.5));
  ASSERT_NE(Controller(wine), nullptr);
  ASSERT_TRUE(Controller(wine)->IsFlyingEnergy());
  EXPECT_FLOAT_EQ(body->gravityScale(), 0);
  EXPECT_TRUE(wine->Find("Wings")->activeSelf());
  EXPECT_EQ(scene.Plays("wings"), 1);
  // The launch ends the flight: the wings go away and gravity returns at scale 1.
  Controller(wine)->OnTouchMe();
  scene.world().RunFrames(4);
  EXPECT_FLOAT_EQ(body->gravityScale(), 1);
  EXPECT_FALSE(wine->Find("Wings")->activeSelf());
  EXPECT_FALSE(Controller(wine)->IsFlyingEnergy());
  // A launched bottle takes no more wings.
  scene.physics().QueueParticleCollision(*wine, *energy->Find("Spread"));
  scene.world().RunFrames(2);
  EXPECT_FALSE(Controller(wine)->IsFlyingEnergy());
}

TEST(ForceController, SprayBurstsLastAndRepeatAndBlowBodies) {
  BottleScene scene;
  scene.Floor(-1.1f);
  engine::GameObject* spray = scene.AddBottle("sprayright", {0, 0});
  engine::GameObject* soda = scene.AddBottle("soda1", {2.6f, 0});
  scene.GoLive();
  // Gives the bodies time to settle on the floor before the soda's position matters.
  scene.world().RunSeconds(0.5);
  ForceController* c = Controller(spray);
  engine::GameObject* cloud = c->objSpray;
  c->OnTouchMe();
  scene.world().RunFrames(2);
  EXPECT_TRUE(cloud->activeSelf());
  // A burst is neither a counted click nor a shot, which is why the can may spray again and again.
  EXPECT_EQ(c->CountClick(), 0);
  EXPECT_EQ(scene.report.shots, 0);
  c->OnTouchMe();  // ignored while the burst runs
  // Long enough for the burst to end, so the next touch can start a new one.
  scene.world().RunSeconds(1.2);
  EXPECT_FALSE(cloud->activeSelf());
  // The soda began at 2.6, so it must have been pushed by more than 0.3.
  EXPECT_GT(soda->transform().position().x, 2.9f);  // blown away from the nozzle
  c->OnTouchMe();
  scene.world().RunFrames(2);
  EXPECT_TRUE(cloud->activeSelf());
  // Three touches but two sounds: the one made during the first burst had no effect.
  EXPECT_EQ(scene.Plays("spray"), 2);
}

}  // namespace
}  // namespace capshot::test
