/*
 * Checks the easing curves as plain functions, then runs tweens in a world and reads the animated
 * value at chosen times. Each tween is made by the world's tween list, set up through the handle
 * it returns, and moved on by running frames. The expected numbers depend on the order of calls:
 * how much time has passed, whether a delay is still running, and whether the target is active or
 * still exists.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using namespace engine;

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so Linear has to stay first and InOutBounce last. A curve added
  // after InOutBounce would not be checked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << e;
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << e;
  }
  // InQuad is the square, 0.5 * 0.5 = 0.25, and OutQuad is its mirror image, 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
  // The Back curves leave the range 0 to 1 at both ends, so code using an eased value must not
  // count on that range.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
}

class TweenTest : public ::testing::Test {
 protected:
  World world;
  GameObject* obj = world.scene().CreateObject("o");
  // Refers into obj, which is made from world, so the three members have to keep this order.
  Transform& t = obj->transform();
};

TEST_F(TweenTest, MoveReachesTheExactEndAndCallsBackOnce) {
  int done = 0;
  // OutCubic is ahead of a straight line at half time: 1 - 0.5^3 = 0.875, or 1.75 of the 2 units
  // when starting from 0. Hence the check for more than 1.
  world.tweens().MoveY(t, 2.0f, 0.5f).SetEase(Ease::OutCubic).OnComplete([&] { ++done; });
  world.RunSeconds(0.25);
  EXPECT_GT(t.position().y, 1.0f);
  EXPECT_LT(t.position().y, 2.0f);
  // 0.75 s in all, past the 0.5 s length. The value must stop on the target exactly and the
  // callback must not run again on later frames.
  world.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(t.position().y, 2.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(world.tweens().IsTweening(obj));
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadLate) {
  world.tweens().MoveX(t, 10.0f, 1.0f).SetDelay(0.5f);
  world.RunSeconds(0.25);
  // Moves the object during the delay, at 0.25 s of 0.5 s. A start value read when the tween was
  // made would be out of date by now.
  t.SetPosition({4, 0});
  world.RunSeconds(0.2);
  EXPECT_FLOAT_EQ(t.position().x, 4.0f);
  // 1 s in all, less the 0.5 s delay, is half of the move: 4 + 6 * 0.5 = 7. Starting from the old
  // position 0 would give 5.
  world.RunSeconds(0.55);  // half way from 4 to 10
  EXPECT_NEAR(t.position().x, 7.0f, 0.15f);
}

TEST_F(TweenTest, PingPongForEverGoesThereAndBackWithTheOvershootCarried) {
  float v = 0;
  // A loop count of -1 means without end. One leg lasts 0.5 s, so there and back takes 1 s.
  world.tweens().Value(obj, 0, 1, 0.5f, [&](float x) { v = x; }).SetLoops(-1, LoopType::PingPong);
  world.RunFrame(0.25);
  EXPECT_NEAR(v, 0.5f, 1e-5);
  // This frame passes the turn at 0.5 s by 0.25 s. Dropping that rest at the turn would leave the
  // value at 1.
  world.RunFrame(0.5);  // 0.75 s: on the way back, half way
  EXPECT_NEAR(v, 0.5f, 1e-5);
  // 0.375 s into the way back is three quarters of it: 1 - 0.75 = 0.25. This also shows that the
  // default curve is linear.
  world.RunFrame(0.125);  // 0.875 s
  EXPECT_NEAR(v, 0.25f, 1e-5);
  world.RunFrame(0.25);  // 1.125 s: forward again
  EXPECT_NEAR(v, 0.25f, 1e-5);
  world.RunSeconds(30);
  EXPECT_TRUE(world.tweens().IsTweening(obj));
}

TEST_F(TweenTest, FiniteLoopsEndOnTheirLastLeg) {
  float v = -1;
  int done = 0;
  // Each leg counts as a loop, so two ping-pong loops end at the start value after 0.4 s. The
  // completion call comes once, after the last leg.
  world.tweens()
      .Value(obj, 0, 1, 0.2f, [&](float x) { v = x; })
      .SetLoops(2, LoopType::PingPong)
      .OnComplete([&] { ++done; });
  world.RunSeconds(1);
  EXPECT_FLOAT_EQ(v, 0.0f);  // there and back
  EXPECT_EQ(done, 1);
  // Three loops of 0.2 s end at 0.6 s. At 0.5 s the third is half done, and at 0.7 s the tween
  // rests on its end value.
  world.tweens().Value(obj, 0, 1, 0.2f, [&](float x) { v = x; }).SetLoops(3, LoopType::Restart);
  world.RunSeconds(0.5);
  EXPECT_NEAR(v, 0.5f, 0.1f);
  world.RunSeconds(0.2);
  EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, CancelByTargetAndByDestroyingTheTarget) {
  GameObject* other = world.scene().CreateObject("other");
  world.tweens().MoveX(t, 5, 1);
  world.tweens().RotateZ(t, 90, 1);
  world.tweens().Scale(other->transform(), {2, 2, 2}, 1);
  world.RunSeconds(0.1);
  // Killing by object stops both the move and the rotation, and leaves the tween on the other
  // object alone.
  world.tweens().Kill(obj);
  float x = t.position().x;
  world.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(t.position().x, x);
  EXPECT_FALSE(world.tweens().IsTweening(obj));
  EXPECT_TRUE(world.tweens().IsTweening(other));
  world.scene().Destroy(other);
  // One frame after the target is destroyed its tween has left the list too, and with it the last
  // entry.
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(world.tweens().Count(), 0u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  int done = 0;
  world.tweens().MoveLocalY(t, 3, 1).OnComplete([&] { ++done; });
  world.RunSeconds(0.1);
  // The second argument finishes the tween instead of dropping it where it is: the end value is
  // set and the completion call runs, both before Kill returns.
  world.tweens().Kill(obj, true);
  EXPECT_FLOAT_EQ(t.localPosition().y, 3);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScale) {
  float scaled = 0, unscaled = 0;
  world.tweens().Value(obj, 0, 1, 1, [&](float x) { scaled = x; });
  world.tweens().Value(obj, 0, 1, 1, [&](float x) { unscaled = x; }).SetUnscaled();
  // With the scale at 0 the two tweens differ only in the clock they follow.
  world.time().timeScale = 0;
  world.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(scaled, 0);
  // Half of the 1 s tween; the tolerance is a little more than one frame of 1/60 s.
  EXPECT_NEAR(unscaled, 0.5f, 0.02f);
}

// A tween under an object switched off mid-way holds where it is and finishes its remaining part after
// the object comes back, as the object's tasks do.
TEST_F(TweenTest, PausesWhileItsTargetIsInactiveAndGoesOnAfter) {
  GameObject* parent = world.scene().CreateObject("parent");
  // The target stays switched on itself, so the pause must come from its parent's state.
  obj->transform().SetParent(&parent->transform());
  int done = 0;
  world.tweens().MoveLocalY(t, 1.0f, 1.0f).OnComplete([&] { ++done; });
  world.RunSeconds(0.5);
  const float halfWay = t.localPosition().y;
  EXPECT_NEAR(halfWay, 0.5f, 0.02f);
  parent->SetActive(false);
  world.RunSeconds(2.0);
  EXPECT_FLOAT_EQ(t.localPosition().y, halfWay);
  EXPECT_EQ(done, 0);
  parent->SetActive(true);
  // 0.5 s before the pause and 0.3 s now make 0.8 s, not enough for the 1 s move. The next 0.3 s
  // completes it.
  world.RunSeconds(0.3);
  EXPECT_EQ(done, 0);
  world.RunSeconds(0.3);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(t.localPosition().y, 1.0f);
}

// A handle kept past its tween's end reads as ended and its setters do nothing, whether the tween
// completed, was killed or lost its target, and even after newer tweens took its storage.
TEST_F(TweenTest, AHandleKnowsItsTweenEnded) {
  int calls = 0;
  TweenHandle completed = world.tweens().MoveY(t, 1.0f, 0.1f);
  EXPECT_TRUE(completed.IsActive());
  world.RunSeconds(0.2);
  EXPECT_FALSE(completed.IsActive());
  for (int i = 0; i < 50; ++i) world.tweens().MoveX(t, 1.0f, 5.0f);  // reuse the freed storage
  // Setters on an ended handle must not reach a newer tween in the same storage. They still return
  // a handle, so the chain can be written as usual.
  completed.SetDelay(3).SetLoops(-1).OnComplete([&] { ++calls; });
  world.RunSeconds(0.2);
  EXPECT_EQ(calls, 0);

  TweenHandle killed = world.tweens().MoveY(t, 2.0f, 1.0f);
  // Kills one tween by its id, where the other tests kill all those of an object.
  world.tweens().Kill(killed.id());
  EXPECT_FALSE(killed.IsActive());
  killed.OnComplete([&] { ++calls; });

  GameObject* other = world.scene().CreateObject("other");
  TweenHandle orphaned = world.tweens().MoveY(other->transform(), 2.0f, 1.0f);
  world.scene().Destroy(other);
  // Checked with no frame in between: the handle reads as ended as soon as the target is
  // destroyed.
  EXPECT_FALSE(orphaned.IsActive());
  orphaned.OnComplete([&] { ++calls; });
  world.RunSeconds(1.5);
  EXPECT_EQ(calls, 0);

  // A handle that never had a tween behaves like one whose tween has ended.
  TweenHandle empty;
  EXPECT_FALSE(empty.SetEase(Ease::OutBack).IsActive());
}

}  // namespace
