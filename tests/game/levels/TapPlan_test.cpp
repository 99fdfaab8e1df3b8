#include "game/levels/TapPlan.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using capshot::Anchor;
using capshot::FormatPlan;
using capshot::ParsePlan;
using capshot::PersonRuleBreak;
using capshot::Plan;
using capshot::ShiftSets;

TEST(LevelPlanTest, ReadsBottlesDelaysAndAnchors) {
  struct Case {
    const char* text;
    Plan plan;
  };
  // Without a letter the anchor depends on the place: Visible for the first tap, Tap for later
  // ones. The letters v, t, l and p choose Visible, Tap, Landing and MoverEnd. Empty text is a
  // valid plan without taps.
  const Case cases[] = {
      {"0@0.6", {{0, 0.6, Anchor::Visible}}},
      {"1@0.6,0@0.8", {{1, 0.6, Anchor::Visible}, {0, 0.8, Anchor::Tap}}},
      {"2@1.5p,0@0.6l,1@2t", {{2, 1.5, Anchor::MoverEnd}, {0, 0.6, Anchor::Landing}, {1, 2.0, Anchor::Tap}}},
      {"0@0.7v", {{0, 0.7, Anchor::Visible}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto plan = ParsePlan(c.text);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->size(), c.plan.size());
    for (size_t i = 0; i < plan->size(); ++i) {
      EXPECT_EQ((*plan)[i].bottle, c.plan[i].bottle);
      EXPECT_DOUBLE_EQ((*plan)[i].delay, c.plan[i].delay);
      EXPECT_EQ((*plan)[i].anchor, c.plan[i].anchor);
    }
    // Written back, it reads the same.
    auto again = ParsePlan(FormatPlan(*plan));
    ASSERT_TRUE(again);
    // Compares two written forms, so FormatPlan need not repeat the original text letter for
    // letter.
    EXPECT_EQ(FormatPlan(*again), FormatPlan(*plan));
  }
}

TEST(LevelPlanTest, RefusesMalformedPlansWithAReason) {
  for (const char* text : {"0", "@0.6", "x@0.6", "0@", "0@-1", "0@0.6q", "0@abc", "0@0.6,,1@0.6", "-1@0.6"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(ParsePlan(text, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(LevelPlanTest, APersonNeedsTimeToSeeAndSomethingToWaitFor) {
  struct Case {
    const char* text;
    bool fair;
  };
  // A delay of 0.6 is enough and 0.59 is not. The first tap cannot wait for a landing or an
  // earlier tap, as there is none yet, and a later tap cannot wait for Visible.
  const Case cases[] = {
      {"0@0.6", true},   {"0@0.6,1@0.6", true},   {"0@1.2p,1@0.6l", true},
      {"0@0.2", false},  {"0@0.6,1@0.59", false}, {"0@0.6l", false},
      {"0@0.6t", false}, {"0@0.6,1@2v", false},   {"0@0.6,1@0.6p", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PersonRuleBreak(*ParsePlan(c.text)).empty(), c.fair) << PersonRuleBreak(*ParsePlan(c.text));
  }
}

TEST(LevelPlanTest, ShiftsCoverEveryTapEarlyAndLateOnTimeFirst) {
  for (size_t taps : {0u, 1u, 2u, 3u}) {
    const auto sets = ShiftSets(taps, 0.3);
    // Three choices per tap give 3 to the power of taps, so 27 sets for three taps and one empty
    // set for none.
    size_t expected = 1;
    for (size_t i = 0; i < taps; ++i) expected *= 3;
    ASSERT_EQ(sets.size(), expected) << taps << " taps";
    EXPECT_EQ(sets.front(), std::vector<double>(taps, 0.0));
    std::set<std::vector<double>> distinct(sets.begin(), sets.end());
    EXPECT_EQ(distinct.size(), sets.size());
    for (const auto& s : sets)
      for (double v : s) EXPECT_TRUE(v == 0 || v == 0.3 || v == -0.3);
  }
  // Longer plans: on time, all early, all late, and each tap alone early and late.
  const auto four = ShiftSets(4, 0.3);
  // All mixes for four taps would be 81 sets; the shorter list has 1 + 2 + 4 * 2 = 11.
  EXPECT_EQ(four.size(), 1u + 2u + 8u);
  EXPECT_EQ(four[1], std::vector<double>(4, -0.3));
  EXPECT_EQ(four[2], std::vector<double>(4, 0.3));
}

}  // namespace
