/*
 * Turns ad events into queued callbacks that run from the frame loop. The event methods capture
 * their data, Post adds a due time and makes sure a dispatcher exists, and the dispatcher's Update
 * leads back to DeliverDueEvents, where the listener's handler is finally read. SDK and dispatcher
 * may go in either order: the destructor detaches a living dispatcher, and a dispatcher that goes
 * first reports through DispatcherGone.
 */
#include "platform/ads/AdMediationBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "platform/ads/AdDispatcher.h"

namespace platform {

namespace {
constexpr const char* kAdMediationBaseTag = "[AdMediation]";

// The handler runs from a copy: it may replace or clear the listener that holds it (a front that goes
// away clears its handlers) while it runs.
template <class Fn, class... Args>
void Call(const Fn& handler, Args&&... args) {
  // An empty handler gives an empty copy, which tests false and is skipped.
  if (Fn copy = handler) copy(std::forward<Args>(args)...);
}
}  // namespace

AdMediationBase::AdMediationBase() : world_(engine::World::CurrentOrNull()) {}

AdMediationBase::~AdMediationBase() {
  // Marked dead first, so guarded actions turn into no-ops and a delivery in progress stops before
  // its next callback.
  life_->alive = false;
  if (dispatcher_ && dispatcherLife_ && dispatcherLife_->alive) {
    // Detached before it is destroyed, so its OnDestroy does not call back into an SDK that is
    // being torn down.
    dispatcher_->Detach();
    dispatcher_->gameObject().scene().Destroy(&dispatcher_->gameObject());
  }
}

void AdMediationBase::Init(const std::string& appKey) {
  if (initialized_) {
    engine::Log(engine::LogLevel::Warning, kAdMediationBaseTag, "already initialised");
    return;
  }
  // An empty key leaves the state untouched, so a later Init with a real key still works; after
  // that success, further calls change nothing.
  if (appKey.empty()) {
    engine::Log(engine::LogLevel::Error, kAdMediationBaseTag, "no app key: the SDK stays uninitialised");
    return;
  }
  appKey_ = appKey;
  initialized_ = true;
  engine::Log(engine::LogLevel::Info, kAdMediationBaseTag, "initialised");
  // Runs last, so an override already finds the key stored and IsInitialized true.
  OnInitialized();
}

void AdMediationBase::SetUserId(const std::string& userId) { userId_ = userId; }

void AdMediationBase::OnApplicationPause(bool paused) {
  // Only changes reach OnPauseChanged; a first call with false is dropped, because the state
  // starts unpaused.
  if (paused_ == paused) return;
  paused_ = paused;
  OnPauseChanged(paused);
}

std::function<void()> AdMediationBase::Guarded(std::function<void()> action) const {
  return PostedCallbacks::Guarded(life_, std::move(action));
}

// Without a world the clock stands at 0: events posted with no delay are due at any delivery,
// while delayed ones stay queued.
double AdMediationBase::Now() const { return world_ ? world_->time().unscaledTime : 0.0; }

void AdMediationBase::EnsureDispatcher() {
  if (dispatcher_ && dispatcherLife_ && dispatcherLife_->alive) return;
  dispatcher_ = nullptr;
  if (!world_) return;
  engine::GameObject* host = world_->scene().CreateObject("AdMediationEvents");
  host->MarkPersistent();
  dispatcher_ = host->AddComponent<AdDispatcher>(this);
  // The token is kept beside the pointer so that later checks can tell whether the dispatcher
  // lives without touching it.
  dispatcherLife_ = dispatcher_->life();
}

void AdMediationBase::DispatcherGone(AdDispatcher* dispatcher) {
  // Compared first, so a report from an earlier dispatcher does not clear its replacement.
  if (dispatcher_ == dispatcher) dispatcher_ = nullptr;
}

void AdMediationBase::Post(std::function<void()> action, double delaySeconds) {
  // A negative delay counts as none: at time 12, a delay of 0.5 is due at 12.5 and a delay of -1
  // at 12.
  events_.Post(Now() + std::max(0.0, delaySeconds), std::move(action));
  EnsureDispatcher();
}

// A handler that asks for more events cannot keep one delivery going: those wait for the next.
void AdMediationBase::DeliverDueEvents() { events_.DeliverDue(Now(), life_); }

// `before` runs in the same delivery, just ahead of the handler, so any state it sets is in place
// when the handler looks. It runs even when no handler is set.
void AdMediationBase::PostBannerLoaded(double delay, std::function<void()> before) {
  Post(
      [this, before = std::move(before)] {
        if (before) before();
        Call(banner_.onLoaded);
      },
      delay);
}
void AdMediationBase::PostBannerLoadFailed(AdError error, double delay) {
  Post([this, error = std::move(error)] { Call(banner_.onLoadFailed, error); }, delay);
}
void AdMediationBase::PostBannerClicked() {
  Post([this] { Call(banner_.onClicked); });
}

void AdMediationBase::PostInterstitialReady(double delay, std::function<void()> before) {
  Post(
      [this, before = std::move(before)] {
        if (before) before();
        Call(interstitial_.onReady);
      },
      delay);
}
void AdMediationBase::PostInterstitialLoadFailed(AdError error, double delay) {
  Post([this, error = std::move(error)] { Call(interstitial_.onLoadFailed, error); }, delay);
}
void AdMediationBase::PostInterstitialOpened() {
  Post([this] { Call(interstitial_.onOpened); });
}
void AdMediationBase::PostInterstitialClicked() {
  Post([this] { Call(interstitial_.onClicked); });
}
void AdMediationBase::PostInterstitialClosed(double delay) {
  Post([this] { Call(interstitial_.onClosed); }, delay);
}
void AdMediationBase::PostInterstitialShowFailed(AdError error) {
  Post([this, error = std::move(error)] { Call(interstitial_.onShowFailed, error); });
}

// The value of `available` is fixed when the event is posted and not read again at delivery.
void AdMediationBase::PostRewardedAvailability(bool available, double delay, std::function<void()> before) {
  Post(
      [this, available, before = std::move(before)] {
        if (before) before();
        Call(rewarded_.onAvailabilityChanged, available);
      },
      delay);
}
void AdMediationBase::PostRewardedOpened() {
  Post([this] { Call(rewarded_.onOpened); });
}
void AdMediationBase::PostRewardedClicked() {
  Post([this] { Call(rewarded_.onClicked); });
}
void AdMediationBase::PostRewardedReward(AdPlacement placement, double delay) {
  Post([this, placement = std::move(placement)] { Call(rewarded_.onRewarded, placement); }, delay);
}
void AdMediationBase::PostRewardedClosed(double delay) {
  Post([this] { Call(rewarded_.onClosed); }, delay);
}
void AdMediationBase::PostRewardedShowFailed(AdError error) {
  Post([this, error = std::move(error)] { Call(rewarded_.onShowFailed, error); });
}

}  // namespace platform
