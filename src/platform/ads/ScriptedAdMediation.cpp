/*
 * Plays the part of an ad network: requests are counted first, then answered through the base
 * class's Post functions with the outcome and delay that script names. Readiness flags are mostly
 * set by lambdas passed along with those posts rather than by the request itself. Interstitials
 * and rewarded videos share showing_, so one open ad blocks the other, and both end in EndShow,
 * reached from a timer or from CloseAd.
 */
#include "platform/ads/ScriptedAdMediation.h"

namespace platform {

void ScriptedAdMediation::Init(const std::string& appKey) {
  ++initCalls;
  const bool wasInitialized = IsInitialized();
  AdMediationBase::Init(appKey);
  // Only the call that turns initialization on starts a rewarded load; a repeated Init queues
  // nothing more.
  if (wasInitialized || !IsInitialized()) return;
  if (script.rewardedFill)
    LoadRewarded();
  else
    PostRewardedAvailability(false, script.loadSeconds);
}

void ScriptedAdMediation::OnApplicationPause(bool paused) {
  ++pauseCalls;
  AdMediationBase::OnApplicationPause(paused);
}

void ScriptedAdMediation::LoadBanner(BannerSize, BannerPosition position) {
  ++bannerLoads;
  bannerPosition_ = position;
  if (!IsInitialized()) {
    PostBannerLoadFailed(NotInitialized());
    return;
  }
  if (script.bannerFill)
    PostBannerLoaded(script.loadSeconds, [this] { bannerLoaded_ = true; });
  else
    PostBannerLoadFailed({kErrorNoFill, script.noFillText}, script.loadSeconds);
}

void ScriptedAdMediation::DisplayBanner() {
  ++bannerDisplays;
  // Kept apart from bannerLoaded_, so a display asked for before the load takes effect once the
  // load completes.
  bannerWanted_ = true;
}

void ScriptedAdMediation::HideBanner() {
  ++bannerHides;
  bannerWanted_ = false;
}

void ScriptedAdMediation::LoadInterstitial() {
  ++interstitialLoads;
  if (!IsInitialized()) {
    PostInterstitialLoadFailed(NotInitialized());
    return;
  }
  if (script.interstitialFill)
    PostInterstitialReady(script.loadSeconds, [this] { interstitialReady_ = true; });
  else
    PostInterstitialLoadFailed({kErrorNoFill, script.noFillText}, script.loadSeconds);
}

void ScriptedAdMediation::ShowInterstitial() {
  ++interstitialShows;
  if (showing_ != Showing::None) {
    PostInterstitialShowFailed({kErrorShowing, "An ad is already showing"});
    return;
  }
  if (!interstitialReady_) {
    PostInterstitialShowFailed({kErrorNoFill, "No interstitial to show"});
    return;
  }
  // Spent before the scripted failure is looked at, so a failed show also needs a new load.
  interstitialReady_ = false;
  if (script.interstitialShowFails) {
    PostInterstitialShowFailed({kErrorShowing, "Interstitial failed to show"});
    return;
  }
  showing_ = Showing::Interstitial;
  // The number lets EndShow drop a stale timer: if show 1 is closed by CloseAd and show 2 opens,
  // the timer holding 1 no longer matches showCount_ 2.
  const unsigned show = ++showCount_;
  PostInterstitialOpened();
  // An optional holding 0.0 still counts as set and posts the close; only an empty one leaves the
  // ad open until CloseAd.
  if (script.closeAfterSeconds)
    Post([this, show] { EndShow(Showing::Interstitial, show); }, *script.closeAfterSeconds);
}

void ScriptedAdMediation::ShowRewardedVideo() {
  ++rewardedShows;
  if (showing_ != Showing::None) {
    PostRewardedShowFailed({kErrorShowing, "An ad is already showing"});
    return;
  }
  if (!rewardedAvailable_) {
    PostRewardedShowFailed({kErrorNoFill, "No rewarded video to show"});
    return;
  }
  // Checked before rewardedAvailable_ is cleared, so unlike a failed interstitial the video stays
  // available.
  if (script.rewardedShowFails) {
    PostRewardedShowFailed({kErrorShowing, "Rewarded video failed to show"});
    return;
  }
  rewardedAvailable_ = false;
  PostRewardedAvailability(false);
  showing_ = Showing::RewardedVideo;
  const unsigned show = ++showCount_;
  PostRewardedOpened();
  if (script.closeAfterSeconds)
    Post([this, show] { EndShow(Showing::RewardedVideo, show); }, *script.closeAfterSeconds);
}

void ScriptedAdMediation::EndShow(Showing what, unsigned show) {
  if (showing_ != what || showCount_ != show) return;
  showing_ = Showing::None;
  if (what == Showing::Interstitial) {
    PostInterstitialClosed();
    return;
  }
  switch (script.rewardOrder) {
    case RewardOrder::RewardThenClose:
      PostRewardedReward(script.placement);
      PostRewardedClosed(script.secondCallbackGap);
      break;
    case RewardOrder::CloseThenReward:
      PostRewardedClosed();
      PostRewardedReward(script.placement, script.secondCallbackGap);
      break;
    case RewardOrder::CloseWithoutReward:
      PostRewardedClosed();
      break;
    case RewardOrder::NoCallbacks:
      break;
  }
  // Reached for every reward order, NoCallbacks included, but not for interstitials, which
  // returned above.
  if (script.rewardedFill) LoadRewarded();
}

void ScriptedAdMediation::LoadRewarded() {
  PostRewardedAvailability(true, script.loadSeconds, [this] { rewardedAvailable_ = true; });
}

void ScriptedAdMediation::CloseAd() {
  if (showing_ != Showing::None) EndShow(showing_, showCount_);
}

void ScriptedAdMediation::ClickAd() {
  if (showing_ == Showing::Interstitial) PostInterstitialClicked();
  if (showing_ == Showing::RewardedVideo) PostRewardedClicked();
}

void ScriptedAdMediation::ClickBanner() {
  if (BannerOnScreen()) PostBannerClicked();
}

void ScriptedAdMediation::SetRewardedAvailable(bool available) {
  PostRewardedAvailability(available, 0, [this, available] { rewardedAvailable_ = available; });
}

void ScriptedAdMediation::FillInterstitial() {
  PostInterstitialReady(0, [this] { interstitialReady_ = true; });
}

}  // namespace platform
