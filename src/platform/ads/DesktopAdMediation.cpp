/*
 * Plays the part of an ad network: a load is a delayed Post call whose callback flips a flag, and
 * a full-screen show spends that flag. The interstitial and the rewarded video share one
 * DesktopAdCard, so neither can be shown while the card is open. The card reports back through
 * CardCountdownDone, CardClicked and CardClosed, which pick the event to post by the card's mode.
 * A rewarded video loads again by itself after closing, whereas an interstitial has to be
 * requested each time.
 */
#include "platform/ads/DesktopAdMediation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "platform/ads/DesktopAdBanner.h"
#include "platform/ads/DesktopAdCard.h"

namespace platform {

namespace {
constexpr const char* kDesktopAdMediationTag = "[AdMediation]";

// Destroys the whole game object and not just the component; does nothing when the screen was
// never made or is already gone.
template <class T>
void DestroyObjectOf(const engine::Ref<T>& ref) {
  if (T* c = ref.get()) c->gameObject().scene().Destroy(&c->gameObject());
}
}  // namespace

DesktopAdMediation::DesktopAdMediation(DesktopAdOptions options) : options_(std::move(options)) {}

DesktopAdMediation::~DesktopAdMediation() {
  DestroyObjectOf(card_);
  DestroyObjectOf(banner_);
}

// Kept as well as passed on, because screens made later take it from texts_. An open card uses the
// new words from its next text change; its badge follows at the next Open.
void DesktopAdMediation::SetTextSource(DesktopAdTextSource source) {
  texts_ = std::move(source);
  if (DesktopAdCard* card = card_.get()) card->SetTextSource(texts_);
  if (DesktopAdBanner* banner = banner_.get()) banner->SetTextSource(texts_);
}

// Makes the card on first use, and again if the earlier one has been destroyed. world() must not
// be null, which both show methods check first.
DesktopAdCard& DesktopAdMediation::Card() {
  if (DesktopAdCard* card = card_.get()) return *card;
  DesktopAdCard* card = DesktopAdCard::Create(*world(), options_.cardSortingOrder);
  card->SetTextSource(texts_);
  // The card is a scene object and may outlive this SDK; its callbacks check that the SDK still lives.
  card->onCloseClicked = Guarded([this] { CardClosed(); });
  card->onActionClicked = Guarded([this] { CardClicked(); });
  card->onCountdownDone = Guarded([this] { CardCountdownDone(); });
  card_ = card;
  return *card;
}

DesktopAdBanner& DesktopAdMediation::Banner(BannerPosition position) {
  if (DesktopAdBanner* banner = banner_.get()) {
    banner->SetPosition(position);
    return *banner;
  }
  DesktopAdBanner* banner = DesktopAdBanner::Create(*world(), position, options_.bannerSortingOrder);
  banner->SetTextSource(texts_);
  banner->onClicked = Guarded([this] { PostBannerClicked(); });
  banner_ = banner;
  return *banner;
}

// This class offers no public call to load a rewarded video, so the first one starts loading here.
void DesktopAdMediation::OnInitialized() { LoadRewarded(); }

void DesktopAdMediation::OnPauseChanged(bool paused) {
  if (DesktopAdCard* card = card_.get()) card->SetPaused(paused);
}

void DesktopAdMediation::LoadBanner(BannerSize, BannerPosition position) {
  if (!IsInitialized() || !world()) {
    PostBannerLoadFailed(NotInitialized());
    return;
  }
  // Runs before the loading check, so a repeated call during a load still moves the strip to the
  // new position.
  Banner(position);
  if (bannerLoading_) return;  // the load under way answers for this one too
  bannerLoading_ = true;
  PostBannerLoaded(options_.loadSeconds, [this] {
    bannerLoading_ = false;
    bannerLoaded_ = true;
    // Shows the strip at once if DisplayBanner was called before the load finished.
    RefreshBanner();
  });
}

void DesktopAdMediation::DisplayBanner() {
  bannerWanted_ = true;
  RefreshBanner();
}

void DesktopAdMediation::HideBanner() {
  bannerWanted_ = false;
  RefreshBanner();
}

void DesktopAdMediation::RefreshBanner() {
  if (DesktopAdBanner* banner = banner_.get()) {
    banner->SetShown(bannerLoaded_ && bannerWanted_);
  } else if (bannerLoaded_) {
    // Someone removed the strip: the loaded banner has nowhere to show until it is loaded again.
    bannerLoaded_ = false;
  }
}

void DesktopAdMediation::LoadInterstitial() {
  if (!IsInitialized() || !world()) {
    PostInterstitialLoadFailed(NotInitialized());
    return;
  }
  if (interstitialReady_) {
    // The ad already held is still unused, so the request is answered without another loading
    // delay.
    PostInterstitialReady();
    return;
  }
  if (interstitialLoading_) return;
  interstitialLoading_ = true;
  PostInterstitialReady(options_.loadSeconds, [this] {
    interstitialLoading_ = false;
    interstitialReady_ = true;
  });
}

void DesktopAdMediation::ShowInterstitial() {
  if (!IsInitialized() || !world()) {
    PostInterstitialShowFailed(NotInitialized());
    return;
  }
  if (DesktopAdCard* card = card_.get(); card && card->IsOpen()) {
    PostInterstitialShowFailed({kErrorShowing, "An ad is already showing"});
    return;
  }
  if (!interstitialReady_) {
    PostInterstitialShowFailed({kErrorNoFill, "No interstitial to show"});
    return;
  }
  // One load is good for one show; the next show fails with no fill until another load completes.
  interstitialReady_ = false;
  DesktopAdCard& card = Card();
  // A card made just now missed any earlier OnPauseChanged, so it is told the current state before
  // its countdown starts.
  card.SetPaused(paused());
  card.Open(DesktopAdCard::Mode::Interstitial, options_.interstitialCloseSeconds);
  PostInterstitialOpened();
}

void DesktopAdMediation::LoadRewarded() {
  if (rewardedAvailable_ || rewardedLoading_) return;
  rewardedLoading_ = true;
  PostRewardedAvailability(true, options_.loadSeconds, [this] {
    rewardedLoading_ = false;
    rewardedAvailable_ = true;
  });
}

void DesktopAdMediation::ShowRewardedVideo() {
  if (!IsInitialized() || !world()) {
    PostRewardedShowFailed(NotInitialized());
    return;
  }
  if (DesktopAdCard* card = card_.get(); card && card->IsOpen()) {
    PostRewardedShowFailed({kErrorShowing, "An ad is already showing"});
    return;
  }
  if (!rewardedAvailable_) {
    PostRewardedShowFailed({kErrorNoFill, "No rewarded video to show"});
    return;
  }
  rewardedAvailable_ = false;
  rewardPaid_ = false;
  PostRewardedAvailability(false);
  DesktopAdCard& card = Card();
  card.SetPaused(paused());
  card.Open(DesktopAdCard::Mode::RewardedVideo, options_.rewardedVideoSeconds);
  PostRewardedOpened();
}

// An interstitial's countdown ends here too and pays nothing. rewardPaid_ limits each show to one
// reward and is cleared by the next ShowRewardedVideo.
void DesktopAdMediation::CardCountdownDone() {
  DesktopAdCard* card = card_.get();
  if (!card || card->mode() != DesktopAdCard::Mode::RewardedVideo || rewardPaid_) return;
  rewardPaid_ = true;
  PostRewardedReward(options_.rewardedPlacement);
}

void DesktopAdMediation::CardClosed() {
  DesktopAdCard* card = card_.get();
  if (!card || !card->IsOpen()) return;
  const DesktopAdCard::Mode mode = card->mode();
  // Hidden before the closed event is posted, so a listener that asks for another ad no longer
  // finds the card open. The IsOpen test above makes a second close do nothing.
  card->Hide();
  if (mode == DesktopAdCard::Mode::Interstitial) {
    PostInterstitialClosed();
    return;
  }
  PostRewardedClosed();
  LoadRewarded();
}

// A tap only reports the click; the card stays open and its countdown goes on.
void DesktopAdMediation::CardClicked() {
  DesktopAdCard* card = card_.get();
  if (!card || !card->IsOpen()) return;
  engine::Log(engine::LogLevel::Info, kDesktopAdMediationTag, "house ad tapped");
  if (card->mode() == DesktopAdCard::Mode::Interstitial)
    PostInterstitialClicked();
  else
    PostRewardedClicked();
}

}  // namespace platform
