/*
 * Picks one extra offer for each finished attempt, shows its button and runs the rewarded spin.
 * Reset opens a new attempt, and CheckLogicForRewardedVideoButton then decides once, going from
 * gift to share to the no-video path to random draws. The spin runs as a task of the host that
 * waits for the video's callbacks. A generation counter, raised by Reset, tells that task when its
 * attempt is over.
 */
#include "game/play/EndOffers.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/ads/ISMediation.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/looks/CharacterDataController.h"
#include "game/play/AttemptRules.h"
#include "game/play/FacebookDailyStamp.h"
#include "game/play/PlayParts.h"
#include "game/progress/Constant.h"
#include "game/services/CrossPromo.h"
#include "game/services/EventsDef.h"
#include "game/services/TrackingManager.h"
#include "game/share/ShareManager.h"

namespace capshot {

namespace {
constexpr const char* kFacebookConnected = "fbconnect";

bool VideoReady() {
  ISMediation* ads = ISMediation::Instance();
  return ads && ads->IsRewardedVideoReady();
}

bool CrossPromoReady() {
  CrossPromo* promo = CrossPromo::Instance();
  return promo && promo->IsCrossPromoReady();
}
}  // namespace

// The two halves of a rewarded video, which may come in either order.
struct EndOffers::VideoWait {
  bool rewarded = false;
  bool closed = false;
};

// Lets the next attempt choose again and tap spin again. Buttons already on screen are not hidden
// here.
void EndOffers::Reset() {
  chosen_ = Offer::None;
  decided_ = false;
  // A spin still waiting for its video belongs to the attempt that offered it.
  ++attemptGeneration_;
  isWaitSpin = false;
}

engine::RandomStream& EndOffers::Draws() const { return host_.world().random().Stream(kStream); }

// Example: passing level 10 with 5 stored is due, since 10 is a multiple of 5 and above 5. Level 5
// with 10 stored is not, even if its own gift was left unopened, because one highest level is
// kept. The check for level 0 is needed as 0 % 5 is also 0.
bool EndOffers::GiftDue() const {
  const int level = attempt_.currentLevel();
  if (!attempt_.Passed() || level <= 0 || level % 5 != 0) return false;
  if (level <= OfflineData::GetInt(GIFT_LEVEL_TAKEN, 0)) return false;
  const CharacterDataController* looks = CharacterDataController::Instance();
  return looks && !looks->IsUnlockAll();
}

void EndOffers::OnGiftOpened() {
  const int level = attempt_.currentLevel();
  if (level > OfflineData::GetInt(GIFT_LEVEL_TAKEN, 0)) OfflineData::SetInt(GIFT_LEVEL_TAKEN, level);
  ShowObject(screen_.btnGift, false);
  // Gives back the next button, which the gift replaced when it was offered.
  ShowObject(screen_.buttonNextLevel, true);
}

bool EndOffers::CheckLogicForRewardedVideoButton() {
  // Later calls in the same attempt return false and draw nothing, whatever the first call
  // returned.
  if (decided_) return false;
  decided_ = true;
  if (GiftDue()) {
    chosen_ = Offer::Gift;
    ShowObject(screen_.btnGift, true);
    ShowObject(screen_.buttonNextLevel, false);
    return false;
  }
  if (attempt_.IsTakeScreenShot()) {
    OnShowShareButton();
    return true;
  }
  if (!VideoReady()) {
    OnNoAds();
    return true;
  }
  engine::RandomStream& draws = Draws();
  // The first draw is taken before the daily rule is asked, and the second only when a cross
  // promotion is ready. Reordering these tests changes how many numbers the stream gives up, and
  // so the later offers of a seeded run. A draw of 95 with no Facebook offer due falls through to
  // the promotion test, then to the spin.
  if (draws.RangeInt(0, 99) > 90 && IsShowFacebookConnect()) {
    OnShowFacebookToday();
    ShowFacebook();
  } else if (CrossPromoReady() && draws.RangeInt(0, 99) > 70) {
    OnShowCrossPromo();
  } else {
    OnShowSpin();
  }
  return false;
}

void EndOffers::OnNoAds() {
  // TimeShowCross counts the promotions to show before Facebook gets a turn. At 1 the promotion is
  // shown and the count drops to 0; next time Facebook is shown if it is due, otherwise the
  // promotion again. With no promotion ready, Facebook is shown even when it is not due.
  if (!CrossPromoReady() || (Constant::TimeShowCross <= 0 && IsShowFacebookConnect())) {
    ShowFacebook();
    OnShowFacebookToday();
    return;
  }
  Constant::TimeShowCross -= 1;
  OnShowCrossPromo();
}

void EndOffers::ShowFacebook() {
  // A player with no stored flag counts as not connected and gets the connect button.
  if (OfflineData::GetBool(kFacebookConnected, false))
    OnShowFacebookInvite();
  else
    OnShowFacebookConnect();
}

bool EndOffers::IsShowFacebookConnect() { return FacebookDailyStamp::IsDue(); }

void EndOffers::OnShowFacebookToday() { FacebookDailyStamp::Record(); }

void EndOffers::Show(engine::GameObject* object, const char* event) {
  ShowObject(object, true);
  TrackingManager::Send(event);
}

void EndOffers::OnShowShareButton() {
  if (ShareManager* share = ShareManager::Instance()) share->ResetShare();
  chosen_ = Offer::Share;
  Show(screen_.btnShare, EventsDef::ENDGAME_BTN_SHARE_SHOWING);
}

void EndOffers::OnShowFacebookConnect() {
  chosen_ = Offer::FacebookConnect;
  Show(screen_.btnFacebookConnect, "endgame_btn_connectfb_showing");
}

void EndOffers::OnShowFacebookInvite() {
  chosen_ = Offer::FacebookInvite;
  Show(screen_.btnFacebookInvite, "endgame_btn_invite_showing");
}

void EndOffers::OnShowCrossPromo() {
  chosen_ = Offer::CrossPromo;
  Show(screen_.btnCrossPromo, "endgame_btn_crosspromo_showing");
}

void EndOffers::OnShowSpin() {
  chosen_ = Offer::Spin;
  Show(screen_.btnSpin, "endgame_btn_spin_showing");
}

// This button and the three below leave chosen_ alone: they can stand beside the attempt's offer
// without replacing it.
void EndOffers::OnShowRateUs() { Show(screen_.btnRateUs, "endgame_btn_rate_showing"); }

void EndOffers::OnShowMoreGem() { Show(screen_.btnMoreGem, "endgame_btn_freegem_showing"); }

void EndOffers::OnShowMoreStar() { Show(screen_.btnMoreStar, "endgame_btn_morestar_showing"); }

void EndOffers::OnShowSkip() {
  if (!VideoReady() || attempt_.Passed()) return;
  Show(screen_.btnSkip, "endgame_btn_skip_showing");
}

void EndOffers::OnRewaredSpin() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  // isWaitSpin turns away a second tap while a video or the wheel is pending. The click still
  // sounds.
  if (!VideoReady() || isWaitSpin) return;
  if (screen_.LoadingEvent) screen_.LoadingEvent->Raise(true);
  TrackingManager::Send("endgame_btn_spin_clicked");
  host_.StartTask(SpinTask());
}

engine::Task EndOffers::SpinTask() {
  Logger::Important("Step 3", "[TARVOCK]");
  isWaitSpin = true;
  // Shared by both callbacks and the task, so it lives as long as the last of them needs it.
  auto wait = std::make_shared<VideoWait>();
  BoolEvent* loading = screen_.LoadingEvent;
  // The level manager owns the callbacks: a video that ends after it does nothing.
  if (ISMediation* ads = ISMediation::Instance())
    ads->ShowRewardedVideo([wait](int, const std::string&) { wait->rewarded = true; },
                           [this, wait, loading] {
                             wait->closed = true;
                             if (loading) loading->Raise(false);
                             // Closed without a reward so far: the button may be tapped again.
                             if (!wait->rewarded) isWaitSpin = false;
                           },
                           host_.life());
  // A named predicate: GCC 12 destroys a closure built inside a co_await expression twice.
  const uint64_t generation = attemptGeneration_;
  const auto done = [this, wait, generation] {
    return (wait->rewarded && wait->closed) || attemptGeneration_ != generation;
  };
  co_await engine::Until(done);
  // The old attempt leaves isWaitSpin alone, since Reset has cleared it and the new attempt may
  // have set it again.
  if (attemptGeneration_ != generation) co_return;
  // When the close came before the reward, its callback cleared the flag, so it is set again to
  // block taps during the short pause.
  isWaitSpin = true;
  co_await engine::Seconds(0.2);
  if (screen_.LoadingEvent) screen_.LoadingEvent->Raise(false);
  // One wheel per result.
  ShowObject(screen_.btnSpin, false);
  ShowObject(screen_._spinObj, true);
  if (openWheel) openWheel();
  isWaitSpin = false;
}

}  // namespace capshot
