/*
 * Checks the scripted ad SDK, whose delays, fill, automatic close and order of reward and close
 * are set through its script fields. The fixture records each callback with the world time at
 * which it came, so tests can compare both the order of events and the gaps between them. Script
 * values are set before the call they should affect, and callbacks arrive while frames run, not
 * inside the call that caused them. The last test covers handlers that remove their own listener
 * or replace the SDK.
 */
#include "platform/ads/ScriptedAdMediation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/ads/AdMediation.h"

namespace platform {
namespace {

class ScriptedAdTest : public ::testing::Test {
 protected:
  ScriptedAdTest() {
    sdk = &AdMediation::Install(std::make_unique<ScriptedAdMediation>());
    RewardedVideoListener rv;
    rv.onAvailabilityChanged = [this](bool a) { Note(a ? "available" : "unavailable"); };
    rv.onOpened = [this] { Note("opened"); };
    rv.onRewarded = [this](const AdPlacement& p) { Note("rewarded " + p.rewardName); };
    rv.onClosed = [this] { Note("closed"); };
    rv.onShowFailed = [this](const AdError&) { Note("show failed"); };
    sdk->SetRewardedVideoListener(rv);
    InterstitialListener inter;
    inter.onReady = [this] { Note("inter ready"); };
    inter.onLoadFailed = [this](const AdError& e) { Note("inter load failed: " + e.description); };
    inter.onOpened = [this] { Note("inter opened"); };
    inter.onClosed = [this] { Note("inter closed"); };
    sdk->SetInterstitialListener(inter);
  }
  // Unscaled time is used, so the gaps do not depend on the game's time scale.
  void Note(const std::string& e) { events.push_back({e, world.time().unscaledTime}); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [name, at] : events) out.push_back(name);
    return out;
  }

  engine::World world;
  ScriptedAdMediation* sdk = nullptr;
  std::vector<std::pair<std::string, double>> events;
};

// One way a rewarded video can end, with the full list of events expected from the show call
// onwards.
struct OrderCase {
  ScriptedAdMediation::RewardOrder order;
  std::vector<std::string> expected;
};

// The parameter interface is added to the existing fixture; TestWithParam would bring in a second
// Test base.
class ScriptedRewardOrderTest : public ScriptedAdTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ScriptedRewardOrderTest, RewardedVideoEndsAsScripted) {
  sdk->script.rewardOrder = GetParam().order;
  sdk->script.closeAfterSeconds = 1.0;
  sdk->script.secondCallbackGap = 0.5;
  sdk->Init("test-key");
  world.RunFrames(2);
  ASSERT_TRUE(sdk->IsRewardedVideoAvailable());
  // Drops the "available" of the first load, so the expected lists begin with the show.
  events.clear();
  sdk->ShowRewardedVideo();
  EXPECT_TRUE(events.empty());  // nothing from inside the call
  // Long enough for the close at 1 s, the second callback at about 1.5 s and the load of the next
  // video.
  world.RunSeconds(3);
  EXPECT_EQ(Names(), GetParam().expected);
  // Five events mean that both reward and close came: index 2 is the first of the pair, 3 the next
  // video's "available" and 4 the second of the pair. The other two orders give four and three
  // events and have no gap to measure.
  if (events.size() == 5) {
    // The second of the pair comes after the scripted gap; the next video loads meanwhile.
    EXPECT_NEAR(events[4].second - events[2].second, 0.5, 0.05);
  }
}

// With NoCallbacks the ad opens but neither reward nor close is reported, and the next video still
// becomes available.
INSTANTIATE_TEST_SUITE_P(
    Orders, ScriptedRewardOrderTest,
    ::testing::Values(OrderCase{ScriptedAdMediation::RewardOrder::RewardThenClose,
                                {"unavailable", "opened", "rewarded Gems", "available", "closed"}},
                      OrderCase{ScriptedAdMediation::RewardOrder::CloseThenReward,
                                {"unavailable", "opened", "closed", "available", "rewarded Gems"}},
                      OrderCase{ScriptedAdMediation::RewardOrder::CloseWithoutReward,
                                {"unavailable", "opened", "closed", "available"}},
                      OrderCase{ScriptedAdMediation::RewardOrder::NoCallbacks,
                                {"unavailable", "opened", "available"}}));

TEST_F(ScriptedAdTest, LoadsAnswerAfterTheScriptedDelayAndNoFillFails) {
  sdk->script.loadSeconds = 2;
  sdk->Init("test-key");
  sdk->LoadInterstitial();
  // 1.5 s is short of the scripted 2 s; the next second takes it to 2.5 s, past the answer.
  world.RunSeconds(1.5);
  EXPECT_FALSE(sdk->IsInterstitialReady());
  world.RunSeconds(1);
  EXPECT_TRUE(sdk->IsInterstitialReady());
  EXPECT_EQ(sdk->initKey(), "test-key");

  // The script can change between loads: this second load fails with the given text although the
  // first one was filled.
  sdk->script.interstitialFill = false;
  sdk->script.noFillText = "nothing today";
  sdk->LoadInterstitial();
  world.RunSeconds(2.5);
  EXPECT_EQ(Names().back(), "inter load failed: nothing today");
}

TEST_F(ScriptedAdTest, AnAdWithoutAutomaticCloseStaysOpenUntilClosed) {
  // An empty value means no automatic close, so the ad waits for CloseAd.
  sdk->script.closeAfterSeconds.reset();
  sdk->Init("test-key");
  sdk->LoadInterstitial();
  world.RunFrames(2);
  sdk->ShowInterstitial();
  // Steps of 0.1 s keep this long wait to about 300 frames.
  world.RunSeconds(30, 0.1);
  EXPECT_EQ(sdk->showing(), ScriptedAdMediation::Showing::Interstitial);
  sdk->CloseAd();
  sdk->CloseAd();  // already closed
  world.RunFrames(2);
  const std::vector<std::string> names = Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "inter closed"), 1);
  EXPECT_EQ(sdk->showing(), ScriptedAdMediation::Showing::None);
}

// A handler may take away what called it: the listener that holds it, or the whole SDK. The events
// already due for a replaced SDK are dropped with it.
TEST_F(ScriptedAdTest, AHandlerThatRemovesItsListenerOrItsSdkEndsCleanly) {
  sdk->script.closeAfterSeconds = 0.5;
  sdk->Init("test-key");
  sdk->LoadInterstitial();
  world.RunFrames(2);
  InterstitialListener clearing;
  const std::string note(64, 'c');  // too long to sit inside the std::function: freed with it
  // The note is captured by value and read after the listener has been cleared. That works only if
  // the SDK keeps the running handler alive until it returns.
  clearing.onClosed = [this, note] {
    sdk->SetInterstitialListener({});
    Note(note);
  };
  sdk->SetInterstitialListener(clearing);
  sdk->ShowInterstitial();
  world.RunSeconds(1);
  EXPECT_EQ(Names().back(), note);

  // The old SDK reports two events in one delivery; the first handler replaces it.
  ScriptedAdMediation* old = sdk;
  InterstitialListener replacing;
  replacing.onReady = [this] {
    Note("replaced");
    // Replaces the SDK while the old one is still delivering its events.
    sdk = &AdMediation::Install(std::make_unique<ScriptedAdMediation>());
  };
  replacing.onLoadFailed = [this](const AdError&) { Note("old load failed"); };
  old->SetInterstitialListener(replacing);
  // This and the failing load below leave two events due before any frame runs. The first one's
  // handler installs the new SDK, so the second must never arrive.
  old->FillInterstitial();
  old->script.interstitialFill = false;
  old->LoadInterstitial();
  world.RunFrames(3);
  const std::vector<std::string> names = Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "replaced"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "old load failed"), 0);
  // Only the addresses are compared; the old pointer must not be followed once the handler has
  // run.
  EXPECT_NE(sdk, old);
}

}  // namespace
}  // namespace platform
