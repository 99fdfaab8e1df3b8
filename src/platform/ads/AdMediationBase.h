#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Life.h"
#include "platform/PostedCallbacks.h"
#include "platform/ads/IAdMediation.h"

namespace engine {
class World;
}

namespace platform {

class AdDispatcher;

// What every SDK stand-in shares: the app key and user id, pause state, the three listeners and the
// event queue. Events are queued with a delay in unscaled seconds and delivered by the frame loop in
// the order they were queued, so no event ever arrives inside the call that caused it.
class AdMediationBase : public IAdMediation {
 public:
  // Belongs to the world that is current when it is made.
  AdMediationBase();
  ~AdMediationBase() override;
  AdMediationBase(const AdMediationBase&) = delete;
  AdMediationBase& operator=(const AdMediationBase&) = delete;

  void Init(const std::string& appKey) override;
  bool IsInitialized() const override { return initialized_; }
  void SetUserId(const std::string& userId) override;
  void OnApplicationPause(bool paused) override;

  void SetBannerListener(BannerListener listener) override { banner_ = std::move(listener); }
  void SetInterstitialListener(InterstitialListener listener) override {
    interstitial_ = std::move(listener);
  }
  void SetRewardedVideoListener(RewardedVideoListener listener) override { rewarded_ = std::move(listener); }

  const std::string& userId() const { return userId_; }
  bool paused() const { return paused_; }
  // Events queued and not yet delivered.
  std::size_t PendingEvents() const { return events_.size(); }

  // Called by the dispatcher once a frame.
  void DeliverDueEvents();
  void DispatcherGone(AdDispatcher* dispatcher);

 protected:
  static constexpr int kErrorNotInitialized = 508;
  static constexpr int kErrorNoFill = 509;
  static constexpr int kErrorShowing = 520;

  // The key given to Init, for implementations only (it is a setting: never log it).
  const std::string& appKey() const { return appKey_; }
  engine::World* world() const { return world_; }
  // Turns dead when this SDK is destroyed: what it hands to its screens checks it before calling back.
  const engine::LifeToken& life() const { return life_; }
  // Wraps an action of this SDK for a screen or timer that may outlive it.
  std::function<void()> Guarded(std::function<void()> action) const;

  virtual void OnInitialized() {}
  virtual void OnPauseChanged(bool /*paused*/) {}

  // Runs `action` from the frame loop once `delaySeconds` of unscaled time have passed (0: the next
  // delivery).
  void Post(std::function<void()> action, double delaySeconds = 0);

  // Events by format; the handler is looked up when the event is delivered.
  void PostBannerLoaded(double delay = 0, std::function<void()> before = {});
  void PostBannerLoadFailed(AdError error, double delay = 0);
  void PostBannerClicked();
  void PostInterstitialReady(double delay = 0, std::function<void()> before = {});
  void PostInterstitialLoadFailed(AdError error, double delay = 0);
  void PostInterstitialOpened();
  void PostInterstitialClicked();
  void PostInterstitialClosed(double delay = 0);
  void PostInterstitialShowFailed(AdError error);
  void PostRewardedAvailability(bool available, double delay = 0, std::function<void()> before = {});
  void PostRewardedOpened();
  void PostRewardedClicked();
  void PostRewardedReward(AdPlacement placement, double delay = 0);
  void PostRewardedClosed(double delay = 0);
  void PostRewardedShowFailed(AdError error);

  static AdError NotInitialized() { return {kErrorNotInitialized, "SDK not initialised"}; }

 private:
  void EnsureDispatcher();
  double Now() const;

  engine::LifeToken life_ = std::make_shared<engine::Life>();
  engine::World* world_ = nullptr;
  std::string appKey_;
  std::string userId_;
  bool initialized_ = false;
  bool paused_ = false;
  BannerListener banner_;
  InterstitialListener interstitial_;
  RewardedVideoListener rewarded_;
  PostedCallbacks events_{"[AdMediation]", "an ad event handler failed: "};
  AdDispatcher* dispatcher_ = nullptr;
  engine::LifeToken dispatcherLife_;
};

}  // namespace platform
