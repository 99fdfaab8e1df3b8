#pragma once

#include <optional>
#include <string>

#include "platform/ads/AdMediationBase.h"

namespace platform {

// An ad SDK for tests that does what its script says: fill or no fill per format, how long loads take,
// shows that fail, how long an ad stays open, and in which order a rewarded video pays and closes.
// Records what the game asked of it. Events come through the frame loop like a real SDK's.
class ScriptedAdMediation : public AdMediationBase {
 public:
  enum class RewardOrder {
    RewardThenClose,
    CloseThenReward,
    CloseWithoutReward,  // the player left the video early
    NoCallbacks          // a broken network: the video opens and never reports again
  };

  struct Script {
    bool bannerFill = true;
    bool interstitialFill = true;
    bool rewardedFill = true;  // a rewarded video loads after Init and again after each one shown
    double loadSeconds = 0;    // time every load takes to answer
    bool interstitialShowFails = false;
    bool rewardedShowFails = false;
    // An open ad closes by itself after this long; none: it stays open until CloseAd().
    std::optional<double> closeAfterSeconds = 0.0;
    RewardOrder rewardOrder = RewardOrder::RewardThenClose;
    double secondCallbackGap = 0;  // seconds between a rewarded video's reward and close
    AdPlacement placement{"DefaultRewardedVideo", "Gems", 20};
    std::string noFillText = "No Fill";
  };

  enum class Showing { None, Interstitial, RewardedVideo };

  Script script;

  // What the game asked.
  int initCalls = 0;
  int bannerLoads = 0;
  int bannerDisplays = 0;
  int bannerHides = 0;
  int interstitialLoads = 0;
  int interstitialShows = 0;
  int rewardedShows = 0;
  int pauseCalls = 0;

  void Init(const std::string& appKey) override;
  void OnApplicationPause(bool paused) override;

  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;

  void LoadInterstitial() override;
  bool IsInterstitialReady() override { return interstitialReady_; }
  void ShowInterstitial() override;

  bool IsRewardedVideoAvailable() override { return rewardedAvailable_; }
  void ShowRewardedVideo() override;

  // State as a player would see it.
  const std::string& initKey() const { return appKey(); }
  bool bannerLoaded() const { return bannerLoaded_; }
  bool bannerWanted() const { return bannerWanted_; }
  bool BannerOnScreen() const { return bannerLoaded_ && bannerWanted_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }
  Showing showing() const { return showing_; }

  // Test actions. Each acts like the network or the player; the events follow through the frame loop.
  void CloseAd();  // the player closes the open ad (a rewarded one per rewardOrder)
  void ClickAd();  // the player taps the open ad
  void ClickBanner();
  // The network reports a rewarded video becoming available or going away.
  void SetRewardedAvailable(bool available);
  // An interstitial finishes loading now, whatever the script says.
  void FillInterstitial();
  // A network that reports twice: these raise an event again without any ad behind it.
  void ReportInterstitialClosed() { PostInterstitialClosed(); }
  void ReportRewarded() { PostRewardedReward(script.placement); }
  void ReportRewardedClosed() { PostRewardedClosed(); }

 private:
  void EndShow(Showing what, unsigned show);
  void LoadRewarded();

  bool bannerLoaded_ = false;
  bool bannerWanted_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  bool interstitialReady_ = false;
  bool rewardedAvailable_ = false;
  Showing showing_ = Showing::None;
  unsigned showCount_ = 0;  // tells an automatic close from a show that already ended
};

}  // namespace platform
