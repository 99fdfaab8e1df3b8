/*
 * Drives the ad front against a scripted ad SDK and checks what reaches the SDK, what reaches the
 * caller and what is tracked. A test sets the script, initialises the front, asks for an ad and
 * then runs frames or seconds, since the SDK's reports arrive in later frames. Counters in the
 * callbacks show whether a caller was released, and how often. Time is the world's virtual clock,
 * so waits such as the 30 second interstitial interval cost no real time. A request that gets no
 * ad must release its caller at once, unless the owner given with it is gone.
 */
#include "game/ads/ISMediation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AdTestWorld.h"
#include "game/progress/Define.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

using platform::ScriptedAdMediation;

// GoogleTest makes a new fixture object for each test, so each one gets its own world, scripted
// SDK and front from the AdTestWorld constructor.
class ISMediationTest : public ::testing::Test, public test::AdTestWorld {
 protected:
  // The minimum level is static and outlives the test, so it is put back to 1. Otherwise the value
  // 10 set by one test would stop level-end ads in those that run later.
  void TearDown() override { Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = 1; }

  // Initialised, with the scripted ads loaded and `seconds` of play behind.
  void Start(double seconds = 0) {
    // The loads only begin in Initialize; the frames after it let the SDK report them. Without
    // `seconds` the interstitial interval has barely begun, so interstitials are still refused.
    front->Initialize("app-key");
    Frames();
    if (seconds > 0) Seconds(seconds);
  }
};

TEST_F(ISMediationTest, InitializeStartsTheSdkThenSetsUpEveryFormatOnce) {
  front->Initialize("app-key");
  EXPECT_EQ(sdk->initCalls, 1);
  EXPECT_EQ(sdk->initKey(), "app-key");
  EXPECT_EQ(sdk->bannerLoads, 1);
  EXPECT_EQ(sdk->bannerPosition(), platform::BannerPosition::Bottom);
  EXPECT_EQ(sdk->interstitialLoads, 1);
  // No frame has run yet, so the clock still stands at kStart. Initialize counts as the last
  // interstitial, which is why the interval also holds back the first one.
  EXPECT_EQ(front->GetInterSeenTime(), kStart);

  front->Initialize("app-key");  // a second call changes nothing
  EXPECT_EQ(sdk->initCalls, 1);
  EXPECT_EQ(sdk->bannerLoads, 1);
  EXPECT_EQ(sdk->interstitialLoads, 1);

  Frames();
  EXPECT_TRUE(front->IsBannerLoaded());
  EXPECT_TRUE(sdk->IsInterstitialReady());
  EXPECT_TRUE(front->IsRewardedVideoReady());
}

TEST_F(ISMediationTest, TwoLevelEndsTenSecondsApartShowAtMostOneInterstitial) {
  // The scripted ad closes itself after 3 s, so the runs of 4 s below are enough to see it end.
  sdk->script.closeAfterSeconds = 3.0;
  Start();

  // The interval also runs from start-up: no interstitial in the first 30 seconds.
  int early = 0;
  front->ShowLevelEndInterstitial(5, [&] { ++early; });
  EXPECT_EQ(early, 1);
  EXPECT_EQ(sdk->interstitialShows, 0);

  // 31 s is just over the default interval of 30 s.
  Seconds(31);
  int first = 0;
  front->ShowLevelEndInterstitial(5, [&] { ++first; });
  EXPECT_EQ(sdk->interstitialShows, 1);
  EXPECT_EQ(first, 0);  // waits for the ad
  Seconds(4);
  EXPECT_EQ(first, 1);

  // The request below comes 14 s after the first ad was shown and about 11 s after it closed, both
  // short of 30 s, so the caller is released at once and the show count stays at 1.
  Seconds(10);
  ASSERT_TRUE(sdk->IsInterstitialReady());  // an ad is there, but the interval has not passed
  int second = 0;
  front->ShowLevelEndInterstitial(6, [&] { ++second; });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(sdk->interstitialShows, 1);

  Seconds(21);  // 31 s after the first closed
  int third = 0;
  front->ShowLevelEndInterstitial(7, [&] { ++third; });
  EXPECT_EQ(sdk->interstitialShows, 2);
  Seconds(4);
  EXPECT_EQ(third, 1);
}

TEST_F(ISMediationTest, BelowTheMinimumLevelTheGameGoesOnWithoutAnAd) {
  Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = 10;
  // The interval is already over, so only the level can refuse the ad. The minimum is inclusive: 9
  // is refused and 10 gets an ad.
  Start(31);
  test::LogCapture log;
  int goneOn = 0;
  front->ShowLevelEndInterstitial(9, [&] { ++goneOn; });
  EXPECT_EQ(goneOn, 1);
  EXPECT_EQ(sdk->interstitialShows, 0);
  EXPECT_TRUE(log.Contains("TARVOCK: no to show interstitial"));
  front->ShowLevelEndInterstitial(10, [&] { ++goneOn; });
  EXPECT_EQ(sdk->interstitialShows, 1);
}

TEST_F(ISMediationTest, ARewardedVideoCancelsTheNextInterstitialOnce) {
  Start();
  front->ShowRewardedVideo();
  Frames();
  EXPECT_TRUE(front->IsShowVideoRewarded());
  // Far past the interval, so the rewarded video is the only thing left that can hold back the
  // next interstitial.
  Seconds(120);  // however long ago

  int skipped = 0;
  front->ShowInterstitial([&] { ++skipped; });
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(sdk->interstitialShows, 0);
  // The skipped request used up the mark, so the same request made again right away does show an
  // ad.
  EXPECT_FALSE(front->IsShowVideoRewarded());

  int shown = 0;
  front->ShowInterstitial([&] { ++shown; });
  EXPECT_EQ(sdk->interstitialShows, 1);
  Frames(3);
  EXPECT_EQ(shown, 1);
}

// Which format has no ad to give and which one is asked for. The name becomes part of the test
// name, so it may hold only letters, digits and underscores.
struct NoFillCase {
  const char* name;
  bool interstitialFill;
  bool rewardedFill;
  bool askRewarded;
};

class ISMediationNoFillTest : public ISMediationTest, public ::testing::WithParamInterface<NoFillCase> {};

TEST_P(ISMediationNoFillTest, NoAdCallsBackAtOnce) {
  const NoFillCase& c = GetParam();
  sdk->script.interstitialFill = c.interstitialFill;
  sdk->script.rewardedFill = c.rewardedFill;
  // The request comes about 31 s in, when a load of 60 s has not finished.
  sdk->script.loadSeconds = 60;  // still loading when asked
  Start(31);
  // Counted after start-up, so a difference can come only from the request itself.
  const size_t tracked = Tracked().size();
  int closed = 0;
  int rewarded = 0;
  if (c.askRewarded) {
    front->ShowRewardedVideo([&](int, const std::string&) { ++rewarded; }, [&] { ++closed; });
    EXPECT_EQ(sdk->rewardedShows, 0);
  } else {
    front->ShowInterstitial([&] { ++closed; });
    EXPECT_EQ(sdk->interstitialShows, 0);
  }
  EXPECT_EQ(closed, 1);  // before any frame
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(Tracked().size(), tracked);  // nothing shown, nothing tracked
  // Gives a late second call time to turn up.
  Seconds(2);
  EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ISMediationNoFillTest,
                         ::testing::Values(NoFillCase{"interstitialNoFill", false, true, false},
                                           NoFillCase{"interstitialStillLoading", true, true, false},
                                           NoFillCase{"rewardedNoFill", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ISMediationTest, AnInterstitialThatFailsToShowReleasesItsCallerOnTheFailure) {
  sdk->script.interstitialShowFails = true;
  Start(31);
  test::LogCapture log;
  int closed = 0;
  front->ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(sdk->interstitialShows, 1);
  // The SDK accepted the request and reports the failure in a later frame. Until then the caller
  // is neither released nor forgotten.
  EXPECT_EQ(closed, 0);
  Frames();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.ContainsError("Interstitial failed to show"));
  EXPECT_EQ(sdk->interstitialLoads, 1);  // no reload after a failed show
}

TEST_F(ISMediationTest, ARewardedVideoThatFailsToShowReleasesItsCallerWithoutReward) {
  sdk->script.rewardedShowFails = true;
  // No waiting time is needed here: the interval applies to interstitials, not to rewarded videos.
  Start();
  int closed = 0;
  int rewarded = 0;
  front->ShowRewardedVideo([&](int, const std::string&) { ++rewarded; }, [&] { ++closed; });
  EXPECT_EQ(sdk->rewardedShows, 1);
  Frames();
  // A failed show still runs the close callback, so a caller that waits for it can go on, but the
  // reward callback is not run.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewarded, 0);
}

TEST_F(ISMediationTest, ANewRewardedVideoReplacesCallbacksLeftByOneThatNeverReported) {
  // With this order the SDK reports neither reward nor close, so the front is still holding the
  // first pair of callbacks when the second request arrives.
  sdk->script.rewardOrder = ScriptedAdMediation::RewardOrder::NoCallbacks;
  Start();
  int oldCalls = 0;
  front->ShowRewardedVideo([&](int, const std::string&) { ++oldCalls; }, [&] { ++oldCalls; });
  Seconds(1);
  sdk->script.rewardOrder = ScriptedAdMediation::RewardOrder::RewardThenClose;
  int newReward = 0;
  int newClosed = 0;
  ASSERT_TRUE(front->IsRewardedVideoReady());
  front->ShowRewardedVideo([&](int, const std::string&) { ++newReward; }, [&] { ++newClosed; });
  Frames(3);
  // The old callbacks are dropped, not run late: the second video's reports reach only the second
  // caller.
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(newReward, 1);
  EXPECT_EQ(newClosed, 1);
}

TEST_F(ISMediationTest, BannerIsHiddenOnPauseAndShownOnResume) {
  Start();
  EXPECT_FALSE(sdk->BannerOnScreen());  // loaded, not wanted yet
  front->ShowBanner();
  EXPECT_TRUE(sdk->BannerOnScreen());

  // Wanted and visible are kept apart. A pause takes the banner off the screen but leaves
  // ShouldShowBanner true, and that is what lets the resume bring it back.
  game->SendPause(true);
  EXPECT_TRUE(front->IsAppPaused());
  EXPECT_TRUE(sdk->paused());
  EXPECT_FALSE(sdk->BannerOnScreen());
  EXPECT_TRUE(front->ShouldShowBanner());

  game->SendPause(false);
  EXPECT_FALSE(sdk->paused());
  EXPECT_TRUE(sdk->BannerOnScreen());

  front->HideBanner();
  EXPECT_FALSE(sdk->BannerOnScreen());
  game->SendPause(true);
  game->SendPause(false);
  EXPECT_FALSE(sdk->BannerOnScreen());  // not wanted: resume leaves it hidden
}

TEST_F(ISMediationTest, ABannerThatLoadsWhilePausedStaysHiddenUntilResume) {
  // The banner is asked for before it has loaded, and the 2 s load ends within the 3 s run during
  // the pause. Both the load and the request must be remembered until the resume, with no second
  // ShowBanner.
  sdk->script.loadSeconds = 2;
  front->Initialize("app-key");
  front->ShowBanner();
  EXPECT_FALSE(sdk->BannerOnScreen());
  game->SendPause(true);
  Seconds(3);
  EXPECT_TRUE(front->IsBannerLoaded());
  EXPECT_FALSE(sdk->BannerOnScreen());
  game->SendPause(false);
  EXPECT_TRUE(sdk->BannerOnScreen());
}

TEST_F(ISMediationTest, FailedLoadsAreRetriedAfterTheirDelayWithoutLimit) {
  sdk->script.bannerFill = false;
  sdk->script.interstitialFill = false;
  // The interstitial interval is also the delay before a failed interstitial load is tried again,
  // so 10 s makes those retries come sooner than the banner's.
  front->SetAdsFrequency(10);
  test::LogCapture log;
  Start();
  EXPECT_EQ(sdk->bannerLoads, 1);
  EXPECT_EQ(sdk->interstitialLoads, 1);
  EXPECT_TRUE(log.ContainsError("No Fill"));
  // Counted from the first load, the checks fall at about 9.5 s, 10.5 s and 21 s, around the
  // interstitial retries due at 10 s and 20 s. The last run reaches 31 s, past the banner's only
  // retry so far at 30 s.
  Seconds(9.5);
  EXPECT_EQ(sdk->interstitialLoads, 1);
  Seconds(1);
  EXPECT_EQ(sdk->interstitialLoads, 2);
  Seconds(10.5);
  EXPECT_EQ(sdk->interstitialLoads, 3);
  EXPECT_EQ(sdk->bannerLoads, 1);  // the banner waits its own 30 s
  Seconds(10);
  EXPECT_EQ(sdk->bannerLoads, 2);

  sdk->script.interstitialFill = true;
  // Longer than one 10 s delay, so at least one retry has run since ads became available.
  Seconds(11);
  EXPECT_TRUE(sdk->IsInterstitialReady());
  const int loads = sdk->interstitialLoads;
  Seconds(30);
  EXPECT_EQ(sdk->interstitialLoads, loads);  // once loaded, no more retries
}

TEST_F(ISMediationTest, CallbacksRunAtMostOnceWhenTheNetworkReportsTwice) {
  // With no closing time set, the ad stays open until the test calls CloseAd.
  sdk->script.closeAfterSeconds.reset();
  Start(31);
  int interClosed = 0;
  front->ShowInterstitial([&] { ++interClosed; });
  sdk->CloseAd();
  Frames();
  // Repeats the close after the first one has been handled. The front must have let go of the
  // callback by then, or the caller would go on twice.
  sdk->ReportInterstitialClosed();
  Frames();
  EXPECT_EQ(interClosed, 1);

  int rewarded = 0;
  int closed = 0;
  front->ShowRewardedVideo([&](int, const std::string&) { ++rewarded; }, [&] { ++closed; });
  sdk->CloseAd();
  Frames();
  // Repeats both reports of a rewarded video; reward and close are each held to one call.
  sdk->ReportRewarded();
  sdk->ReportRewardedClosed();
  Frames();
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(ISMediationTest, EveryAdEventIsTrackedUnderItsName) {
  sdk->script.closeAfterSeconds.reset();
  Start(31);
  // Names, values and order are compared exactly, so renaming an event or sending it at another
  // moment fails here.
  EXPECT_EQ(TrackedWithValues(),
            (std::vector<std::pair<std::string, std::string>>{{"REWARDED_AVAILABILITY", "True"},
                                                              {"loaded_rewarded_video", ""},
                                                              {"loaded_banner", ""},
                                                              {"LOADED_INTERSTITAL", ""}}));
  // Cuts off the four start-up events, so the second list holds only what the steps below cause.
  const size_t start = Tracked().size();

  front->ShowBanner();
  sdk->ClickBanner();
  // A frame run after each step lets its report arrive before the next one, which keeps the order
  // of events fixed.
  Frames();
  front->ShowInterstitial();
  Frames();
  sdk->ClickAd();
  Frames();
  sdk->CloseAd();
  Frames();
  front->ShowRewardedVideo();
  Frames();
  sdk->ClickAd();
  Frames();
  sdk->CloseAd();
  Frames();

  const auto all = TrackedWithValues();
  const std::vector<std::pair<std::string, std::string>> after(all.begin() + static_cast<long>(start),
                                                               all.end());
  // Closing an interstitial loads the next one, hence the LOADED_INTERSTITAL after it. Showing a
  // rewarded video makes the format unavailable before its impression is tracked, and it becomes
  // available again after the close.
  EXPECT_EQ(after, (std::vector<std::pair<std::string, std::string>>{{"CLICKED_BANNER", ""},
                                                                     {"IMPRESSION_INTERSTITIAL", ""},
                                                                     {"CLICKED_INTERSTITAL", ""},
                                                                     {"closed_interstitial", ""},
                                                                     {"LOADED_INTERSTITAL", ""},
                                                                     {"REWARDED_AVAILABILITY", "False"},
                                                                     {"impression_rewarded_video", ""},
                                                                     {"clicked_rewarded_video", ""},
                                                                     {"video_reward_received", ""},
                                                                     {"closed_rewarded_video", ""},
                                                                     {"REWARDED_AVAILABILITY", "True"},
                                                                     {"loaded_rewarded_video", ""}}));
}

// `fromFirstTime` is the switch and `ready` whether an interstitial can be loaded. `shows` and
// `event` are the expected results.
struct FirstTimeCase {
  const char* name;
  bool fromFirstTime;
  bool ready;
  bool shows;
  const char* event;
};

class ISMediationCheckBannerTest : public ISMediationTest,
                                   public ::testing::WithParamInterface<FirstTimeCase> {};

TEST_P(ISMediationCheckBannerTest, StartUpInterstitialFollowsTheSwitch) {
  const FirstTimeCase& c = GetParam();
  sdk->script.interstitialFill = c.ready;
  front->SetAdsFromFirstTimeSource([&] { return c.fromFirstTime; });
  Start();  // right after start-up: the interval rule would refuse
  front->OnCheckBanner();
  EXPECT_EQ(sdk->interstitialShows, c.shows ? 1 : 0);
  // The event follows the switch, not the ad: "onNotReady" tracks INTERSTITIAL_NO_WAIT_SHOW
  // although nothing is shown. The next line checks that the event for the other setting was not
  // sent.
  EXPECT_EQ(TrackedCount(c.event), 1);
  EXPECT_EQ(TrackedCount(c.fromFirstTime ? "INTERSTITIAL_NO_WAIT" : "INTERSTITIAL_NO_WAIT_SHOW"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ISMediationCheckBannerTest,
    ::testing::Values(FirstTimeCase{"off", false, true, false, "INTERSTITIAL_NO_WAIT"},
                      FirstTimeCase{"onReady", true, true, true, "INTERSTITIAL_NO_WAIT_SHOW"},
                      FirstTimeCase{"onNotReady", true, false, false, "INTERSTITIAL_NO_WAIT_SHOW"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ISMediationTest, TheConfiguredIntervalIsTruncatedToWholeSeconds) {
  struct Case {
    double in;
    int out;
  };
  // The fraction is cut off, not rounded: 45.9 gives 45 and 0.5 gives 0. Negative values become 0,
  // and 1e12, too large for an int, is held at INT_MAX. The banner's 30 s is not touched by any of
  // them.
  for (const Case& c : {Case{45.9, 45}, Case{30, 30}, Case{0.5, 0}, Case{-3, 0}, Case{1e12, INT_MAX}}) {
    front->SetAdsFrequency(c.in);
    EXPECT_EQ(front->GetAdsFrequency().Interstitial, c.out) << c.in;
    EXPECT_EQ(front->GetAdsFrequency().Banner, 30);
  }
  front->SetAdsFrequency(45.9);
  test::LogCapture log;
  // Not a number is refused with one logged error, and the 45 set before stays in force.
  front->SetAdsFrequency(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(front->GetAdsFrequency().Interstitial, 45);
  EXPECT_EQ(log.ErrorCount(), 1u);

  // 45 s: an ad 45.5 s after start-up passes, one at 44 s does not.
  Start(44);
  int n = 0;
  front->ShowInterstitial([&] { ++n; });
  EXPECT_EQ(sdk->interstitialShows, 0);
  Seconds(1.5);
  front->ShowInterstitial([&] { ++n; });
  EXPECT_EQ(sdk->interstitialShows, 1);
}

TEST_F(ISMediationTest, RewardedLoadedListenersAreToldInOrderOncePerListener) {
  std::vector<std::string> told;
  // These integers only lend their addresses, which serve as the listeners' identities; their
  // values are not used.
  int a = 0, b = 0, c = 0;
  front->RegisterRewardedLoadedCallback(&a, [&] { told.push_back("a"); });
  front->RegisterRewardedLoadedCallback(&b, [&] { told.push_back("b"); });
  front->RegisterRewardedLoadedCallback(&a, [&] { told.push_back("a again"); });  // already there
  engine::GameObject* screen = game->scene().CreateObject("Screen");
  // Registered with the screen's life token, so this listener goes quiet when the screen is
  // destroyed, without being unregistered.
  front->RegisterRewardedLoadedCallback(
      &c, [&] { told.push_back("c"); }, screen->life());
  Start();
  // The second registration under &a was ignored, not swapped in: "a" is told and "a again" is
  // not.
  EXPECT_EQ(told, (std::vector<std::string>{"a", "b", "c"}));

  told.clear();
  front->UnRegisterRewardedLoadedCallback(&a);
  game->scene().Destroy(screen);
  sdk->SetRewardedAvailable(false);
  Frames();
  EXPECT_TRUE(told.empty());  // only a new availability is told
  // Going from unavailable to available is what tells the listeners. &a was unregistered and the
  // screen of &c is gone, so only "b" is left.
  sdk->SetRewardedAvailable(true);
  Frames();
  EXPECT_EQ(told, (std::vector<std::string>{"b"}));
}

TEST_F(ISMediationTest, OnlyANonEmptyUserIdReachesTheSdk) {
  Start();
  front->SetUserID("");
  EXPECT_EQ(sdk->userId(), "");
  front->SetUserID("tk-123");
  EXPECT_EQ(sdk->userId(), "tk-123");
  // An empty ID neither reaches the SDK nor clears the ID set before it.
  front->SetUserID("");
  EXPECT_EQ(sdk->userId(), "tk-123");
}

TEST_F(ISMediationTest, TheAppKeyIsNeverLogged) {
  // Starts capturing before Initialize, so that lines logged during the call are searched as well.
  // The second that follows adds those logged while the ads load.
  test::LogCapture log;
  front->Initialize("secret-app-key-123");
  Seconds(1);
  for (const engine::LogLine& line : log.Lines())
    EXPECT_EQ(line.message.find("secret-app-key-123"), std::string::npos);
}

TEST_F(ISMediationTest, AFrontDestroyedMidAdIsNotCalledBack) {
  sdk->script.closeAfterSeconds = 1.0;
  Start(31);
  int closed = 0;
  front->ShowInterstitial([&] { ++closed; });
  // The ad is still open here, with its close due at 1 s. `front` points to a destroyed component
  // from now on and must not be used again in this test.
  game->scene().Destroy(&front->gameObject());
  Seconds(2);  // the SDK still reports the close; nobody is there to hear it
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(ISMediation::Instance(), nullptr);
}

// Who asked for each kind of ad, and whether that screen is still there when the ad ends.
struct OwnerCase {
  // `rewarded` is looked at first, so `noAwait` matters only for interstitials.
  const char* name;
  bool rewarded;
  bool noAwait;
  bool ownerGone;
};

class ISMediationOwnerTest : public ::testing::TestWithParam<OwnerCase>, public test::AdTestWorld {};

TEST_P(ISMediationOwnerTest, AnAdEndingAfterItsOwnerIsGoneCallsNobody) {
  const OwnerCase& c = GetParam();
  sdk->script.closeAfterSeconds = 1.0;
  front->Initialize("app-key");
  Frames();
  Seconds(31);
  engine::GameObject* screen = game->scene().CreateObject("Screen");
  // Taken while the screen exists. The token can still be passed around and asked after the screen
  // is destroyed, which a plain pointer could not.
  engine::LifeToken owner = screen->life();
  int closed = 0;
  int paid = 0;
  if (c.rewarded)
    front->ShowRewardedVideo([&](int, const std::string&) { ++paid; }, [&] { ++closed; }, owner);
  else if (c.noAwait)
    front->ShowInterstitialNoAwait([&] { ++closed; }, owner);
  else
    front->ShowInterstitial([&] { ++closed; }, owner);
  Frames();
  // The ad must really be open before the owner goes, otherwise a count of zero below would prove
  // nothing.
  ASSERT_NE(sdk->showing(), ScriptedAdMediation::Showing::None);
  if (c.ownerGone) game->scene().Destroy(screen);
  Seconds(2);
  EXPECT_EQ(sdk->showing(), ScriptedAdMediation::Showing::None);
  // An owner that is gone gets neither call, even for a video watched to its end. For
  // "rewardedOwnerThere" both counts are 1; for "rewardedOwnerGone" both are 0.
  EXPECT_EQ(closed, c.ownerGone ? 0 : 1);
  EXPECT_EQ(paid, c.rewarded && !c.ownerGone ? 1 : 0);
  // The front goes on: the next ad calls its own owner back.
  int next = 0;
  // Lets the interval pass again. The caller must be released once, either by the end of an ad or
  // at once if the request is skipped because of the rewarded video before it.
  Seconds(31);
  front->ShowInterstitial([&] { ++next; }, game->scene().CreateObject("NextScreen")->life());
  Seconds(2);
  EXPECT_EQ(next, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ISMediationOwnerTest,
                         ::testing::Values(OwnerCase{"interstitialOwnerGone", false, false, true},
                                           OwnerCase{"interstitialOwnerThere", false, false, false},
                                           OwnerCase{"noAwaitOwnerGone", false, true, true},
                                           OwnerCase{"rewardedOwnerGone", true, false, true},
                                           OwnerCase{"rewardedOwnerThere", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ISMediationTest, NoAdForAnOwnerThatIsAlreadyGoneCallsNobody) {
  // With nothing to show, each request below takes the path that releases its caller at once, so
  // the owner check has to work there too and not only when an ad closes.
  sdk->script.interstitialFill = false;
  sdk->script.rewardedFill = false;
  Start(31);
  engine::GameObject* screen = game->scene().CreateObject("Screen");
  engine::LifeToken owner = screen->life();
  game->scene().Destroy(screen);
  int called = 0;
  front->ShowInterstitial([&] { ++called; }, owner);
  front->ShowRewardedVideo(
      {}, [&] { ++called; }, owner);
  // Level 0 is below the minimum of 1, so this call is turned down by the level rule, a third way
  // to be released without an ad.
  front->ShowLevelEndInterstitial(
      0, [&] { ++called; }, owner);
  EXPECT_EQ(called, 0);
  // The counterpart to the three calls above: the same request without an owner does call back, so
  // their zero comes from the missing owner.
  front->ShowInterstitial([&] { ++called; });  // no owner: always called
  EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace capshot
