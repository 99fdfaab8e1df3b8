#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Life.h"
#include "engine/core/Singleton.h"
#include "engine/tasks/Task.h"
#include "game/ads/AdsFrequency.h"
#include "game/ads/OwnedCallback.h"
#include "platform/ads/IAdMediation.h"

namespace capshot {

// The game's one front to the ad mediation SDK: the bottom banner, interstitials at level ends (no
// closer together than AdsFrequency.Interstitial seconds) and rewarded videos started from buttons.
// It registers the SDK's event handlers, reloads failed ads after a delay, keeps the banner hidden
// while the application is paused, and reports every ad event to event tracking.
//
// Every callback handed in runs at most once, on the main thread: when the ad ends, or at once when no
// ad can be shown, so the game never waits for an ad that will not come. A callback given with its
// owner's life token is dropped, not run, once that owner is destroyed.
//
// The SDK is platform::AdMediation::Get() at the time of Initialize (install another one before then).
class ISMediation : public engine::SingletonPersistent<ISMediation> {
 public:
  static constexpr const char* kTag = "[ISMediation]";

  using Clock = std::function<std::chrono::system_clock::time_point()>;
  using RewardedCallback = std::function<void(int amount, const std::string& name)>;

  // Starts the SDK with the app key (a build setting), then sets up the banner, the interstitial and the
  // rewarded video, in that order. Once; a second call is logged and ignored.
  void Initialize(const std::string& key);
  bool IsInitialized() const { return initialized_; }
  // Hands a non-empty user id to the SDK; an empty one is ignored.
  void SetUserID(const std::string& userID);
  // The interstitial interval from the configuration, truncated to whole seconds (45.9 -> 45).
  void SetAdsFrequency(double def);
  const capshot::AdsFrequency& GetAdsFrequency() const { return adsFrequency; }

  // The game wants the banner: it shows at once when loaded and the application is not paused.
  void ShowBanner();
  void HideBanner();
  // The start-up interstitial rule, run once when the splash screen ends.
  void OnCheckBanner();

  // Shows an interstitial when one is ready and the interval has passed since the last one closed;
  // otherwise runs callbackClosed at once. The first request after a rewarded video opened is skipped.
  void ShowInterstitial(std::function<void()> callbackClosed = {}, engine::LifeToken owner = nullptr);
  // Shows an interstitial when one is ready, whatever the interval; otherwise runs callbackClosed at once.
  void ShowInterstitialNoAwait(std::function<void()> callbackClosed = {}, engine::LifeToken owner = nullptr);
  // The interval rule alone.
  bool IsInterstitialReachFrequency() const;
  // The level-end request: from level Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS on, ShowInterstitial with
  // the continuation; below it, logs and runs the continuation at once.
  void ShowLevelEndInterstitial(int currentLevel, std::function<void()> continuation,
                                engine::LifeToken owner = nullptr);

  bool IsRewardedVideoReady();
  // Shows a rewarded video when one is available; otherwise runs closedCallback at once. The reward and
  // the close can come in either order (RewardedVideoFlow pairs them).
  void ShowRewardedVideo(RewardedCallback rewardedCallback = {}, std::function<void()> closedCallback = {},
                         engine::LifeToken owner = nullptr);
  // Listeners told, in registration order, each time a rewarded video becomes available. A listener is
  // known by its key (usually the registering component); `owner`, when given, drops it once destroyed.
  void RegisterRewardedLoadedCallback(const void* key, std::function<void()> callback,
                                      engine::LifeToken owner = nullptr);
  void UnRegisterRewardedLoadedCallback(const void* key);

  // The engine calls this when the application is paused or resumed.
  void OnApplicationPause(bool isPaused) override;

  // Where "now" comes from for the interval (the device's clock unless a test sets one).
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Where the start-up interstitial switch is read (Constant::IsAdsFromFirstTime; false when unset).
  void SetAdsFromFirstTimeSource(std::function<bool()> source) { adsFromFirstTime_ = std::move(source); }

  // State, for screens and tests.
  bool IsShowVideoRewarded() const { return isShowVideoRewarded; }
  bool IsAppPaused() const { return isAppPaused; }
  bool ShouldShowBanner() const { return shouldShowBanner; }
  bool IsBannerLoaded() const { return isBannerLoaded; }
  std::chrono::system_clock::time_point GetInterSeenTime() const { return InterSeenTime; }

 protected:
  void OnDestroy() override;

 private:
  platform::IAdMediation& Sdk() const;
  std::chrono::system_clock::time_point Now() const;
  void SetupBanner();
  void SetupInterstitial();
  void SetupRewardedVideo();
  void LoadBanner();
  void LoadInterstitial();
  engine::Task RetryBannerLoad();
  engine::Task RetryInterstitialLoad();
  // Stores the callback of the interstitial about to show; one still waiting is run first.
  void HoldInterstitialCallback(OwnedCallback<> callback);
  void RunInterstitialClosedCallback();
  // Wraps a handler so it does nothing once this front is gone.
  template <class... Args>
  std::function<void(Args...)> Guard(void (ISMediation::*handler)(Args...));

  // SDK events.
  void BannerOnAdLoadedEvent();
  void BannerOnAdLoadFailedEvent(const platform::AdError& error);
  void BannerOnAdClickedEvent();
  void InterstitialOnAdReadyEvent();
  void InterstitialOnAdOpenedEvent();
  void InterstitialOnAdClickedEvent();
  void InterstitialOnAdClosedEvent();
  void InterstitialOnAdShowFailedEvent(const platform::AdError& error);
  void InterstitialOnAdLoadFailed(const platform::AdError& error);
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClickedEvent();
  void RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdShowFailedEvent(const platform::AdError& error);

  struct LoadedListener {
    const void* key = nullptr;
    std::function<void()> callback;
    engine::LifeToken owner;
    bool owned = false;
  };

  capshot::AdsFrequency adsFrequency;
  bool isShowVideoRewarded = false;
  bool isAppPaused = false;
  bool shouldShowBanner = false;
  bool isBannerLoaded = false;
  bool isBannerSetup = false;
  bool isInterstitialSetup = false;
  bool isRewardedVideoSetup = false;
  OwnedCallback<> InterstitialClosedCallback;
  std::chrono::system_clock::time_point InterSeenTime{};
  OwnedCallback<int, const std::string&> rewardedVideoCallback;
  OwnedCallback<> rewardedVideoClosedCallback;
  std::vector<LoadedListener> rewardedVideoLoadedCallback;

  bool initialized_ = false;
  Clock clock_;
  std::function<bool()> adsFromFirstTime_;
};

}  // namespace capshot
