#include "levelcheck/StoredPlans.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TestLevels.h"
#include "levelcheck/PlanFile.h"
#include "levelcheck/RarityPlot.h"

namespace {

using namespace levelcheck;
namespace fs = std::filesystem;

using levelcheck::test::kLevels;
using levelcheck::test::kSettings;

// A copy of the test levels (see LevelCheck_test.cpp) in a folder of its own, to store plans beside;
// the art (which shapes the bottles) is found beside it, as in the game's assets folder.
class StoredPlansTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("capshot_plans_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    dir = root / "levels";
    fs::create_directories(root);
    fs::copy(kLevels, dir, fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(kLevels).parent_path() / "art", root / "art");
  }
  void TearDown() override { fs::remove_all(root); }
  void Store(int level, const std::string& text) { std::ofstream(PlanFilePath(dir.string(), level)) << text; }
  fs::path root, dir;
};

TEST_F(StoredPlansTest, APlanWrittenIsReadBackWithItsAnchors) {
  const Plan plan = *ParsePlan("1@0.6,0@1.2l,2@0.9p");
  std::string error;
  ASSERT_TRUE(WritePlanFile(PlanFilePath(dir.string(), 4), plan, "level 4", &error)) << error;
  EXPECT_FALSE(fs::exists(PlanFilePath(dir.string(), 4) + ".tmp"));
  const auto back = ReadPlanFile(PlanFilePath(dir.string(), 4), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(FormatPlan(*back), "1@0.6,0@1.2l,2@0.9p");
}

TEST_F(StoredPlansTest, MissingEmptyOrMalformedPlansAreRefusedWithAReason) {
  const struct {
    const char* text;  // nullptr: no file
  } cases[] = {{nullptr}, {""}, {"# only a note\n"}, {"0@"}, {"x@0.6"}, {"0@0.6q"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    fs::remove(PlanFilePath(dir.string(), 1));
    if (c.text) Store(1, c.text);
    std::string error;
    EXPECT_FALSE(ReadPlanFile(PlanFilePath(dir.string(), 1), &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(StoredPlansTest, AWriteIntoAMissingFolderFailsAndLeavesNothing) {
  std::string error;
  EXPECT_FALSE(WritePlanFile((dir / "gone" / "level1.plan").string(), *ParsePlan("0@0.6"), "", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST_F(StoredPlansTest, TheStoredPlanProvesItsLevelThroughTheRealGame) {
  LevelSession session(dir.string(), kSettings);
  SearchOptions options;
  options.randomSamples = 4;
  // Level 1: three stars over one wine; level 4: two wines, stars over both.
  Store(1, "# a note first\n0@0.6\n");
  SearchResult good = CheckStoredPlan(session, dir.string(), 1, options);
  EXPECT_TRUE(good.passed) << Describe(good);
  EXPECT_EQ(FormatPlan(good.winning), "0@0.6");
  EXPECT_GT(good.randomPassShare, 0.0);

  const struct {
    int level;
    const char* plan;  // nullptr: no file
    const char* why;   // in the reason given
  } failing[] = {
      {4, "0@0.6", "fails"},    // one of the two wines only
      {1, "0@0.3", "timing"},   // quicker than a person
      {1, nullptr, "no plan"},  // nothing stored
      {2, "0@0.6", ""},         // a bottle that falls over by itself
  };
  for (const auto& f : failing) {
    SCOPED_TRACE(std::to_string(f.level) + " " + (f.plan ? f.plan : "(none)"));
    fs::remove(PlanFilePath(dir.string(), f.level));
    if (f.plan) Store(f.level, f.plan);
    SearchResult r = CheckStoredPlan(session, dir.string(), f.level, options);
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.nearMiss.find(f.why), std::string::npos) << r.nearMiss;
  }
}

TEST_F(StoredPlansTest, OneTapOfOneBottleIsReportedWhereItPasses) {
  LevelSession session(dir.string(), kSettings);
  EXPECT_EQ(SingleTapPass(session, 1), "0@0.6");
  EXPECT_EQ(SingleTapPass(session, 4), "");
}

TEST(RarityPlot, BarsStandAsHighAsTheirShare) {
  const engine::RgbaImage empty = DrawRarityPlot({{1, 0.0}, {2, 1.0}, {3, 0.5}});
  // Columns through the middle of each bar, read from the top of the scale down.
  const auto barTop = [&](int level) {
    const int x = 60 + (level - 1) * 16 + 2 + 6;
    for (int y = 20; y < 20 + 360; ++y) {
      const auto p = empty.At(x, y);
      if (p.b > 200 && p.r < 120) return y - 20;  // chapter one's blue
    }
    return -1;
  };
  EXPECT_EQ(barTop(2), 0);
  EXPECT_NEAR(barTop(3), 180, 2);
  EXPECT_NEAR(barTop(1), 359, 2);
}

}  // namespace
