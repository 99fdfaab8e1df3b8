/*
 * Stands between the game and the ad SDK for banners, interstitials and rewarded videos.
 * Initialize starts the SDK and registers guarded handlers; afterwards the game calls the Show
 * methods and the SDK answers through the events. Callbacks from callers are held until the
 * matching event releases them, and they run at once when no ad can be shown, so the game's flow
 * continues either way. Failed banner and interstitial loads are retried after a wait from
 * adsFrequency.
 */
#include "game/ads/ISMediation.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/tasks/Awaitables.h"
#include "game/ads/DesktopAdLocalization.h"
#include "game/core/Logger.h"
#include "game/progress/Define.h"
#include "game/services/EventsDef.h"
#include "game/services/TrackingManager.h"
#include "platform/ads/AdMediation.h"

namespace capshot {

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

platform::IAdMediation& ISMediation::Sdk() const { return platform::AdMediation::Get(); }

// The interstitial interval is measured on this clock, which clock_ can replace.
std::chrono::system_clock::time_point ISMediation::Now() const {
  return clock_ ? clock_() : std::chrono::system_clock::now();
}

// Wraps a member handler for the SDK. It holds a Ref instead of a bare this, so an event that
// arrives after the component is destroyed does nothing.
template <class... Args>
std::function<void(Args...)> ISMediation::Guard(void (ISMediation::*handler)(Args...)) {
  return [self = engine::Ref<ISMediation>(this), handler](Args... args) {
    if (ISMediation* front = self.get()) (front->*handler)(args...);
  };
}

void ISMediation::OnDestroy() {
  // What callers handed in is theirs: an ad that ends after the front is gone calls nobody back.
  InterstitialClosedCallback.Reset();
  rewardedVideoCallback.Reset();
  rewardedVideoClosedCallback.Reset();
  // Handlers left on the SDK are guarded; clearing them keeps a later front's registration clean.
  if (!initialized_ || !platform::AdMediation::HasInstance()) return;
  // Reached only if Initialize ran and an SDK instance still exists.
  platform::IAdMediation& sdk = Sdk();
  sdk.SetBannerListener({});
  sdk.SetInterstitialListener({});
  sdk.SetRewardedVideoListener({});
}

// ---- set-up ----

void ISMediation::Initialize(const std::string& key) {
  if (initialized_) {
    Logger::Important("Initialize called again: ignored", kTag);
    return;
  }
  // Set before the SDK is touched. A later call is ignored even if it brings another key.
  initialized_ = true;
  platform::IAdMediation& sdk = Sdk();
  // The texts are in place before the SDK starts, and Init comes before any listener or load
  // request.
  DesktopAdLocalization::Apply(sdk);
  sdk.Init(key);
  SetupBanner();
  SetupInterstitial();
  SetupRewardedVideo();
}

void ISMediation::SetUserID(const std::string& userID) {
  if (userID.empty()) return;
  Sdk().SetUserId(userID);
}

void ISMediation::SetAdsFrequency(double def) {
  // Infinity and NaN have no int value, so they are refused and the old interval stays.
  if (!std::isfinite(def)) {
    Logger::Error(
        "AdsTimeFrequency is not a number: the interval stays " + std::to_string(adsFrequency.Interstitial),
        kTag);
    return;
  }
  // Negative means no wait at all, which 0 already gives.
  const double seconds = std::clamp(std::trunc(def), 0.0, static_cast<double>(INT_MAX));
  adsFrequency.Interstitial = static_cast<int>(seconds);
}

void ISMediation::SetupBanner() {
  if (isBannerSetup) return;
  isBannerSetup = true;
  platform::BannerListener listener;
  listener.onLoaded = Guard(&ISMediation::BannerOnAdLoadedEvent);
  listener.onLoadFailed = Guard(&ISMediation::BannerOnAdLoadFailedEvent);
  listener.onClicked = Guard(&ISMediation::BannerOnAdClickedEvent);
  // The listener goes in before the load starts, so that the result has somewhere to arrive.
  Sdk().SetBannerListener(std::move(listener));
  LoadBanner();
}

void ISMediation::SetupInterstitial() {
  if (isInterstitialSetup) return;
  isInterstitialSetup = true;
  platform::InterstitialListener listener;
  listener.onClosed = Guard(&ISMediation::InterstitialOnAdClosedEvent);
  listener.onShowFailed = Guard(&ISMediation::InterstitialOnAdShowFailedEvent);
  listener.onLoadFailed = Guard(&ISMediation::InterstitialOnAdLoadFailed);
  listener.onClicked = Guard(&ISMediation::InterstitialOnAdClickedEvent);
  listener.onReady = Guard(&ISMediation::InterstitialOnAdReadyEvent);
  listener.onOpened = Guard(&ISMediation::InterstitialOnAdOpenedEvent);
  Sdk().SetInterstitialListener(std::move(listener));
  // The first interval counts from set-up, so ShowInterstitial shows nothing in the opening
  // seconds even if an ad is ready.
  InterSeenTime = Now();
  Logger::Important("Load interstitial", kTag);
  LoadInterstitial();
}

void ISMediation::SetupRewardedVideo() {
  if (isRewardedVideoSetup) return;
  isRewardedVideoSetup = true;
  platform::RewardedVideoListener listener;
  listener.onAvailabilityChanged = Guard(&ISMediation::RewardedVideoAvailabilityChangedEvent);
  listener.onClosed = Guard(&ISMediation::RewardedVideoAdClosedEvent);
  listener.onRewarded = Guard(&ISMediation::RewardedVideoAdRewardedEvent);
  listener.onClicked = Guard(&ISMediation::RewardedVideoAdClickedEvent);
  listener.onOpened = Guard(&ISMediation::RewardedVideoAdOpenedEvent);
  listener.onShowFailed = Guard(&ISMediation::RewardedVideoAdShowFailedEvent);
  // Unlike the other two formats, no load is requested here; readiness is reported through
  // onAvailabilityChanged.
  Sdk().SetRewardedVideoListener(std::move(listener));
}

void ISMediation::LoadBanner() {
  Sdk().LoadBanner(platform::BannerSize::Smart, platform::BannerPosition::Bottom);
}

void ISMediation::LoadInterstitial() { Sdk().LoadInterstitial(); }

// Makes one new attempt after the wait. If that fails too, BannerOnAdLoadFailedEvent starts
// another retry, so attempts go on until a load succeeds.
engine::Task ISMediation::RetryBannerLoad() {
  co_await engine::RealSeconds(adsFrequency.Banner);
  LoadBanner();
}

engine::Task ISMediation::RetryInterstitialLoad() {
  // The setting that spaces the ads also spaces these retries, so SetAdsFrequency changes both.
  co_await engine::RealSeconds(adsFrequency.Interstitial);
  LoadInterstitial();
}

// ---- banner ----

void ISMediation::ShowBanner() {
  // The wish is remembered even when nothing can be shown yet; BannerOnAdLoadedEvent or the return
  // from a pause acts on it later.
  shouldShowBanner = true;
  if (isBannerLoaded && !isAppPaused) Sdk().DisplayBanner();
}

void ISMediation::HideBanner() {
  shouldShowBanner = false;
  Sdk().HideBanner();
}

// Shows an interstitial, not a banner, when the adsFromFirstTime_ hook says so. An unset hook
// counts as false.
void ISMediation::OnCheckBanner() {
  const bool fromFirstTime = adsFromFirstTime_ && adsFromFirstTime_();
  if (!fromFirstTime) {
    TrackingManager::Send(EventsDef::INTERSTITIAL_NO_WAIT);
    return;
  }
  ShowInterstitialNoAwait();
  TrackingManager::Send(EventsDef::INTERSTITIAL_NO_WAIT_SHOW);
}

void ISMediation::OnApplicationPause(bool isPaused) {
  // Must be set first, because ShowBanner below reads it when the app resumes.
  isAppPaused = isPaused;
  Sdk().OnApplicationPause(isPaused);
  if (isPaused) {
    // Calls the SDK directly: the front's own HideBanner would clear shouldShowBanner, and the
    // banner would not come back on resume.
    if (shouldShowBanner) Sdk().HideBanner();
  } else if (shouldShowBanner) {
    ShowBanner();
  }
}

void ISMediation::BannerOnAdLoadedEvent() {
  Logger::Important("Banner Load", kTag);
  isBannerLoaded = true;
  // A banner may finish loading before anyone asks for it or during a pause; it is then hidden
  // until ShowBanner.
  if (shouldShowBanner && !isAppPaused)
    Sdk().DisplayBanner();
  else
    Sdk().HideBanner();
  TrackingManager::Send(EventsDef::LOADED_BANNER);
}

void ISMediation::BannerOnAdLoadFailedEvent(const platform::AdError& error) {
  Logger::Error("Banner load failed: " + error.description, kTag);
  StartTask(RetryBannerLoad());
}

void ISMediation::BannerOnAdClickedEvent() {
  Logger::Important("Banner Clicked", kTag);
  TrackingManager::Send(EventsDef::CLICKED_BANNER);
}

// ---- interstitial ----

bool ISMediation::IsInterstitialReachFrequency() const {
  const double elapsed = std::chrono::duration<double>(Now() - InterSeenTime).count();
  // Strictly greater: with an interval of 30, exactly 30 seconds is still too soon.
  return elapsed > adsFrequency.Interstitial;
}

// There is one slot for a waiting caller, so the old callback is run before the new one takes its
// place.
void ISMediation::HoldInterstitialCallback(OwnedCallback<> callback) {
  if (InterstitialClosedCallback) {
    // The previous interstitial never reported its end; its caller must not wait for ever.
    Logger::Error("An interstitial never reported closing; releasing its caller", kTag);
    RunInterstitialClosedCallback();
  }
  InterstitialClosedCallback = std::move(callback);
}

// Shared by the closed event, the failed show and HoldInterstitialCallback, so a caller is
// released whichever way its ad ends.
void ISMediation::RunInterstitialClosedCallback() { InterstitialClosedCallback.RunOnce(); }

void ISMediation::ShowInterstitial(std::function<void()> callbackClosed, engine::LifeToken owner) {
  OwnedCallback<> callback(std::move(callbackClosed), std::move(owner));
  // The first request after a rewarded video has opened is skipped, and the flag is used up by it.
  // The caller's callback still runs at once.
  if (isShowVideoRewarded) {
    isShowVideoRewarded = false;
    callback.RunOnce();
    return;
  }
  platform::IAdMediation& sdk = Sdk();
  if (sdk.IsInterstitialReady() && IsInterstitialReachFrequency()) {
    // The callback is stored before the show call, so an SDK that reports failure during that call
    // finds it.
    HoldInterstitialCallback(std::move(callback));
    sdk.ShowInterstitial();
    return;
  }
  callback.RunOnce();
}

// Ignores the interval and the rewarded video flag, and leaves that flag set for the next
// ShowInterstitial.
void ISMediation::ShowInterstitialNoAwait(std::function<void()> callbackClosed, engine::LifeToken owner) {
  OwnedCallback<> callback(std::move(callbackClosed), std::move(owner));
  platform::IAdMediation& sdk = Sdk();
  if (sdk.IsInterstitialReady()) {
    HoldInterstitialCallback(std::move(callback));
    sdk.ShowInterstitial();
    return;
  }
  callback.RunOnce();
}

void ISMediation::ShowLevelEndInterstitial(int currentLevel, std::function<void()> continuation,
                                           engine::LifeToken owner) {
  // The minimum level itself already gets an ad. Below it the continuation runs straight away, so
  // the level flow does not stall.
  if (currentLevel >= Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS) {
    ShowInterstitial(std::move(continuation), std::move(owner));
    return;
  }
  Logger::Important("TARVOCK: no to show interstitial", "[Tarvock]");
  OwnedCallback<>(std::move(continuation), std::move(owner)).RunOnce();
}

void ISMediation::InterstitialOnAdReadyEvent() {
  Logger::Important("Interstitial Loaded and Ready", kTag);
  TrackingManager::Send(EventsDef::LOADED_INTERSTITIAL);
}

void ISMediation::InterstitialOnAdOpenedEvent() {
  Logger::Important("onInterstitialAdOpenedEvent", kTag);
  TrackingManager::Send(EventsDef::IMPRESSION_INTERSTITIAL);
}

void ISMediation::InterstitialOnAdClickedEvent() {
  Logger::Important("Interstitial Clicked", kTag);
  TrackingManager::Send(EventsDef::CLICKED_INTERSTITIAL);
}

void ISMediation::InterstitialOnAdClosedEvent() {
  Logger::Important("Interstitial Closed", kTag);
  RunInterstitialClosedCallback();
  // The interval restarts when the ad ends, not when it opens, so a long ad does not use up the
  // wait. The next ad is requested right after.
  InterSeenTime = Now();
  LoadInterstitial();
  TrackingManager::Send(EventsDef::CLOSED_INTERSTITIAL);
}

// Releases the caller as a close would, but does not restart the interval.
void ISMediation::InterstitialOnAdShowFailedEvent(const platform::AdError& error) {
  Logger::Error("Interstitial show failed: " + error.description, kTag);
  RunInterstitialClosedCallback();
}

void ISMediation::InterstitialOnAdLoadFailed(const platform::AdError& error) {
  Logger::Error("Interstitial load failed: " + error.description, kTag);
  StartTask(RetryInterstitialLoad());
}

// ---- rewarded video ----

bool ISMediation::IsRewardedVideoReady() { return Sdk().IsRewardedVideoAvailable(); }

void ISMediation::ShowRewardedVideo(RewardedCallback rewardedCallback, std::function<void()> closedCallback,
                                    engine::LifeToken owner) {
  platform::IAdMediation& sdk = Sdk();
  if (!sdk.IsRewardedVideoAvailable()) {
    // With no video available only the closed callback runs; the reward callback is dropped.
    OwnedCallback<>(std::move(closedCallback), std::move(owner)).RunOnce();
    return;
  }
  // Both callbacks share one owner, so it is copied here and moved on the next line. Swapping the
  // two would leave the reward callback without its owner.
  rewardedVideoCallback = {std::move(rewardedCallback), owner};
  rewardedVideoClosedCallback = {std::move(closedCallback), std::move(owner)};
  sdk.ShowRewardedVideo();
}

void ISMediation::RegisterRewardedLoadedCallback(const void* key, std::function<void()> callback,
                                                 engine::LifeToken owner) {
  // A null key or an empty callback is ignored. A key already on the list keeps its first
  // callback, so registering twice does not cause two calls.
  if (!key || !callback) return;
  for (const LoadedListener& l : rewardedVideoLoadedCallback)
    if (l.key == key) return;
  // Read before owner is moved away. It separates a listener that never had an owner, which stays
  // until unregistered, from one whose owner can die.
  const bool owned = owner != nullptr;
  rewardedVideoLoadedCallback.push_back({key, std::move(callback), std::move(owner), owned});
}

void ISMediation::UnRegisterRewardedLoadedCallback(const void* key) {
  std::erase_if(rewardedVideoLoadedCallback, [key](const LoadedListener& l) { return l.key == key; });
}

void ISMediation::RewardedVideoAvailabilityChangedEvent(bool available) {
  Logger::Important(std::string("RewardedVideoAvailabilityChanged : ") + BoolText(available), kTag);
  TrackingManager::Send(EventsDef::REWARDED_AVAILABILITY, BoolText(available));
  if (!available) return;
  TrackingManager::Send(EventsDef::LOADED_REWARDED_VIDEO);
  // Destroyed owners drop out; a listener may register or unregister others while being told.
  std::erase_if(rewardedVideoLoadedCallback,
                [](const LoadedListener& l) { return l.owned && !l.owner->alive; });
  // The loop runs over a copy, so a listener added during the round waits for the next one, and
  // one removed during the round is still called this time.
  std::vector<LoadedListener> listeners = rewardedVideoLoadedCallback;
  for (const LoadedListener& l : listeners) {
    // Checked again because an earlier listener in this round may have destroyed this owner.
    if (l.owned && !l.owner->alive) continue;
    l.callback();
  }
}

void ISMediation::RewardedVideoAdOpenedEvent() {
  // Makes the next ShowInterstitial skip its ad, so the player does not get one straight after a
  // video.
  isShowVideoRewarded = true;
  Logger::Important("Rewarded Video Showed", kTag);
  TrackingManager::Send(EventsDef::IMPRESSION_REWARDED_VIDEO);
}

void ISMediation::RewardedVideoAdClickedEvent() {
  Logger::Important("Rewarded Video Clicked", kTag);
  TrackingManager::Send(EventsDef::CLICKED_REWARDED_VIDEO);
}

void ISMediation::RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement) {
  Logger::Important(
      "Rewarded Video Rewarded: " + std::to_string(placement.rewardAmount) + " " + placement.rewardName,
      kTag);
  TrackingManager::Send(EventsDef::REWARD_RECEIVED);
  // Hands over the amount and name from the placement. The closed callback is separate and waits
  // for its own event.
  rewardedVideoCallback.RunOnce(placement.rewardAmount, placement.rewardName);
}

void ISMediation::RewardedVideoAdClosedEvent() {
  Logger::Important("RewardedVideoAdClosed", kTag);
  TrackingManager::Send(EventsDef::CLOSED_REWARDED_VIDEO);
  // The reward callback is left in place, so a reward reported after the close still reaches the
  // caller.
  rewardedVideoClosedCallback.RunOnce();
}

void ISMediation::RewardedVideoAdShowFailedEvent(const platform::AdError& error) {
  // The SDK will not report a close for a video it could not show; without this the caller would wait
  // for ever (a loading cover that never lifts). No reward comes.
  Logger::Error("Rewarded video show failed: " + error.description, kTag);
  // Cleared before the closed callback runs: if that callback starts another video, the new reward
  // callback is not wiped.
  rewardedVideoCallback.Reset();
  rewardedVideoClosedCallback.RunOnce();
}

}  // namespace capshot
