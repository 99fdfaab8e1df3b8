/*
 * Runs the desktop ad SDK in a headless world and checks both what the player would see and what
 * the game would be told. The fixture turns listener callbacks into strings in one shared list,
 * which the tests count; taps go in as raw pointer events and the picture comes back from the
 * renderer's capture. Time moves on by running frames, so a load, a countdown or a reward needs
 * frames before its result can be checked. The usual order is Init, wait for the load, show, then
 * run at least one frame before looking at the card.
 */
#include "platform/ads/DesktopAdMediation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/DesktopAdBanner.h"
#include "platform/ads/DesktopAdCard.h"

namespace platform {
namespace {

// A headless world drawing with the shipped art, a black camera behind everything, and the desktop SDK.
class DesktopAdTest : public ::testing::Test {
 protected:
  DesktopAdTest() {
    // Fixed pixel coordinates in the tests rely on this size, with y counted from the top: {270,
    // 480} is the centre and {270, 945} lies 15 pixels above the bottom edge.
    world.screen() = {540, 960};
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
    engine::GraphicsSystems g = engine::InstallHeadlessGraphics(world);
    renderer = &g.renderer;
    input = &g.input;
    engine::GameObject* cam = world.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // Black behind everything is what lets IsBlack stand for "no ad is drawn here".
    cam->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::Black());
    DesktopAdOptions options;
    // Half a second fits well inside the 2 second limit the tests give RunUntil. The two durations
    // below are the numbers the tests expect in the first status texts, 5 and 8.
    options.loadSeconds = 0.5;
    options.interstitialCloseSeconds = 5;
    options.rewardedVideoSeconds = 8;
    // The SDK is handed over to Install, so the fixture keeps only a borrowed pointer.
    sdk = &AdMediation::Install(std::make_unique<DesktopAdMediation>(options));

    InterstitialListener inter;
    inter.onReady = [this] { events.push_back("inter ready"); };
    inter.onOpened = [this] { events.push_back("inter opened"); };
    inter.onClicked = [this] { events.push_back("inter clicked"); };
    inter.onClosed = [this] { events.push_back("inter closed"); };
    // The reason goes into the string, so a test can tell one refusal from another.
    inter.onShowFailed = [this](const AdError& e) {
      events.push_back("inter show failed: " + e.description);
    };
    sdk->SetInterstitialListener(inter);
    RewardedVideoListener rewarded;
    rewarded.onAvailabilityChanged = [this](bool a) {
      events.push_back(a ? "rv available" : "rv unavailable");
    };
    rewarded.onOpened = [this] { events.push_back("rv opened"); };
    // Amount and name are both recorded, so the default reward reads "rv rewarded 20 Gems".
    rewarded.onRewarded = [this](const AdPlacement& p) {
      events.push_back("rv rewarded " + std::to_string(p.rewardAmount) + " " + p.rewardName);
    };
    rewarded.onClosed = [this] { events.push_back("rv closed"); };
    sdk->SetRewardedVideoListener(rewarded);
    BannerListener banner;
    banner.onLoaded = [this] { events.push_back("banner loaded"); };
    banner.onClicked = [this] { events.push_back("banner clicked"); };
    sdk->SetBannerListener(banner);
  }

  // Compares whole strings. A misspelt event name counts as 0, so a check for 0 should use a name
  // that another check sees arrive.
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }

  // Screen pixel at the centre of a UI element, as the player sees it.
  engine::Vec2 ScreenCentre(engine::RectTransform& rt) {
    // Goes from the element's own space through the canvas to pixels, so taps follow the layout
    // instead of fixed numbers. The element must sit under a Canvas, and one that has just been
    // activated needs a frame first to be laid out.
    engine::Canvas* canvas = rt.gameObject().GetComponentInParent<engine::Canvas>();
    return canvas->CanvasToScreen(rt.transform().TransformPoint(rt.rect().Center()));
  }
  // Press and release go into separate frames. Callbacks may come a little later, so tests run a
  // few more frames before they count events.
  void Tap(engine::Vec2 at) {
    world.input().PushPointer({engine::RawPointerEvent::Type::Down, 0, at});
    world.RunFrame(1.0 / 60);
    world.input().PushPointer({engine::RawPointerEvent::Type::Up, 0, at});
    world.RunFrame(1.0 / 60);
  }
  // The small margin per channel lets nearly black pixels pass as black; alpha is not looked at.
  bool IsBlack(engine::RgbaImage::Pixel p) const { return p.r < 10 && p.g < 10 && p.b < 10; }

  engine::World world;
  engine::Renderer* renderer = nullptr;
  engine::InputRouter* input = nullptr;
  DesktopAdMediation* sdk = nullptr;
  std::vector<std::string> events;
};

// Follows one interstitial from load to close. The close button must stay inactive for the whole
// countdown, and one tap on it must give exactly one closed event.
TEST_F(DesktopAdTest, InterstitialCardCountsDownThenClosesOnceThroughTheCloseButton) {
  sdk->Init("desktop-key");
  sdk->LoadInterstitial();
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsInterstitialReady(); }, 2));
  EXPECT_EQ(Count("inter ready"), 1);

  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(IsBlack(renderer->Capture().At(270, 480)));  // nothing of the ad before it shows

  sdk->ShowInterstitial();
  world.RunFrame(1.0 / 60);
  DesktopAdCard* card = sdk->card();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->gameObject().activeInHierarchy());
  EXPECT_EQ(Count("inter opened"), 1);
  const engine::RgbaImage shot = renderer->Capture();
  EXPECT_FALSE(IsBlack(shot.At(270, 480)));  // the card covers the screen
  // A corner is sampled as well as the centre, since a card smaller than the screen would leave it
  // black.
  EXPECT_FALSE(IsBlack(shot.At(10, 10)));
  EXPECT_EQ(card->statusLabel()->text(), "You can close in 5");

  engine::Button* close = card->closeButton();
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->gameObject().activeInHierarchy());
  world.RunSeconds(2.5);
  // About 2.52 s have run, which leaves about 2.48 s; the label shows 3, so it rounds the
  // remaining time up.
  EXPECT_EQ(card->statusLabel()->text(), "You can close in 3");
  EXPECT_FALSE(close->gameObject().activeInHierarchy());

  // Brings the total to about 5.12 s, just past the 5 s countdown.
  world.RunSeconds(2.6);
  ASSERT_TRUE(close->gameObject().activeInHierarchy());
  EXPECT_EQ(Count("inter closed"), 0);
  world.RunFrame(1.0 / 60);  // laid out where it now shows
  const engine::Vec2 at = ScreenCentre(*close->gameObject().GetComponent<engine::RectTransform>());
  // Shows that nothing lies over the button, so the tap below really lands on it.
  EXPECT_EQ(input->RaycastUi(at), &close->gameObject());
  Tap(at);
  world.RunFrames(3);
  EXPECT_EQ(Count("inter closed"), 1);
  EXPECT_FALSE(card->IsOpen());
  Tap(at);  // the card is gone: a second tap closes nothing
  world.RunFrames(3);
  EXPECT_EQ(Count("inter closed"), 1);
  EXPECT_TRUE(IsBlack(renderer->Capture().At(270, 480)));
  EXPECT_FALSE(sdk->IsInterstitialReady());  // used up
}

// "Close ad" reads as an offer to close, so it closes: before the countdown ends the pill is a plain
// label and a tap on it does nothing.
TEST_F(DesktopAdTest, TheCloseAdPillClosesTheInterstitialOnceTheCountdownIsOver) {
  sdk->Init("desktop-key");
  sdk->LoadInterstitial();
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsInterstitialReady(); }, 2));
  sdk->ShowInterstitial();
  world.RunFrames(2);
  DesktopAdCard* card = sdk->card();
  auto* pill = card->statusButton()->gameObject().GetComponent<engine::RectTransform>();
  // The pill is hit by the raycast even while it is not interactable. The tap that follows
  // therefore reaches it, and the card stays open because of the button's state and not because
  // the tap missed.
  EXPECT_EQ(input->RaycastUi(ScreenCentre(*pill)), &pill->gameObject());
  EXPECT_FALSE(card->statusButton()->interactable());
  Tap(ScreenCentre(*pill));
  world.RunFrames(2);
  EXPECT_TRUE(card->IsOpen());
  EXPECT_EQ(Count("inter closed"), 0);

  // With the frames already run, this passes the 5 s countdown and the same pill turns into a way
  // to close.
  world.RunSeconds(5.2);
  EXPECT_EQ(card->statusLabel()->text(), "Close ad");
  EXPECT_TRUE(card->statusButton()->interactable());
  Tap(ScreenCentre(*pill));
  world.RunFrames(2);
  EXPECT_FALSE(card->IsOpen());
  EXPECT_EQ(Count("inter closed"), 1);
}

// Unlike the interstitial's pill, this one must not become a way to close when the time is up: the
// card is closable by then, yet a tap on the status leaves it open.
TEST_F(DesktopAdTest, ARewardedVideosStatusStaysALabel) {
  sdk->Init("desktop-key");
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsRewardedVideoAvailable(); }, 2));
  sdk->ShowRewardedVideo();
  // Past the 8 s the video lasts, so the reward is already earned.
  world.RunSeconds(8.5);
  DesktopAdCard* card = sdk->card();
  ASSERT_TRUE(card->IsClosable());
  EXPECT_EQ(card->statusLabel()->text(), "Reward earned!");
  EXPECT_FALSE(card->statusButton()->interactable());
  Tap(ScreenCentre(*card->statusButton()->gameObject().GetComponent<engine::RectTransform>()));
  world.RunFrames(2);
  EXPECT_TRUE(card->IsOpen());
  EXPECT_EQ(Count("rv closed"), 0);
}

// The back key belongs to the card while it is up: it never reaches the game behind it, and closes the
// card once the card may be closed.
TEST_F(DesktopAdTest, TheBackKeyIsTheCardsWhileItIsOpen) {
  int gameBacks = 0;
  engine::GameObject* screen = world.scene().CreateObject("GameScreen");
  input->BackKeyPressed().AddListener([&] { ++gameBacks; }, screen->life());
  sdk->Init("desktop-key");
  sdk->LoadInterstitial();
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsInterstitialReady(); }, 2));
  // Shows that the game's listener works before any card is up; without it, the unchanged count
  // below would prove nothing.
  world.input().PushBack();
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(gameBacks, 1);  // no card yet

  sdk->ShowInterstitial();
  world.RunFrames(2);
  world.input().PushBack();
  world.RunFrames(2);
  EXPECT_EQ(gameBacks, 1);  // swallowed: the countdown is not over
  EXPECT_TRUE(sdk->card()->IsOpen());

  // The press swallowed above must not be remembered: the card closes on a new press made after
  // the countdown.
  world.RunSeconds(5.2);
  world.input().PushBack();
  world.input().PushBack();  // a second press in the same frame reaches the game behind the closed card
  world.RunFrames(2);
  EXPECT_FALSE(sdk->card()->IsOpen());
  EXPECT_EQ(Count("inter closed"), 1);
  EXPECT_EQ(gameBacks, 2);

  world.input().PushBack();
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(gameBacks, 3);  // closed: the game has its back key again
}

TEST_F(DesktopAdTest, ThePlayerCannotCloseBeforeTheCountdownAndTheGameGetsNoPresses) {
  // A button of the game right where the card's call to action sits.
  engine::GameObject* gameCanvas = world.scene().CreateObject("GameCanvas");
  gameCanvas->AddComponent<engine::Canvas>();
  engine::GameObject* gameButton = world.scene().CreateObject("GameButton", gameCanvas);
  auto* rt = gameButton->AddComponent<engine::RectTransform>();
  // Large enough to lie under the screen centre, where the test taps.
  rt->SetSizeDelta({1000, 1900});
  gameButton->AddComponent<engine::Image>();
  int gamePresses = 0;
  gameButton->AddComponent<engine::Button>()->onClick().AddListener([&] { ++gamePresses; });
  world.RunFrame(1.0 / 60);
  // The first tap proves that the game's button can be pressed here, so a count that stays at 1
  // later means the card took the press.
  Tap({270, 480});
  EXPECT_EQ(gamePresses, 1);  // the hidden card takes nothing

  sdk->Init("desktop-key");
  sdk->LoadInterstitial();
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsInterstitialReady(); }, 2));
  sdk->ShowInterstitial();
  world.RunFrames(2);
  Tap({270, 480});
  Tap({520, 20});  // where the close button will be
  EXPECT_EQ(gamePresses, 1);
  EXPECT_TRUE(sdk->card()->IsOpen());
  EXPECT_EQ(Count("inter closed"), 0);

  // The call to action reports a click and keeps the card up.
  auto* action = sdk->card()->actionButton()->gameObject().GetComponent<engine::RectTransform>();
  // Uses the button's real centre, and the click must be reported although the countdown is still
  // running.
  Tap(ScreenCentre(*action));
  world.RunFrames(2);
  EXPECT_EQ(Count("inter clicked"), 1);
  EXPECT_TRUE(sdk->card()->IsOpen());

  // Showing again while the card is up fails instead of stacking a second ad.
  sdk->ShowInterstitial();
  world.RunFrames(2);
  EXPECT_EQ(Count("inter show failed: An ad is already showing"), 1);
}

// The countdown must stand still while the application is paused and go on from the same value
// afterwards, or a player could wait out an ad in the background.
TEST_F(DesktopAdTest, PausedApplicationStopsTheCountdown) {
  sdk->Init("desktop-key");
  sdk->LoadInterstitial();
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsInterstitialReady(); }, 2));
  sdk->ShowInterstitial();
  world.RunSeconds(1);
  sdk->OnApplicationPause(true);
  // Read after the pause, with about 4 of the 5 seconds left. The exact comparison below then
  // fails if even one paused frame is taken off.
  const double left = sdk->card()->RemainingSeconds();
  // Ten seconds in steps of 0.1 s, far more than the time left, so a countdown that ran on would
  // have ended.
  world.RunSeconds(10, 0.1);
  EXPECT_DOUBLE_EQ(sdk->card()->RemainingSeconds(), left);
  EXPECT_FALSE(sdk->card()->IsClosable());
  sdk->OnApplicationPause(false);
  // More than the 4 s that were left, so the card is closable only if the countdown resumed.
  world.RunSeconds(4.5);
  EXPECT_TRUE(sdk->card()->IsClosable());
}

TEST_F(DesktopAdTest, RewardedVideoPaysWhenTheBarIsFullAndClosesWhenThePlayerCloses) {
  sdk->Init("desktop-key");
  // No load is asked for: Init alone is enough for a rewarded video to become available.
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsRewardedVideoAvailable(); }, 2));
  EXPECT_EQ(Count("rv available"), 1);
  sdk->ShowRewardedVideo();
  // Availability drops within the show call itself, before a frame runs, so a second request
  // cannot count on the same video.
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
  world.RunFrames(2);
  DesktopAdCard* card = sdk->card();
  ASSERT_TRUE(card->IsOpen());
  EXPECT_EQ(card->mode(), DesktopAdCard::Mode::RewardedVideo);
  EXPECT_TRUE(card->progressBar()->activeInHierarchy());
  EXPECT_EQ(card->statusLabel()->text(), "Reward in 8");
  world.RunSeconds(4);
  auto* fill = card->progressBar()->Find("Fill")->GetComponent<engine::RectTransform>();
  // The full bar is 720 wide. After about 4 of 8 seconds it should be near 360, and the tolerance
  // of 36 covers the extra frames.
  EXPECT_NEAR(fill->sizeDelta().x, 720 * 0.5, 720 * 0.05);
  EXPECT_EQ(Count("rv rewarded 20 Gems"), 0);

  // Takes the total just past 8 s. The reward comes at that moment and does not wait for the
  // player to close the card.
  world.RunSeconds(4.2);
  EXPECT_EQ(Count("rv rewarded 20 Gems"), 1);
  EXPECT_EQ(Count("rv closed"), 0);  // paid, but still on screen
  EXPECT_EQ(card->statusLabel()->text(), "Reward earned!");
  // The card stays up for five more seconds, and the reward must not be paid again on later
  // frames.
  world.RunSeconds(5, 0.1);
  EXPECT_EQ(Count("rv rewarded 20 Gems"), 1);

  // Lays out the close button before its centre is worked out for the tap.
  world.RunFrame(1.0 / 60);
  Tap(ScreenCentre(*card->closeButton()->gameObject().GetComponent<engine::RectTransform>()));
  world.RunFrames(2);
  EXPECT_EQ(Count("rv closed"), 1);
  EXPECT_FALSE(card->IsOpen());
  // The next video loads by itself.
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsRewardedVideoAvailable(); }, 2));
  // One for the load after Init and one for the load that follows the close.
  EXPECT_EQ(Count("rv available"), 2);
}

TEST_F(DesktopAdTest, BannerStripShowsAtTheBottomOnlyWhenLoadedAndWanted) {
  sdk->Init("desktop-key");
  sdk->DisplayBanner();  // asked before the load: remembered
  sdk->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
  world.RunFrame(1.0 / 60);
  ASSERT_NE(sdk->banner(), nullptr);
  EXPECT_FALSE(sdk->banner()->IsShown());
  // Waits for the event and not for a fixed time; the strip appears only once the load has
  // answered, though it was asked for earlier.
  ASSERT_TRUE(world.RunUntil([&] { return Count("banner loaded") == 1; }, 2));
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(sdk->banner()->IsShown());

  engine::RgbaImage shot = renderer->Capture();
  EXPECT_FALSE(IsBlack(shot.At(270, 945)));  // the strip along the bottom edge
  EXPECT_TRUE(IsBlack(shot.At(270, 480)));   // and nothing else
  // 90 pixels above the bottom edge, so the strip must be lower than that.
  EXPECT_TRUE(IsBlack(shot.At(270, 870)));

  Tap({270, 945});
  world.RunFrames(2);
  EXPECT_EQ(Count("banner clicked"), 1);

  sdk->HideBanner();
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(IsBlack(renderer->Capture().At(270, 945)));
  // Checks the raycast as well as the picture, since an invisible strip that still took presses
  // would block the game beneath it.
  EXPECT_EQ(input->RaycastUi({270, 945}), nullptr);  // hidden, it takes no presses
  Tap({270, 945});
  world.RunFrames(2);
  EXPECT_EQ(Count("banner clicked"), 1);
}

TEST_F(DesktopAdTest, NothingLoadsOrShowsBeforeInit) {
  int loadFailures = 0;
  int showFailures = 0;
  InterstitialListener inter;
  inter.onLoadFailed = [&](const AdError&) { ++loadFailures; };
  inter.onShowFailed = [&](const AdError&) { ++showFailures; };
  // Replaces the fixture's listener, so these two failures are counted here and do not reach the
  // events list.
  sdk->SetInterstitialListener(inter);
  sdk->LoadInterstitial();
  sdk->ShowInterstitial();
  EXPECT_EQ(loadFailures + showFailures, 0);  // never from inside the call
  // Failures are delivered on a later frame, so a caller may ask for an ad without its own handler
  // running before the call returns.
  world.RunFrames(2);
  EXPECT_EQ(loadFailures, 1);
  EXPECT_EQ(showFailures, 1);
  // A refused show does not even build the card.
  EXPECT_EQ(sdk->card(), nullptr);
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
}

TEST_F(DesktopAdTest, CardTextsComeFromTheTextSource) {
  // The source gets the kind of text and the seconds to show. An empty answer falls back to the
  // built-in English, which the last check sees as "Close ad".
  sdk->SetTextSource([](DesktopAdText t, int s) -> std::string {
    if (t == DesktopAdText::CloseIn) return "Fermeture dans " + std::to_string(s);
    return {};  // the rest stays English
  });
  sdk->Init("desktop-key");
  sdk->LoadInterstitial();
  ASSERT_TRUE(world.RunUntil([&] { return sdk->IsInterstitialReady(); }, 2));
  sdk->ShowInterstitial();
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(sdk->card()->statusLabel()->text(), "Fermeture dans 5");
  world.RunSeconds(5.2);
  EXPECT_EQ(sdk->card()->statusLabel()->text(), "Close ad");
}

}  // namespace
}  // namespace platform
