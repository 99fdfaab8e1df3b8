// The failed result's rewarded skip in the real scene: the "reward received" event goes out when the
// video pays, not when it is asked for; a video closed early skips nothing and tells nothing.
#include <gtest/gtest.h>

#include "game/play/PlayScene.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using Order = platform::ScriptedAdMediation::RewardOrder;

struct SkipCase {
  Order order;
  bool skips;
};

TEST(RewardedSkipTest, TheRewardEventComesWithTheRewardAndTheLevelMovesOnOnlyOnceItHasPaid) {
  test::TempDir dir;
  test::PlayScene scene(dir.File("data"));
  for (SkipCase c : {SkipCase{Order::RewardThenClose, true}, SkipCase{Order::CloseThenReward, true},
                     SkipCase{Order::CloseWithoutReward, false}}) {
    SCOPED_TRACE(static_cast<int>(c.order));
    scene.ads->script.rewardOrder = c.order;
    scene.ads->script.closeAfterSeconds = 1.0;  // the video plays for a second
    scene.ads->script.secondCallbackGap = 0.3;
    scene.ads->SetRewardedAvailable(true);
    scene.world().RunFrames(2);
    scene.Load(3);
    scene.Fail();
    ASSERT_TRUE(scene.RunToOffer());
    const std::string event = "video_reward_received_skip_level_3";
    const size_t sent = scene.Sent();
    scene.manager()->OnRewaredSkipLevel();
    scene.manager()->OnRewardedSkipLevel();  // pressed again while it plays: one video
    scene.world().RunSeconds(0.5);
    EXPECT_EQ(scene.ads->showing(), platform::ScriptedAdMediation::Showing::RewardedVideo);
    EXPECT_FALSE(scene.Tracked(event, sent));  // nothing paid yet
    EXPECT_EQ(GamePopTopManager::Instance()->currentLevel, 3);
    scene.world().RunSeconds(2.5);
    EXPECT_EQ(scene.Tracked(event, sent), c.skips);
    EXPECT_EQ(GamePopTopManager::Instance()->currentLevel, c.skips ? 4 : 3);
    // A skip reloads: the next level's attempt is reported.
    EXPECT_EQ(scene.Tracked("level_attempts_4", sent), c.skips);
    EXPECT_FALSE(scene.manager()->Result().IsWaitSkipRv());
  }
}

}  // namespace
