/*
 * Runs one bottle face through frames of virtual time and checks which drawings are on, how long
 * its timers last and where the face and iris drift. Show builds the face, selects an entry
 * through FaceController and returns its FaceAnimation; tests then set its flags and timers or
 * call the controller, and Run checks the result after each frame. Timers move in physics steps,
 * so durations are measured with fixedTime and compared to within one step. The random source is
 * seeded once for each test, which makes the drawn values repeat.
 */
#include "game/looks/FaceAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "game/looks/FaceController.h"
#include "game/looks/FaceRandom.h"
#include "game/templates/FaceTemplates.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = engine::Time::kFixedDeltaTime;

// False for a part that is not wired as well as for one that is switched off, so checks that a
// drawing is hidden also pass on faces without it.
bool On(const engine::Ref<engine::GameObject>& part) { return part && part->activeSelf(); }

// A bottle face from the shipped template, showing one face, on the virtual clock.
class FaceAnimationTest : public ::testing::Test {
 protected:
  FaceAnimationTest() {
    FaceRandom::Seed(20240611);
    faces = FaceTemplates::ReadFaceArt(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art/faces/faces.json");
  }

  // Builds a new face on each call and points controller at it. The result belongs to the entry
  // shown now; after UpdateFace with another id it still points to the former entry.
  FaceAnimation* Show(int itemID) {
    engine::GameObject* root = FaceTemplates::Build(world.scene(), nullptr, faces);
    controller = root->GetComponent<FaceController>();
    FaceData face;
    face.itemID = itemID;
    controller->UpdateFace(face);
    world.RunFrames(1, kFrame);
    return controller->faceAnimation.get();
  }

  // Runs frames of 1/60 s (at most one physics step each) and calls check after every frame.
  template <class F>
  void Run(double seconds, F check) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      world.RunFrames(1, kFrame);
      check();
    }
  }

  engine::World world;
  std::vector<FaceArt> faces;
  FaceController* controller = nullptr;
};

TEST_F(FaceAnimationTest, BlinksComeAndLastWithinTheirDrawnBounds) {
  FaceAnimation* a = Show(0);
  ASSERT_NE(a, nullptr);
  int blinks = 0;
  // Kept to find the edges: a change from 0 to above 0 starts a blink, and the change back opens
  // the eyes.
  float previousClose = a->timeClose;
  double openedAt = world.time().fixedTime;
  float nextBlink = a->timeBlink;
  Run(60.0, [&] {
    if (a->timeClose > 0 && previousClose == 0) {
      ++blinks;
      EXPECT_GE(a->timeClose, 0.1f);
      EXPECT_LE(a->timeClose, 0.7f);
      EXPECT_GE(a->timeBlink, 0.1f);
      EXPECT_LE(a->timeBlink, 5.0f);
      // The eyes stayed open for the blink wait drawn last time (to one step).
      EXPECT_NEAR(world.time().fixedTime - openedAt, nextBlink, kStep + 1e-4) << "blink " << blinks;
      // The wait drawn at the start of a blink applies after that blink, so it is kept here and
      // compared when the next one begins.
      nextBlink = a->timeBlink;
    }
    if (a->timeClose == 0 && previousClose > 0) openedAt = world.time().fixedTime;
    // Has to come after both edge checks, which compare against the value from the frame before.
    previousClose = a->timeClose;

    const bool closed = a->timeClose > 0;
    EXPECT_EQ(On(a->eyeClose), closed);
    EXPECT_EQ(On(a->eyeOpen), !closed);
    EXPECT_EQ(On(a->eyeIris), !closed);
    EXPECT_FALSE(On(a->eyeHappy));
    EXPECT_FALSE(On(a->eyeSad));
    EXPECT_TRUE(On(a->mouthIdle));
    EXPECT_FALSE(On(a->mouthHappy));
    EXPECT_FALSE(On(a->mouthSad));
  });
  // The longest cycle is 5.0 s open plus 0.7 s closed. If the first wait also takes 5 s at most,
  // the tenth blink starts by 5 + 9 * 5.7 = 56.3 s, inside the 60 s run.
  EXPECT_GE(blinks, 10);
}

TEST_F(FaceAnimationTest, TalkingSmilesForHalfToOneSecond) {
  FaceAnimation* a = Show(4);
  for (int line = 0; line < 8; ++line) {
    controller->OnTalking();
    // Read before any step has run, so this is the full drawn length and not a partly used one.
    const float drawn = a->timeHappy;
    EXPECT_GE(drawn, 0.5f);
    EXPECT_LE(drawn, 1.0f);
    const double start = world.time().fixedTime;
    double smiledUntil = start;
    // Longer than the longest smile of 1.0 s, so a smile has ended before the next line is spoken.
    Run(1.5, [&] {
      if (a->timeHappy > 0) {
        smiledUntil = world.time().fixedTime;
        EXPECT_TRUE(On(a->eyeHappy));
        EXPECT_TRUE(On(a->mouthHappy));
        EXPECT_TRUE(On(a->eyeIris));
        EXPECT_FALSE(On(a->eyeOpen));
        EXPECT_FALSE(On(a->eyeClose));
        EXPECT_FALSE(On(a->mouthIdle));
      } else {
        EXPECT_FALSE(On(a->mouthHappy));
        EXPECT_TRUE(On(a->mouthIdle));
      }
    });
    // smiledUntil is the last step at which the timer was still above 0. It runs out one step
    // later, hence the added kStep.
    EXPECT_NEAR(smiledUntil - start + kStep, drawn, kStep + 1e-4) << "line " << line;
  }
}

TEST_F(FaceAnimationTest, HappyMomentsDrawTheirOwnLengths) {
  FaceAnimation* a = Show(1);
  for (int i = 0; i < 20; ++i) {
    controller->OnHappy();
    EXPECT_GE(a->timeHappy, 1.5f);
    EXPECT_LE(a->timeHappy, 3.0f);
  }
  test::LogCapture log;
  // Emptied first, so the length read below can come from the happy flag alone and not from the
  // OnHappy calls above.
  a->timeHappy = 0;
  a->happy = true;
  world.RunUntil([&] { return !a->happy; }, 1.0, kFrame);
  // The flag draws from a range of its own, 0.5 to 1.5 s. The lower bound gives way by one step
  // because the timer may already have counted down once.
  EXPECT_GE(a->timeHappy, 0.5f - kStep);
  EXPECT_LE(a->timeHappy, 1.5f);
  EXPECT_TRUE(log.Contains("WHyyyyyy"));
}

TEST_F(FaceAnimationTest, WinShowsTheSmileOnce) {
  FaceAnimation* a = Show(2);
  a->timeClose = 0;
  // With the eyes open and 5 s to the next blink, no blink falls into this short test.
  a->timeBlink = 5;
  a->win = true;
  // The flag is read in the next physics step.
  world.RunUntil([&] { return !a->win; }, 1.0, kFrame);
  EXPECT_TRUE(On(a->mouthHappy));
  EXPECT_FALSE(On(a->eyeOpen));
  // Setting win once must not hold the smile: the idle mouth has to be back within 0.1 s.
  world.RunUntil([&] { return world.time().fixedStepCount > 0 && On(a->mouthIdle); }, 0.1, kFrame);
  EXPECT_TRUE(On(a->mouthIdle));
}

TEST_F(FaceAnimationTest, ACrackedBottleStaysSadEvenWhileTalking) {
  FaceAnimation* a = Show(7);
  a->lose = true;
  int talks = 0;
  Run(12.0, [&] {
    // Talks about every 1.5 s, so smiles are requested repeatedly while the crack must keep the
    // sad look.
    if (++talks % 90 == 0) controller->OnTalking();
    EXPECT_TRUE(On(a->mouthSad));
    EXPECT_FALSE(On(a->mouthIdle));
    EXPECT_FALSE(On(a->mouthHappy));
    const bool closed = a->timeClose > 0;
    EXPECT_EQ(On(a->eyeClose), closed);
    // Blinking goes on while sad, with the sad eyes taking the place of the open ones between
    // blinks.
    EXPECT_EQ(On(a->eyeSad), !closed);
    EXPECT_FALSE(On(a->eyeOpen));
    EXPECT_FALSE(On(a->eyeHappy));
  });

  // A new face starts without the crack.
  FaceData other;
  other.itemID = 8;
  controller->UpdateFace(other);
  FaceAnimation* replaced = controller->faceAnimation.get();
  // Entry 8 has its own animation object, so the lose flag set on entry 7 does not come along.
  ASSERT_NE(replaced, a);
  world.RunFrames(3, kFrame);
  EXPECT_FALSE(On(replaced->mouthSad));
  EXPECT_TRUE(On(replaced->mouthIdle) || On(replaced->mouthHappy));
}

// A face that has shown the same look for a while still puts right a drawing someone else switched,
// and shows a drawing wired in after it started.
TEST_F(FaceAnimationTest, ASteadyLookStillAnswersPartsChangedFromOutside) {
  FaceAnimation* a = Show(0);
  Run(1.0, [] {});
  // A frame can pass without a physics step, so this waits for the step count to rise instead of
  // running a single frame.
  auto nextStep = [&] {
    const auto steps = world.time().fixedStepCount;
    world.RunUntil([&] { return world.time().fixedStepCount > steps; }, 0.1, kFrame);
  };
  auto expectIdle = [&](const char* after) {
    // Read at the time of the check, since a blink may start or end in the very step that repairs
    // the drawings.
    const bool closed = a->timeClose > 0;
    EXPECT_EQ(On(a->eyeClose), closed) << after;
    EXPECT_EQ(On(a->eyeOpen), !closed) << after;
    EXPECT_TRUE(On(a->mouthIdle)) << after;
    EXPECT_FALSE(On(a->mouthHappy)) << after;
  };
  ASSERT_EQ(a->timeHappy, 0);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"eyes switched over",
       [&] {
         // Inverting both eyes gives a wrong look whether or not a blink is under way.
         a->eyeClose->SetActive(!On(a->eyeClose));
         a->eyeOpen->SetActive(!On(a->eyeOpen));
       }},
      {"smile switched on", [&] { a->mouthHappy->SetActive(true); }},
      {"mouth rewired",
       [&] {
         // Both the old and the new mouth are left off. An animation that trusted its last look as
         // still shown would leave the face without a mouth.
         engine::GameObject* mouth = world.scene().CreateObject("mouth_idle", a->mouthIdle->parent());
         mouth->SetActive(false);
         a->mouthIdle->SetActive(false);
         a->mouthIdle = mouth;
       }},
  };
  for (const auto& [name, change] : changes) {
    // Lets the look settle again, so each change meets a steady face and not one still reacting to
    // the change before.
    Run(0.5, [] {});
    change();
    nextStep();
    expectIdle(name);
  }
}

// Every drift stops exactly on its target coordinate and never leaves the drawn range.
TEST_F(FaceAnimationTest, DriftsEndExactlyOnTheirTargets) {
  FaceAnimation* a = Show(0);
  // The iris drifts around its own rest position, while the face drifts around zero.
  const engine::Vec3 rest = a->irisRest();
  int faceDrifts = 0, irisDrifts = 0;
  bool faceWasMoving = a->faceMove, irisWasMoving = a->irisMove;
  Run(90.0, [&] {
    const engine::Vec3 f = a->face->transform().localPosition();
    EXPECT_LE(std::fabs(f.x), FaceAnimation::kFaceOffset + 1e-6f);
    EXPECT_LE(std::fabs(f.y), FaceAnimation::kFaceOffset + 1e-6f);
    if (faceWasMoving && !a->faceMove) {
      ++faceDrifts;
      const engine::Vec2 t = FaceAnimation::FaceTarget(a->faceDirection);
      // Directions up to 2 run along x and the others along y, so just the axis that moved is
      // compared. Equality is exact because a drift must land on its target and not merely near
      // it.
      if (a->faceDirection <= 2)
        EXPECT_EQ(f.x, t.x) << "direction " << a->faceDirection;
      else
        EXPECT_EQ(f.y, t.y) << "direction " << a->faceDirection;
    }
    faceWasMoving = a->faceMove;

    const engine::Vec3 i = a->iris->transform().localPosition();
    EXPECT_LE(std::fabs(i.x - rest.x), FaceAnimation::kIrisOffset + 1e-6f);
    EXPECT_LE(std::fabs(i.y - rest.y), FaceAnimation::kIrisOffset + 1e-6f);
    if (irisWasMoving && !a->irisMove) {
      ++irisDrifts;
      const engine::Vec2 o = FaceAnimation::IrisOffset(a->irisDirection);
      if (a->irisDirection <= 2)
        EXPECT_EQ(i.x, rest.x + o.x);
      else
        EXPECT_EQ(i.y, rest.y + o.y);
    }
    irisWasMoving = a->irisMove;
  });
  // Without a minimum count the test would pass even if no drift ever finished and no target was
  // compared.
  EXPECT_GE(faceDrifts, 10);
  EXPECT_GE(irisDrifts, 10);
}

TEST_F(FaceAnimationTest, DriftSpeedIsOneToTwoUnitsPerSecond) {
  FaceAnimation* a = Show(0);
  a->timeFace = 100;
  a->faceMove = true;
  // Direction 1 leads towards positive x, so movement is expected to rise up to kFaceOffset.
  a->faceDirection = 1;
  engine::Vec3 last = a->face->transform().localPosition();
  Run(0.5, [&] {
    const engine::Vec3 now = a->face->transform().localPosition();
    const float moved = now.x - last.x;
    if (a->faceMove) {
      // Only backward movement is ruled out here: a frame without a physics step moves nothing,
      // and the last step may be cut short at the target.
      EXPECT_GE(moved, -1e-6f);
      EXPECT_LE(moved, 2.0f * kStep + 1e-5f);
    }
    last = now;
  });
  EXPECT_FALSE(a->faceMove);
  EXPECT_EQ(a->face->transform().localPosition().x, FaceAnimation::kFaceOffset);
}

TEST_F(FaceAnimationTest, SpecialFacesKeepTheirDrawingsOnTheBody) {
  struct Case {
    int itemID;
    const char* tag;
    bool moves, movesSideways;
  };
  // The eyepatch face does not drift at all, the other three tagged faces drift up and down but
  // not sideways, and the untagged entry 3 does both.
  const Case cases[] = {{11, "eyepatch", false, false},
                        {12, "thickbeard", true, false},
                        {13, "reindeer", true, false},
                        {14, "unicorn", true, false},
                        {3, "", true, true}};
  for (const Case& c : cases) {
    FaceAnimation* a = Show(c.itemID);
    EXPECT_EQ(a->gameObject().tag(), c.tag);
    bool movedX = false, movedY = false;
    // A minute leaves time for many drifts, so an axis that stays at 0 throughout is taken as
    // blocked and not as merely not drawn yet.
    Run(60.0, [&] {
      const engine::Vec3 f = a->face->transform().localPosition();
      movedX = movedX || f.x != 0;
      movedY = movedY || f.y != 0;
    });
    EXPECT_EQ(movedX, c.movesSideways) << c.itemID;
    EXPECT_EQ(movedY, c.moves) << c.itemID;
    // Show replaces controller on the next round, so the face is removed while it can still be
    // reached.
    world.scene().Destroy(&controller->gameObject());
  }
}

}  // namespace
}  // namespace capshot
