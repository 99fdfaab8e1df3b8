#pragma once

#include <functional>
#include <string>

namespace platform {

// An ad network's failure: its code and the text it gave.
struct AdError {
  int code = 0;
  std::string description;
};

// Where a rewarded video was shown and what it pays.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

// Smart: as wide as the screen, as tall as the screen size calls for.
enum class BannerSize { Smart };
enum class BannerPosition { Bottom, Top };

// Handlers of one ad format's events. Each arrives on the main thread from the frame loop, never inside
// the call that caused it; an empty handler is skipped.
struct BannerListener {
  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onLoadFailed;
  std::function<void()> onClicked;
};

struct InterstitialListener {
  std::function<void()> onReady;
  std::function<void(const AdError&)> onLoadFailed;
  std::function<void()> onOpened;
  std::function<void()> onClicked;
  // Exactly one of these ends every show.
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onShowFailed;
};

struct RewardedVideoListener {
  std::function<void(bool available)> onAvailabilityChanged;
  std::function<void()> onOpened;
  std::function<void()> onClicked;
  // At most once per show, before or after onClosed.
  std::function<void(const AdPlacement&)> onRewarded;
  // A shown video ends with onClosed, or with onShowFailed when it could not be shown at all.
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onShowFailed;
};

}  // namespace platform
