#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/core/OfflineData.h"
#include "game/play/InGameManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"
#include "levelcheck/LevelSession.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;

// The real game scene, headless, over a small streaming folder of test levels:
//   1: a wine bottle with three stars on its lid's flight   2: the stars far from every flight
//   3: as 1 (used with a star requirement of 2)             4: two stars and a gem on the flight
class PlayLoopTest : public ::testing::Test {
 protected:
  LevelSession session{CAPSHOT_FIXTURES_DIR "/play", CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  InGameManager* manager() { return InGameManager::Instance(); }
  GamePopTopManager* pointer() { return GamePopTopManager::Instance(); }
  bool Tracked(const std::string& name) {
    for (const auto& e : TrackingManager::Instance()->Queue())
      if (e.eventName == name) return true;
    return false;
  }
};

TEST_F(PlayLoopTest, APassAdvancesTheLevelPointerAndStoresIt) {
  auto result = session.Attempt(1, {{0, 0.2}});
  ASSERT_TRUE(result.passed);
  EXPECT_EQ(result.stars, 3);
  session.world().RunSeconds(2);  // the result task
  EXPECT_EQ(pointer()->currentLevel, 2);
  EXPECT_EQ(OfflineData::GetInt(GamePopTopManager::LEVEL_CURRENT_KEY), 2);
  EXPECT_TRUE(manager()->endScreen.resultPanel->activeSelf());
  EXPECT_TRUE(Tracked("completed_level_1"));
}

TEST_F(PlayLoopTest, AFailureShowsTheRetryTitleAndKeepsThePointer) {
  auto result = session.Attempt(2, {{0, 0.2}});
  EXPECT_FALSE(result.passed);
  EXPECT_TRUE(manager()->endScreen.titleRetry->activeSelf());
  EXPECT_FALSE(manager()->endScreen.resultPanel->activeSelf());
  EXPECT_EQ(pointer()->currentLevel, 2);
}

TEST_F(PlayLoopTest, ReplayAfterAPassSetsThePointerBackAndReportsIt) {
  ASSERT_TRUE(session.Attempt(1, {{0, 0.2}}).passed);
  session.world().RunSeconds(2);
  ASSERT_EQ(pointer()->currentLevel, 2);
  manager()->OnClickReplayButton();
  EXPECT_EQ(pointer()->currentLevel, 1);
  EXPECT_TRUE(Tracked("failed_level_1"));
}

TEST_F(PlayLoopTest, AStarRequirementOfTwoPassesAtTwo) {
  std::vector<StarConfig> config(4);
  for (int i = 0; i < 4; ++i) config[static_cast<size_t>(i)] = StarConfig{i + 1, i + 1, i == 2 ? 2 : 3};
  pointer()->SetStarsConfigList(config);
  auto result = session.Attempt(3, {{0, 0.2}});
  EXPECT_TRUE(result.passed);
  EXPECT_EQ(result.required, 2);
}

TEST_F(PlayLoopTest, TwoStarsAndAGemPassALevelThatNeedsThree) {
  auto result = session.Attempt(4, {{0, 0.2}});
  EXPECT_EQ(result.required, 3);
  EXPECT_TRUE(result.passed);
}

TEST_F(PlayLoopTest, AllShotWithALidStillMovingEndsElevenSecondsAfterTheLastShot) {
  auto result = session.Attempt(2, {}, false, 0.1);  // live, nothing shot yet
  (void)result;
  InGameManager* m = manager();
  m->SetMoreMovingObject(true);  // a lid that never comes to rest
  m->MakeAShoot();               // the level's one bottle has shot
  const double shotAt = session.world().time().time;
  ASSERT_TRUE(session.world().RunUntil([m] { return m->Attempt().IsShowEndGame(); }, 15));
  EXPECT_NEAR(session.world().time().time - shotAt, 11.0, 0.1);
}

}  // namespace
