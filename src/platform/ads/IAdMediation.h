#pragma once

#include <string>

#include "platform/ads/AdTypes.h"

namespace platform {

// The ad mediation SDK: one banner, interstitials and rewarded videos from whatever networks it
// mediates. Main thread only. Calls never call back from inside themselves: every answer is an event
// of the format's listener, delivered later by the frame loop.
//
// Nothing loads before Init; a load or show asked for before then fails through its event. The app key
// is a build setting and is never logged.
class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  virtual void Init(const std::string& appKey) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  // The application went to the background (true) or came back.
  virtual void OnApplicationPause(bool paused) = 0;

  virtual void SetBannerListener(BannerListener listener) = 0;
  virtual void SetInterstitialListener(InterstitialListener listener) = 0;
  virtual void SetRewardedVideoListener(RewardedVideoListener listener) = 0;

  // A loaded banner stays hidden until DisplayBanner; DisplayBanner before the load is remembered.
  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  // A shown interstitial is used up; the next one needs another LoadInterstitial.
  virtual void ShowInterstitial() = 0;

  // Rewarded videos load by themselves after Init and report through onAvailabilityChanged.
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;
};

}  // namespace platform
