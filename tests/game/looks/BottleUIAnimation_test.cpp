/*
 * Builds a card bottle from UI objects, runs it frame by frame and checks its colours, its
 * blinking and the drift of face and pupils. The component is observed from outside: the tests
 * compare its public timers and move flags with those of the previous frame to find where a blink
 * starts or a drift ends.
 */
#include "game/looks/BottleUIAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "game/looks/FaceRandom.h"

namespace capshot {
namespace {

// A chapter-card bottle as the card screen lays it out: outline and body images, a face with
// open and blinking eyes, and pupils inside the face.
class BottleUIAnimationTest : public ::testing::Test {
 protected:
  BottleUIAnimationTest() {
    // Seeded before the component exists, so that what it draws later repeats from run to run and
    // the minimum counts in the tests hold steadily.
    FaceRandom::Seed(99);
    engine::Scene& s = world.scene();
    engine::GameObject* root = s.CreateObject("card bottle");
    root->AddComponent<engine::RectTransform>();
    bottle = root->AddComponent<BottleUIAnimation>();
    auto image = [&](const char* name) {
      engine::GameObject* g = s.CreateObject(name, root);
      g->AddComponent<engine::RectTransform>();
      return g->AddComponent<engine::Image>();
    };
    outline = image("outline");
    body = image("body");
    engine::GameObject* face = s.CreateObject("face", root);
    bottle->face = face->AddComponent<engine::RectTransform>();
    engine::GameObject* iris = s.CreateObject("iris", face);
    bottle->iris = iris->AddComponent<engine::RectTransform>();
    // Set before the first frame, because this position becomes the rest point around which the
    // pupils drift.
    bottle->iris->SetAnchoredPosition({5, -8});
    bottle->eyeOpen = s.CreateObject("eye open", face);
    bottle->eyeBlink = s.CreateObject("eye blink", face);
    bottle->listImage.emplace_back(outline);
    bottle->listColorImage.emplace_back(body);
    bottle->activeColor = engine::Color{1.0f, 0.54f, 0.16f, 1};
    bottle->deactiveColor = engine::Color{0.33f, 0.33f, 0.4f, 1};
    world.RunFrames(1);
  }

  engine::World world;
  BottleUIAnimation* bottle = nullptr;
  engine::Image* outline = nullptr;
  engine::Image* body = nullptr;
};

TEST_F(BottleUIAnimationTest, LockedCardShowsDeactiveColourWithoutAFace) {
  bottle->setActive(false);
  EXPECT_EQ(outline->color(), bottle->deactiveColor);
  EXPECT_FALSE(bottle->face->gameObject().activeSelf());

  bottle->setActive(true);
  // A locked card tints the outline itself. Once unlocked, the outline goes back to white and the
  // active colour is put on the body.
  EXPECT_EQ(outline->color(), engine::Color::White());
  EXPECT_EQ(body->color(), bottle->activeColor);
  EXPECT_TRUE(bottle->face->gameObject().activeSelf());
}

TEST_F(BottleUIAnimationTest, BlinkSwapsTheEyeDrawings) {
  int blinks = 0;
  float previous = bottle->timeClose;
  for (int i = 0; i < 60 * 30; ++i) {
    world.RunFrames(1);
    const bool closed = bottle->timeClose > 0;
    // A blink starts in the frame where timeClose leaves 0. The test for exactly 0 means the timer
    // must end at 0; a small negative remainder would leave the next blink uncounted.
    if (closed && previous == 0) {
      ++blinks;
      EXPECT_GE(bottle->timeClose, 0.1f);
      EXPECT_LE(bottle->timeClose, 0.7f);
      EXPECT_GE(bottle->timeBlink, 0.1f);
      EXPECT_LE(bottle->timeBlink, 5.0f);
    }
    previous = bottle->timeClose;
    EXPECT_EQ(bottle->eyeOpen->activeSelf(), !closed);
    EXPECT_EQ(bottle->eyeBlink->activeSelf(), closed);
  }
  // At 60 frames a second the loop covers 30 seconds. A wait of at most 5.0 and a closed time of
  // at most 0.7 make 5.7 seconds, which fits five times.
  EXPECT_GE(blinks, 5);
}

TEST_F(BottleUIAnimationTest, FaceAndPupilsDriftToScreenTargets) {
  const engine::Vec2 rest = bottle->irisRest();
  EXPECT_EQ(rest, (engine::Vec2{5, -8}));
  bool faceMoving = bottle->faceMove, irisMoving = bottle->irisMove;
  int faceDrifts = 0, irisDrifts = 0;
  engine::Vec2 lastFace = bottle->face->anchoredPosition();
  for (int i = 0; i < 60 * 60; ++i) {
    world.RunFrames(1);
    const engine::Vec2 f = bottle->face->anchoredPosition();
    // Towards the centre at 10..20 units a second, elsewhere at 100..200.
    const float moved = std::hypot(f.x - lastFace.x, f.y - lastFace.y);
    const float maxSpeed = bottle->faceDirection == 0 ? 20.0f : 200.0f;
    EXPECT_LE(moved, maxSpeed * engine::Time::kFixedDeltaTime + 1e-3f);
    lastFace = f;
    // The flag falling from true to false marks the end of a drift, the one moment when the
    // position must equal the target.
    if (faceMoving && !bottle->faceMove) {
      ++faceDrifts;
      const engine::Vec2 t = BottleUIAnimation::Target(bottle->faceDirection, 20);
      // Directions up to 2 are checked along x and the others along y, since the other axis may
      // still hold what an earlier drift left. Exact equality means the last step must land on the
      // target, not just near it.
      if (bottle->faceDirection <= 2)
        EXPECT_EQ(f.x, t.x);
      else
        EXPECT_EQ(f.y, t.y);
    }
    faceMoving = bottle->faceMove;
    const engine::Vec2 p = bottle->iris->anchoredPosition();
    if (irisMoving && !bottle->irisMove) {
      ++irisDrifts;
      // For the pupils the target is an offset from their rest point, so along x they end at 5 +
      // t.x, whereas the face ends at t.x itself.
      const engine::Vec2 t = BottleUIAnimation::Target(bottle->irisDirection, 20);
      if (bottle->irisDirection <= 2)
        EXPECT_EQ(p.x, rest.x + t.x);
      else
        EXPECT_EQ(p.y, rest.y + t.y);
    }
    irisMoving = bottle->irisMove;
  }
  EXPECT_GE(faceDrifts, 5);
  EXPECT_GE(irisDrifts, 5);
}

}  // namespace
}  // namespace capshot
