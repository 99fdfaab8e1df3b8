/*
 * Plays rewarded videos on a scripted ad SDK and checks when RewardedVideoFlow::Show runs its
 * reward and close callbacks. A script fixes the order and spacing of the SDK's two reports, then
 * simulated time is stepped past each one while the callbacks count their calls. The rule under
 * test is that payment waits for both reports and follows the close callback.
 */
#include "game/ads/RewardedVideoFlow.h"

#include <gtest/gtest.h>

#include "AdTestWorld.h"

namespace capshot {
namespace {

using platform::ScriptedAdMediation;
using Order = ScriptedAdMediation::RewardOrder;

struct FlowCase {
  // Becomes the suffix of the test's name, so googletest needs it unique and free of spaces and
  // punctuation.
  const char* name;
  Order order;
  bool pays;
};

class RewardedVideoFlowTest : public ::testing::TestWithParam<FlowCase>, public test::AdTestWorld {};

TEST_P(RewardedVideoFlowTest, ActsOnlyOnceBothTheRewardAndTheCloseHaveCome) {
  sdk->script.rewardOrder = GetParam().order;
  sdk->script.closeAfterSeconds = 1.0;
  sdk->script.secondCallbackGap = 0.5;
  // The callback must deliver the last two values, "Skip" and 3; "SkipLevel" is not passed on to
  // it.
  sdk->script.placement = {"SkipLevel", "Skip", 3};
  front->Initialize("app-key");
  Frames();

  int paid = 0;
  int closed = 0;
  int amount = 0;
  std::string name;
  ASSERT_TRUE(RewardedVideoFlow::Show(
      [&](int a, const std::string& n) {
        ++paid;
        amount = a;
        name = n;
        EXPECT_EQ(closed, 1);  // the close has always come by now
      },
      [&] { ++closed; }));

  // The first report comes at 1.0 s and the second at 1.0 + 0.5 = 1.5 s, so 1.2 s falls between
  // them. The further second below reaches 2.2 s, past both.
  Seconds(1.2);  // the ad ended: the first of the two has come
  EXPECT_EQ(paid, 0);
  // When the reward leads, it is held back and neither callback has run yet; in the other two
  // orders the close has already been passed on.
  EXPECT_EQ(closed, GetParam().order == Order::RewardThenClose ? 0 : 1);

  Seconds(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(paid, GetParam().pays ? 1 : 0);
  if (GetParam().pays) {
    EXPECT_EQ(amount, 3);
    EXPECT_EQ(name, "Skip");
  }

  if (!GetParam().pays) return;
  // A network that reports again pays nothing more.
  sdk->ReportRewarded();
  sdk->ReportRewardedClosed();
  Frames();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, RewardedVideoFlowTest,
                         ::testing::Values(FlowCase{"rewardThenClose", Order::RewardThenClose, true},
                                           FlowCase{"closeThenReward", Order::CloseThenReward, true},
                                           FlowCase{"closeWithoutReward", Order::CloseWithoutReward, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The close is what takes the screen away (it rebuilds), so the reward that came first must not be paid
// to the screen that is gone; a screen that stays is paid.
TEST(RewardedVideoFlowOwnerTest, ACloseThatDestroysTheOwnerLeavesNobodyToPay) {
  for (bool closeDestroys : {true, false}) {
    SCOPED_TRACE(closeDestroys ? "close destroys the screen" : "screen stays");
    // A fresh world for each pass keeps the first pass's destroyed screen and spent video out of
    // the second.
    test::AdTestWorld ads;
    ads.sdk->script.rewardOrder = Order::RewardThenClose;
    ads.sdk->script.closeAfterSeconds = 1.0;
    ads.sdk->script.secondCallbackGap = 0.5;
    ads.front->Initialize("app-key");
    ads.Frames();
    engine::GameObject* screen = ads.game->scene().CreateObject("Screen");
    int paid = 0;
    int closed = 0;
    ASSERT_TRUE(RewardedVideoFlow::Show([&](int, const std::string&) { ++paid; },
                                        [&] {
                                          ++closed;
                                          // Runs inside the close callback, after the reward was
                                          // reported but before it is paid. The screen's life()
                                          // given to Show is what lets the flow notice and drop
                                          // the payment.
                                          if (closeDestroys) ads.game->scene().Destroy(screen);
                                        },
                                        screen->life()));
    ads.Seconds(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(paid, closeDestroys ? 0 : 1);
  }
}

TEST(RewardedVideoFlowNoVideoTest, ClosesAtOnceWhenNoVideoIsReady) {
  test::AdTestWorld ads;
  ads.sdk->script.rewardedFill = false;
  ads.front->Initialize("app-key");
  ads.Frames();
  int paid = 0;
  int closed = 0;
  // Show returns false but has already run the close callback, so a caller that carries on from
  // there must not do so again on the false result.
  EXPECT_FALSE(RewardedVideoFlow::Show([&](int, const std::string&) { ++paid; }, [&] { ++closed; }));
  EXPECT_EQ(closed, 1);
  ads.Seconds(2);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ads.sdk->rewardedShows, 0);
}

}  // namespace
}  // namespace capshot
