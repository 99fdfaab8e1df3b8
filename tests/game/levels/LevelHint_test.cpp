/*
 * Checks the hint text that joins a tap plan with recorded flights: notes and blank lines are
 * skipped, one line gives the plan, and a "flight N" line fills the path of tap N. Text written by
 * FormatFlightLine is read back through ParseLevelHint, which holds writer and reader to one
 * format.
 */
#include "game/levels/LevelHint.h"

#include <gtest/gtest.h>

namespace capshot {
namespace {

TEST(LevelHint, ReadsThePlanAndEachTapsFlight) {
  // The flights stand in reverse order and the plan line ends in \r\n, so paths must be filed by
  // their number, not by order of appearance.
  const auto hint = ParseLevelHint(
      "# level 3: proven\r\n1@0.6,0@0.8l\nflight 1 0.5,-2 1,-1.25\n\n# more notes\nflight 0 -3,4\n");
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(FormatPlan(hint->plan), "1@0.6,0@0.8l");
  ASSERT_EQ(hint->flights.size(), 2u);
  ASSERT_EQ(hint->flights[0].size(), 1u);
  EXPECT_FLOAT_EQ(hint->flights[0][0].x, -3);
  ASSERT_EQ(hint->flights[1].size(), 2u);
  EXPECT_FLOAT_EQ(hint->flights[1][1].y, -1.25f);
}

TEST(LevelHint, AFlightMayBeMissing) {
  const auto hint = ParseLevelHint("0@0.6,1@0.6\n");
  ASSERT_TRUE(hint.has_value());
  EXPECT_TRUE(hint->flights[0].empty() && hint->flights[1].empty());
}

TEST(LevelHint, RefusesDamagedFilesWithAReason) {
  // A plan with one tap has flight 0 alone, so flight 1 is refused just like flight -1.
  for (const char* text : {"", "# notes only\n", "0@\n", "0@0.6\nflight 1 0,0\n", "0@0.6\nflight -1 0,0\n",
                           "0@0.6\nflight 0 0;0\n", "0@0.6\nflight 0 1,nan\n", "0@0.6\nflight 0 1,2,3\n",
                           "0@0.6\nsomething else\n", "0@0.6\nflight\n"}) {
    std::string error;
    EXPECT_FALSE(ParseLevelHint(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(LevelHint, AWrittenFlightIsThinnedKeepingItsEndsAndReadsBack) {
  std::vector<engine::Vec2> path;
  for (int i = 0; i <= 100; ++i) path.push_back({i * 0.1f, 1.0f});
  path.insert(path.begin() + 5, path[5]);  // a frame without a physics step
  // 102 points are thinned to 11, ten steps of 0.1 apart; the repeated point must not upset that
  // spacing.
  const std::string line = FormatFlightLine(0, path, 11);
  const auto hint = ParseLevelHint("0@0.6\n" + line + "\n");
  ASSERT_TRUE(hint.has_value()) << line;
  const auto& back = hint->flights[0];
  ASSERT_EQ(back.size(), 11u);
  EXPECT_FLOAT_EQ(back.front().x, 0);
  EXPECT_NEAR(back.back().x, 10, 1e-4);
  for (size_t i = 1; i < back.size(); ++i) EXPECT_NEAR(back[i].x - back[i - 1].x, 1, 1e-4);
}

}  // namespace
}  // namespace capshot
