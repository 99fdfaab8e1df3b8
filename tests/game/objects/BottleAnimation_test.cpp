/*
 * Checks how a bottle's angle, and whether it has been popped, drive its liquid: the level, the
 * pour, the surface, the mask and the effects around them. Held pins one bottle in a physics
 * scene, Pop() opens it through its touch handler and Tilt() sets its angle, after which the tests
 * run simulated time in steps of 0.02 s and read the animation's state. Drawn adds a camera to a
 * Held bottle and counts liquid pixels, to check the picture as well as the numbers.
 */
#include "game/objects/BottleAnimation.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/BottleScene.h"
#include "support/BuildDir.h"

namespace capshot::test {
namespace {

// A popped bottle held at a fixed angle (no gravity, no spin) to watch its liquid.
struct Held {
  BottleScene scene;
  engine::GameObject* bottle = nullptr;
  BottleAnimation* anim = nullptr;
  explicit Held(const char* templateName) {
    bottle = scene.AddBottle(templateName, {0, 0});
    scene.GoLive();
    auto* body = bottle->GetComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    // Keeps the simulation from turning the bottle, while Tilt() can still set the angle directly.
    body->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
    anim = bottle->GetComponent<BottleAnimation>();
  }
  void Pop() {
    bottle->GetComponent<ForceController>()->OnTouchMe();
    // A few steps for the pop to reach the animation before the test tilts the bottle.
    scene.world().RunFrames(4, 0.02);
  }
  void Tilt(float degrees) { bottle->GetComponent<engine::Rigidbody2D>()->SetRotation(degrees); }
};

TEST(BottleAnimation, LyingAt100DegreesPoursAfterHalfASecondAndEmptiesAt075) {
  Held held("wine_0");
  held.Pop();
  held.Tilt(100);
  held.scene.world().RunSeconds(0.2, 0.02);
  EXPECT_TRUE(held.anim->liquidLost);
  EXPECT_FALSE(held.anim->IsPouring());  // the pour waits for half a second
  const float level0 = held.anim->LiquidLevel();
  // The bottle has now lain for 0.6 s, past the half second wait.
  held.scene.world().RunSeconds(0.4, 0.02);
  EXPECT_TRUE(held.anim->IsPouring());
  // The level sinks from the start and not only once the pour shows: the whole 0.4 s counts, a
  // drop of 0.3. Counted from the half second mark it would be just 0.075.
  EXPECT_NEAR(level0 - held.anim->LiquidLevel(), 0.75f * 0.4f, 0.03f);
  // Upright enough again: the pour stops and the level stays.
  held.Tilt(30);
  held.scene.world().RunFrames(2, 0.02);
  EXPECT_FALSE(held.anim->IsPouring());
  const float level1 = held.anim->LiquidLevel();
  held.scene.world().RunSeconds(0.5, 0.02);
  EXPECT_FLOAT_EQ(held.anim->LiquidLevel(), level1);
}

TEST(BottleAnimation, UpsideDownEmptiesSlowerThenFadesOut) {
  Held held("soda1");
  held.Pop();
  held.Tilt(180.5f);
  held.scene.world().RunSeconds(1.0, 0.02);
  EXPECT_NEAR(held.anim->LiquidLevel(), 1 - 0.5f * 1.0f, 0.05f);
  // At 0.5 a second a full bottle is empty after 2 s. Three in all leave a second for the fade and
  // show that the level stops at 0.
  held.scene.world().RunSeconds(2.0, 0.02);
  EXPECT_FLOAT_EQ(held.anim->LiquidLevel(), 0);
  EXPECT_FLOAT_EQ(held.anim->liquid->color().a, 0);
  EXPECT_FALSE(held.anim->IsPouring());
  EXPECT_FALSE(held.anim->particleLiquid->activeSelf());
}

TEST(BottleAnimation, AClosedBottleKeepsItsLiquidWhateverItsAngle) {
  Held held("wine_1");
  // Tilted without Pop(), at the angle that drains the open bottle above.
  held.Tilt(100);
  held.scene.world().RunSeconds(1.0, 0.02);
  EXPECT_FALSE(held.anim->liquidLost);
  EXPECT_FLOAT_EQ(held.anim->LiquidLevel(), 1);
}

TEST(BottleAnimation, TheNeckOpensAndTheSurfaceStaysLevel) {
  Held held("wine_0");
  held.Pop();
  held.Tilt(45);
  held.scene.world().RunSeconds(0.5, 0.02);
  EXPECT_NEAR(held.anim->openCircle->localScale().x, 0.8f, 1e-4f);  // "Wine Open": up to 0.8
  EXPECT_NEAR(held.anim->openCircleMask->localScale().x, 1, 1e-4f);
  // The bottle leans by 45 degrees, so the surface has to be turned back by as much to read 0.
  EXPECT_NEAR(held.anim->liquidSurface->rotationZ(), 0, 0.01f);
  EXPECT_NEAR(held.anim->liquidSurface->localPosition().y, -7, 1e-4f);
}

TEST(BottleAnimation, ExactQuarterTurnsAreNudged) {
  Held held("soda3");
  held.Tilt(90);
  held.scene.world().RunFrames(2, 0.02);
  EXPECT_NEAR(held.anim->BodyAngle(), 89.9f, 0.01f);
}

// A bottle that has stood still long enough to settle writes nothing new each frame, yet any change
// to what it animates is taken up on the next frame.
TEST(BottleAnimation, ASettledBottleStillAnswersEveryChange) {
  struct Case {
    const char* name;
    std::function<void(Held&)> change;
    // Receives the mask scale and the surface position from before the change, to compare with.
    std::function<void(Held&, engine::Vec3 settledMask, engine::Vec3 settledSurface)> check;
  };
  const Case cases[] = {
      {"mask squeezed from outside",
       [](Held& h) {
         h.anim->liquidMask->SetLocalScale({1, 1, 1});
       },
       [](Held& h, engine::Vec3 mask, engine::Vec3) {
         // The mask eases back over several frames, so after two it lies between the squeezed 1
         // and its resting height. The moved surface in the next case is back at once.
         const float y = h.anim->liquidMask->localScale().y;
         EXPECT_GT(y, 1);  // on its way back to the resting size
         EXPECT_LT(y, mask.y);
       }},
      {"surface moved from outside",
       [](Held& h) {
         h.anim->liquidSurface->SetLocalPosition({3, 3, 0});
       },
       [](Held& h, engine::Vec3, engine::Vec3 surface) {
         EXPECT_EQ(h.anim->liquidSurface->localPosition(), surface);
       }},
      {"body turned", [](Held& h) { h.Tilt(45); },
       [](Held& h, engine::Vec3, engine::Vec3) {
         EXPECT_NEAR(h.anim->liquidSurface->rotationZ(), 0, 0.01f);  // the surface stays level
         // At 45 degrees the factor is 135/180 - 1 = -0.25, so the surface shifts sideways by a
         // quarter of wineLayLevel.
         EXPECT_NEAR(h.anim->liquidSurface->localPosition().x, (135.0f / 180 - 1) * h.anim->wineLayLevel,
                     1e-3f);
       }},
      {"cracked", [](Held& h) { h.anim->crack = true; },
       [](Held& h, engine::Vec3, engine::Vec3) { EXPECT_TRUE(h.anim->bottleCrack->activeSelf()); }},
      {"popped", [](Held& h) { h.anim->shoot = true; },
       [](Held& h, engine::Vec3, engine::Vec3) {
         EXPECT_TRUE(h.anim->particleShoot->activeSelf());
         EXPECT_TRUE(h.anim->liquidLost);
       }},
  };
  for (const Case& c : cases) {
    // A new bottle for each case, so that one change cannot leak into the next.
    Held held("wine_0");
    held.Tilt(30);
    held.scene.world().RunSeconds(3.0, 0.02);
    const engine::Vec3 mask = held.anim->liquidMask->localScale();
    const engine::Vec3 surface = held.anim->liquidSurface->localPosition();
    held.scene.world().RunFrames(5, 0.02);
    // Proves that the bottle really is at rest; if it were still moving, a reaction to the change
    // could not be told from the settling.
    ASSERT_EQ(held.anim->liquidMask->localScale(), mask) << c.name;
    c.change(held);
    held.scene.world().RunFrames(2, 0.02);
    SCOPED_TRACE(c.name);
    c.check(held, mask, surface);
  }
}

TEST(BottleAnimation, MilkDropsGiveAPowerUpThatGlows) {
  BottleScene scene;
  engine::GameObject* milk = scene.AddBottle("milk_1", {-3, 0});
  engine::GameObject* wine = scene.AddBottle("wine_0", {3, 0});
  scene.GoLive();
  auto* anim = wine->GetComponent<BottleAnimation>();
  // The first argument is the bottle that is hit, the second the pour that hits it.
  scene.physics().QueueParticleCollision(*wine, *milk->Find("Pour"));
  // A liquid other than milk gives nothing.
  scene.physics().QueueParticleCollision(*milk, *wine->Find("Pour"));
  // Time for the glow to fade in, as its alpha is checked below.
  scene.world().RunSeconds(0.5, 0.02);
  EXPECT_TRUE(anim->powerUp);
  EXPECT_FALSE(milk->GetComponent<BottleAnimation>()->powerUp);
  EXPECT_TRUE(anim->abilityIcon.front()->activeSelf());
  EXPECT_GT(anim->power.front()->GetComponent<engine::SpriteRenderer>()->color().a, 0.3f);
}

}  // namespace
}  // namespace capshot::test

namespace capshot::test {
namespace {

// The wine bottle drawn with the software renderer, black background, 40 pixels a unit.
struct Drawn {
  Held held{"wine_0"};
  engine::Renderer* renderer = nullptr;
  Drawn() {
    engine::World& w = held.scene.world();
    w.screen() = {270, 480};
    renderer = w.GetSystem<engine::Renderer>();
    engine::GameObject* cam = w.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    // Half the view height: 12 units on 480 pixels make 40 pixels a unit, with the bottle at the
    // centre, pixel (135, 240).
    camera->SetOrthographicSize(6);
    camera->SetBackgroundColor(engine::Color::Black());
  }
  // Pixels of the wine's red liquid (red well above green and blue) around the bottle.
  int LiquidPixels(const std::string& save = "") {
    // Lets the animation take up a new angle before the picture is taken.
    held.scene.world().RunFrames(2, 0.02);
    const engine::RgbaImage frame = renderer->Capture();
    if (!save.empty()) renderer->SaveCapture(BuildDir() + "/" + save);
    int n = 0;
    // A window of 160 by 160 pixels, 2 units to each side of the bottle's position.
    for (int y = 240 - 80; y < 240 + 80; ++y)
      for (int x = 135 - 80; x < 135 + 80; ++x) {
        const auto p = frame.At(x, y);
        // Red must lead and not just be bright: (120, 60, 80) counts, a grey of (200, 200, 200)
        // does not.
        if (p.r > 90 && p.r > p.g + 50 && p.r > p.b + 30) ++n;
      }
    return n;
  }
};

TEST(BottleAnimation, AFallenWineBottleThatHasNotShotKeepsItsLiquid) {
  Drawn d;
  const int upright = d.LiquidPixels("wine_upright.png");
  // Makes sure there is enough liquid in the reference picture for a third of it to mean
  // something.
  ASSERT_GT(upright, 300);
  // The same bottle goes through all the angles, so liquid lost at one would still be missing at
  // the next.
  for (float angle : {95.0f, 265.0f, 180.5f, 40.0f}) {
    d.held.Tilt(angle);
    // Twice the half second after which an open bottle starts to pour.
    d.held.scene.world().RunSeconds(1.0, 0.02);
    const int fallen = d.LiquidPixels("wine_" + std::to_string(static_cast<int>(angle)) + ".png");
    EXPECT_FALSE(d.held.anim->liquidLost) << angle;
    EXPECT_FLOAT_EQ(d.held.anim->LiquidLevel(), 1) << angle;
    EXPECT_GT(fallen, upright / 3) << "at " << angle << " degrees";  // an emptied look kept about 3%
  }
}

}  // namespace
}  // namespace capshot::test
