#pragma once

#include "engine/core/Life.h"
#include "platform/ads/AdMediationBase.h"
#include "platform/ads/DesktopAdTexts.h"

namespace platform {

class DesktopAdBanner;
class DesktopAdCard;

struct DesktopAdOptions {
  double loadSeconds = 1.0;               // how long an ad takes to "load"
  double interstitialCloseSeconds = 5.0;  // before the close button shows
  double rewardedVideoSeconds = 10.0;     // the video's length; it pays when it ends
  AdPlacement rewardedPlacement{"DefaultRewardedVideo", "Gems", 20};
  int cardSortingOrder = 30000;
  int bannerSortingOrder = 29000;
};

// The ad SDK of the desktop build: every request fills with a house ad for Capshot, drawn with the UI
// toolkit (DesktopAdCard, DesktopAdBanner), so a player can go through every ad flow of the game.
// The screens are made the first time they are needed.
class DesktopAdMediation : public AdMediationBase {
 public:
  explicit DesktopAdMediation(DesktopAdOptions options = {});
  ~DesktopAdMediation() override;

  // Words of the card and banner in the player's language; English when unset.
  void SetTextSource(DesktopAdTextSource source);
  const DesktopAdOptions& options() const { return options_; }

  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;

  void LoadInterstitial() override;
  bool IsInterstitialReady() override { return interstitialReady_; }
  void ShowInterstitial() override;

  bool IsRewardedVideoAvailable() override { return rewardedAvailable_; }
  void ShowRewardedVideo() override;

  // The screens, once made (nullptr before).
  DesktopAdCard* card() const { return card_.get(); }
  DesktopAdBanner* banner() const { return banner_.get(); }

 protected:
  void OnInitialized() override;
  void OnPauseChanged(bool paused) override;

 private:
  DesktopAdCard& Card();
  DesktopAdBanner& Banner(BannerPosition position);
  void RefreshBanner();
  void CardClosed();
  void CardClicked();
  void CardCountdownDone();
  void LoadRewarded();

  DesktopAdOptions options_;
  DesktopAdTextSource texts_;
  engine::Ref<DesktopAdCard> card_;
  engine::Ref<DesktopAdBanner> banner_;
  bool bannerLoaded_ = false;
  bool bannerLoading_ = false;
  bool bannerWanted_ = false;
  bool interstitialReady_ = false;
  bool interstitialLoading_ = false;
  bool rewardedAvailable_ = false;
  bool rewardedLoading_ = false;
  bool rewardPaid_ = false;
};

}  // namespace platform
