#include <gtest/gtest.h>

#include <memory>

#include "TestLevels.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "levelcheck/LevelSearch.h"
#include "levelcheck/LevelSession.h"

namespace {

using namespace levelcheck;

constexpr double kFrame = 1.0 / 60.0;
using levelcheck::test::kLevels;
using levelcheck::test::kSettings;

// The real game scene, headless, over a few test levels (see levels/):
//   1: a standing wine, three stars straight above it      2: a wine leaning on nothing
//   3: no bottles                                          4: two standing wines, stars over both
//   5: as 2, in a level that allows moving bottles
//   6: a standing wine under a platform that slides away for a second and comes back over it
class LevelCheckTest : public ::testing::Test {
 protected:
  std::unique_ptr<LevelSession> session = std::make_unique<LevelSession>(kLevels, kSettings);

  AttemptResult Play(int level, const char* plan, std::vector<double> shifts = {}) {
    AttemptOptions options;
    options.shifts = std::move(shifts);
    return session->Attempt(level, *ParsePlan(plan), options);
  }
  static std::optional<double> EventAt(const AttemptResult& r, SeenEvent::Kind kind, int tap) {
    for (const SeenEvent& e : r.events)
      if (e.kind == kind && e.tap == tap) return e.at;
    return std::nullopt;
  }
};

TEST_F(LevelCheckTest, TimeCountsFromTheFrameTheLevelShows) {
  AttemptOptions now;
  now.maxSeconds = 0;
  AttemptResult r = session->Attempt(1, Plan{}, now);
  // On the attempt's first moment the loading indicator is gone and the camera is on the play area...
  EXPECT_EQ(session->world().scene().Find("Loading"), nullptr);
  ASSERT_NE(engine::Camera::Main(), nullptr);
  EXPECT_NEAR(engine::Camera::Main()->transform().localPosition().y, 0.0f, 1e-4f);
  // ...while physics started earlier, behind the loading screen.
  EXPECT_GT(r.hiddenLead, 0.1);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.front().kind, SeenEvent::Kind::Visible);
  EXPECT_EQ(r.events.front().at, 0.0);
}

TEST_F(LevelCheckTest, APersonsPlanProvesAStandingWine) {
  SearchOptions options;
  options.randomSamples = 6;
  SearchResult r = Search(*session, 1, options);
  EXPECT_TRUE(r.passed);
  EXPECT_TRUE(r.proven);
  EXPECT_TRUE(r.restless.empty());
  EXPECT_EQ(FormatPlan(r.winning), "0@0.6");
  ASSERT_EQ(r.winningResult.tapTimes.size(), 1u);
  EXPECT_NEAR(r.winningResult.tapTimes[0], 0.6, kFrame);
  EXPECT_GT(r.randomPassShare, 0.5);
}

TEST_F(LevelCheckTest, ABottleThatFallsByItselfFailsTheLevel) {
  for (int level : {2, 5}) {  // the second allows moving bottles, but not falling ones
    SCOPED_TRACE(level);
    SearchOptions options;
    options.randomSamples = 0;
    options.budget = 8;
    SearchResult r = Search(*session, level, options);
    EXPECT_FALSE(r.passed);
    ASSERT_EQ(r.restless.size(), 1u);
    EXPECT_EQ(r.restless[0].bottle, 0);
    EXPECT_GT(r.restless[0].turn, kPlacedTurn);
    EXPECT_NE(Describe(r).find("moves before the first tap"), std::string::npos);
  }
  EXPECT_FALSE(session->AllowsMovingBottles(2));
  EXPECT_TRUE(session->AllowsMovingBottles(5));
}

TEST(LevelCheckRuleTest, StillnessRuleTable) {
  struct Case {
    BottleMotion motion;
    bool allowed;
    bool breaks;
  };
  const Case cases[] = {
      {{0, 0.02f, 0.5f, 0.4f}, false, false},  // settling onto the floor
      {{0, 0.5f, 1.0f, 0.5f}, false, true},    // sliding
      {{0, 0.5f, 1.0f, 0.5f}, true, false},    // slowly carried, where the level allows it
      {{0, 0.5f, 1.0f, 2.5f}, true, true},     // carried too fast to aim
      {{0, 0.05f, 20.0f, 0.5f}, true, true},   // tipping over
  };
  for (const Case& c : cases) EXPECT_EQ(BreaksStillRule(c.motion, c.allowed), c.breaks);
}

TEST_F(LevelCheckTest, TapsComeAfterWhatTheyWaitFor) {
  // After the previous tap's result: the pop shows within two frames, the next tap 0.6 s later.
  AttemptResult r = Play(4, "0@0.6,1@0.6");
  ASSERT_EQ(r.tapTimes.size(), 2u);
  auto result = EventAt(r, SeenEvent::Kind::TapResult, 0);
  ASSERT_TRUE(result);
  EXPECT_NEAR(r.tapTimes[0], 0.6, kFrame / 2);
  EXPECT_LE(*result - r.tapTimes[0], 2 * kFrame + 1e-6);
  EXPECT_NEAR(r.tapTimes[1], *result + 0.6, kFrame);
  // After the lid landed (the wine's lid leaves the view upwards).
  AttemptResult landed = Play(4, "0@0.6,1@0.6l");
  ASSERT_EQ(landed.tapTimes.size(), 2u);
  auto landing = EventAt(landed, SeenEvent::Kind::Landing, 0);
  ASSERT_TRUE(landing);
  EXPECT_GT(*landing, *EventAt(landed, SeenEvent::Kind::TapResult, 0));
  EXPECT_NEAR(landed.tapTimes[1], *landing + 0.6, kFrame);
  // Shifted: the first tap late, the second early, each against its own anchor.
  AttemptResult shifted = Play(4, "0@0.6,1@0.6", {0.3, -0.3});
  ASSERT_EQ(shifted.tapTimes.size(), 2u);
  EXPECT_NEAR(shifted.tapTimes[0], 0.9, kFrame);
  EXPECT_NEAR(shifted.tapTimes[1], *EventAt(shifted, SeenEvent::Kind::TapResult, 0) + 0.3, kFrame);
  EXPECT_TRUE(r.passed);
}

TEST_F(LevelCheckTest, CountsTheGlassThatBreaks) {
  // On the two wines: a first tap fires a wine, a second cracks it, a third breaks it.
  const struct {
    const char* plan;
    int broken;
  } cases[] = {{"0@0.6", 0}, {"0@0.6,0@0.6", 0}, {"0@0.6,0@0.6,0@0.6", 1}, {"0@0.6,0@0.6,0@0.6,1@0.6", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    EXPECT_EQ(Play(4, c.plan).glassBroken, c.broken);
  }
}

TEST_F(LevelCheckTest, AnAttemptWithNothingLeftToTapEndsOnceAllIsStill) {
  // The game waits for the player's tap for ever; levelcheck stops once nothing moves.
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    AttemptResult r = Play(level, "");
    EXPECT_FALSE(r.passed);
    EXPECT_LT(r.seconds, 3.0);
  }
  // One of two bottles tapped: the game still waits, the attempt ends once its lid has come down,
  // long before the 20 s an attempt may take.
  AttemptResult half = Play(4, "1@0.6");
  EXPECT_FALSE(half.passed);
  EXPECT_EQ(half.tapTimes.size(), 1u);
  EXPECT_LT(half.seconds, 8.0);
}

TEST_F(LevelCheckTest, APlanThatPassesOnlyOnTheDotIsNoProof) {
  // The platform starts over the wine, slides away (an end 0.8 s after the level shows) and is back
  // over it by 1.45 s: a tap at 1.2 s passes, 0.3 s later it hits the platform.
  int attempts = 0;
  AttemptResult onTime;
  std::vector<double> failed;
  EXPECT_FALSE(Prove(*session, 6, *ParsePlan("0@1.2"), attempts, &onTime, &failed));
  EXPECT_TRUE(onTime.passed);
  EXPECT_EQ(failed, std::vector<double>{0.3});
  EXPECT_EQ(attempts, 3);  // on time, early, late
  auto end = EventAt(onTime, SeenEvent::Kind::MoverEnd, -1);
  ASSERT_TRUE(end);
  EXPECT_NEAR(*end, 0.8, 3 * kFrame);
  // Right after the level shows the way is clear whatever the slack: that plan is a proof.
  EXPECT_TRUE(Prove(*session, 6, *ParsePlan("0@0.6"), attempts, nullptr));
  // A tap 0.6 s after the platform's end comes as it returns: the lid hits it.
  AttemptResult late = Play(6, "0@0.6p");
  ASSERT_EQ(late.tapTimes.size(), 1u);
  EXPECT_NEAR(late.tapTimes[0], *end + 0.6, kFrame);
  EXPECT_FALSE(late.passed);
}

TEST(LevelCheckDrawTest, DrawingMakesOnePicturePerAttemptAndChangesNoOutcome) {
  AttemptResult plain;
  {
    LevelSession session(kLevels, kSettings);
    AttemptOptions record;
    record.recordFlights = true;
    plain = session.Attempt(4, *ParsePlan("0@0.6,1@0.6"), record);
  }
  LevelSession session(kLevels, kSettings, LevelSession::Drawing::Pictures);
  auto* renderer = session.world().GetSystem<engine::Renderer>();
  ASSERT_NE(renderer, nullptr);
  const int64_t before = renderer->framesDrawn();
  AttemptOptions record;
  record.recordFlights = true;
  AttemptResult drawn = session.Attempt(4, *ParsePlan("0@0.6,1@0.6"), record);
  EXPECT_EQ(renderer->framesDrawn() - before, 1);
  EXPECT_FALSE(drawn.picture.empty());
  EXPECT_EQ(drawn.passed, plain.passed);
  EXPECT_EQ(drawn.stars, plain.stars);
  EXPECT_EQ(drawn.tapTimes, plain.tapTimes);
  ASSERT_EQ(drawn.worldFlights.size(), plain.worldFlights.size());
  EXPECT_EQ(drawn.worldFlights.front().size(), plain.worldFlights.front().size());
}

}  // namespace
