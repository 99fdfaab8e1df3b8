/*
 * Sells hints for the running level and draws them over it. LateUpdate spots the change from
 * loading to live and calls NewAttempt, which clears what was bought and, for a level not yet
 * read, starts ReadHint to fetch its plan. Both purchases pass through CanOffer and end in
 * Advance, which moves detail_ from None to Bottles to Timing. After that Place redraws the ring,
 * ghost dots and timing plate on each live frame for the tap NextTap finds, so the player's
 * position in the plan is worked out afresh, not stored.
 */
#include "game/play/HintController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/ads/RewardedVideoFlow.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/levels/LoadLevelManager.h"
#include "game/objects/ForceController.h"
#include "game/play/InGameManager.h"
#include "game/play/PlayParts.h"
#include "game/progress/CurrencyManager.h"
#include "game/services/TrackingManager.h"

namespace capshot {

namespace {

constexpr const char* kHintsTag = "[Hints]";
// The ring is an ellipse round the bottle's drawn body: this much wider and taller than it.
constexpr engine::Vec2 kRingGrowth{1.9f, 1.2f};
constexpr float kPulsePerSecond = 1.6f;
// The ring's scale swings by this share either way, from 0.88 to 1.12.
constexpr float kPulseDepth = 0.12f;
constexpr float kGhostSpacing = 0.45f;  // world units between the ghost's dots

const char* AfterText(Anchor anchor) {
  switch (anchor) {
    case Anchor::Visible:
      return TextIds::UI_HINT_AFTER_VISIBLE;
    case Anchor::Tap:
      return TextIds::UI_HINT_AFTER_TAP;
    case Anchor::Landing:
      return TextIds::UI_HINT_AFTER_LANDING;
    case Anchor::MoverEnd:
      return TextIds::UI_HINT_AFTER_MOVER;
  }
  return TextIds::UI_HINT_AFTER_TAP;
}

std::string Seconds(double s) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

}  // namespace

std::string HintController::TimingText(const PlanTap& tap) {
  return Localization::GetTextWithID(AfterText(tap.anchor), {Seconds(tap.delay)});
}

// For a plan touching bottles 2, 5, 2: with one shot made, the first tap is passed and index 1 is
// returned. With two made, index 2 is returned while bottle 2 has fewer than two clicks.
std::optional<size_t> HintController::NextTap() const {
  if (!hint_ || !manager) return std::nullopt;
  const int made = manager->Attempt().shotsMade();
  if (made < 0) return std::nullopt;
  // A bottle's first tap in the plan is done once that many shots are made; a later tap of the same
  // bottle (cracking, then breaking glass) once the bottle has been touched that often or is gone.
  const auto& bottles = manager->listForce();
  // Asked on every frame: a plan holds a handful of taps, so counting the earlier ones beats a map.
  const Plan& plan = hint_->plan;
  int firsts = 0;
  for (size_t k = 0; k < plan.size(); ++k) {
    const int index = plan[k].bottle;
    int occurrence = 1;
    for (size_t j = 0; j < k; ++j) occurrence += plan[j].bottle == index ? 1 : 0;
    if (occurrence == 1) {
      if (firsts++ >= made) return k;
      continue;
    }
    const ForceController* bottle = index >= 0 && index < static_cast<int>(bottles.size())
                                        ? bottles[static_cast<size_t>(index)].get()
                                        : nullptr;
    if (bottle && bottle->CountClick() < occurrence) return k;
  }
  return std::nullopt;
}

// A first tap is picked by shot count alone, so its bottle may have an index outside the list or
// be gone; both give null here.
ForceController* HintController::NextBottle() const {
  const auto tap = NextTap();
  if (!tap) return nullptr;
  const auto& bottles = manager->listForce();
  const int index = hint_->plan[*tap].bottle;
  if (index < 0 || index >= static_cast<int>(bottles.size())) return nullptr;
  return bottles[static_cast<size_t>(index)].get();
}

bool HintController::CanOffer() const {
  if (!manager || manager->IsLoading() || !manager->GameStart() || manager->Attempt().IsShowEndGame())
    return false;
  // Until ReadHint replaces it, hint_ still holds the previous level's plan; comparing the levels
  // keeps that plan from being offered.
  if (hintLevel_ != manager->CurrentLevel() || detail_ == Detail::Timing || !NextBottle()) return false;
  for (engine::GameObject* tutorial : manager->hud._listTutorials)
    if (tutorial && tutorial->activeInHierarchy()) return false;
  return true;
}

void HintController::OnClickHint() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  if (!CanOffer() || !offer) return;
  RefreshOffer();
  offer->SetActive(true);
  TrackingManager::Send("hint_offer_shown");
}

// Checks that there is a hint to show before touching the gems, so nothing is charged for
// NothingToShow. A balance of exactly kGemPrice is enough and leaves 0.
HintController::Bought HintController::BuyWithGems() {
  if (!CanOffer()) return Bought::NothingToShow;
  CurrencyManager* currency = CurrencyManager::Instance();
  const int gems = currency ? currency->GetCurrencyValue(CurrencyManager::Type::Gems) : 0;
  if (!currency || gems < kGemPrice) return Bought::NotEnoughGems;
  {
    OfflineData::Batch together;
    currency->SetValue(CurrencyManager::Type::Gems, gems - kGemPrice);
    currency->Save();
  }
  // The event name is picked before Advance changes detail_, so it names the hint just paid for.
  Advance(detail_ == Detail::None ? "hint_bottle_gems" : "hint_timing_gems");
  return Bought::Shown;
}

bool HintController::BuyWithVideo() {
  ISMediation* ads = ISMediation::Instance();
  if (!CanOffer() || !ads || !ads->IsRewardedVideoReady()) return false;
  // The attempt the video was bought for: a replay started meanwhile gets nothing from it.
  const int level = hintLevel_;
  const Detail from = detail_;
  engine::Ref<HintController> self(this);
  return RewardedVideoFlow::Show(
      [self, level, from](int, const std::string&) {
        // If gems bought the first hint while the video ran, detail_ is Bottles but from is None,
        // so the reward does not push on to Timing.
        if (!self || self->hintLevel_ != level || self->detail_ != from || !self->CanOffer()) return;
        self->Advance(from == Detail::None ? "hint_bottle_video" : "hint_timing_video");
      },
      {}, life());
}

void HintController::CloseOffer() { ShowObject(offer.get(), false); }

// Callers check CanOffer first. Placing at once shows the new hint without waiting for the next
// LateUpdate.
void HintController::Advance(const char* event) {
  detail_ = detail_ == Detail::None ? Detail::Bottles : Detail::Timing;
  TrackingManager::Send(event);
  CloseOffer();
  Place();
}

void HintController::RefreshOffer() {
  // With the bottles already bought, the next hint on sale is the timing.
  const bool timing = detail_ == Detail::Bottles;
  if (offerTitle)
    offerTitle->SetText(
        Localization::GetTextWithID(timing ? TextIds::UI_HINT_TIMING_TITLE : TextIds::UI_HINT_TITLE));
  if (offerMessage)
    offerMessage->SetText(Localization::GetTextWithID(timing ? TextIds::UI_HINT_TIMING_MESSAGE
                                                             : TextIds::UI_HINT_BOTTLE_MESSAGE));
  if (gemPrice)
    gemPrice->SetText(Localization::GetTextWithID(TextIds::UI_HINT_FOR_GEMS, {std::to_string(kGemPrice)}));
  ISMediation* ads = ISMediation::Instance();
  if (videoButton) videoButton->SetInteractable(ads && ads->IsRewardedVideoReady());
}

engine::Task HintController::ReadHint(int level) {
  readingLevel_ = level;
  std::string text;
  co_await LoadLevelManager::ReadText(LoadLevelManager::PathOf(HintFileName(level)), &text);
  // readingLevel_ marks the latest request: if level 5 starts while level 4 is being read, level
  // 4's text finds 5 here and is dropped, leaving the mark for level 5.
  if (readingLevel_ != level) co_return;  // another level started meanwhile
  readingLevel_ = 0;
  // Set even when the text is empty or fails to parse, so replaying the level does not read the
  // file again; the empty hint_ then keeps the offer off.
  hintLevel_ = level;
  hint_.reset();
  if (text.empty()) co_return;  // no proof stored: the button stays hidden (the read logged why)
  std::string error;
  hint_ = ParseLevelHint(text, &error);
  if (!hint_) Logger::Error(HintFileName(level) + ": " + error + "; no hints for this level", kHintsTag);
}

// Needs a manager, which LateUpdate has checked. A replay loses its bought hints but keeps the
// plan already read.
void HintController::NewAttempt() {
  detail_ = Detail::None;
  HideShown();
  CloseOffer();
  const int level = manager->CurrentLevel();
  if (level != hintLevel_ && level != readingLevel_) StartTask(ReadHint(level));
}

void HintController::HideShown() {
  ShowObject(ring.get(), false);
  for (const auto& dot : ghostDots)
    if (dot) ShowObject(&dot->gameObject(), false);
  ShowObject(timingPlate.get(), false);
}

void HintController::LateUpdate() {
  if (!manager) return;
  const bool loading = manager->IsLoading() || !manager->GameStart();
  // wasLoading_ starts true, so the first live frame also counts as a new attempt.
  if (wasLoading_ && !loading) NewAttempt();
  wasLoading_ = loading;
  ShowObject(button.get(), CanOffer());
  // An open card closes by itself once its hint can no longer be sold, for example when the end
  // screen or a tutorial comes up.
  if (offer && offer->activeSelf() && !CanOffer()) CloseOffer();
  // With nothing bought on a live level there is nothing to hide either, since NewAttempt did
  // that. While loading, the last attempt's marks are cleared.
  if (detail_ == Detail::None || loading) {
    if (loading) HideShown();
    return;
  }
  Place();
}

void HintController::Place() {
  ForceController* bottle = detail_ == Detail::None ? nullptr : NextBottle();
  if (!bottle) {
    HideShown();
    return;
  }
  // NextBottle returned a bottle, so NextTap has a value. The index picks both the plan entry and
  // its flight, so flights needs an entry for each tap.
  const size_t tap = *NextTap();
  if (ring) {
    engine::Vec2 centre = bottle->transform().position().xy();
    // Body size used when the bottle has no sprite to measure.
    engine::Vec2 body{0.8f, 2};
    if (auto* sprite = bottle->gameObject().GetComponent<engine::SpriteRenderer>()) {
      const engine::Rect r = sprite->bounds();
      centre = {r.x + r.width / 2, r.y + r.height / 2};
      body = {r.width, r.height};
    }
    // 6.2832 is a full turn in radians, giving kPulsePerSecond beats a second. Unscaled time keeps
    // the beat independent of the game's time scale.
    const float pulse = 1 + kPulseDepth * std::sin(static_cast<float>(world().time().unscaledTime) *
                                                   kPulsePerSecond * 6.2832f);
    ring->transform().SetPosition({centre.x, centre.y, 0});
    ring->transform().SetLocalScale({body.x * kRingGrowth.x * pulse, body.y * kRingGrowth.y * pulse, 1});
    ShowObject(ring.get(), true);
  }
  // The ghost: dots at even steps along the stored flight, from its start, as far as they reach.
  const std::vector<engine::Vec2>& flight = hint_->flights[tap];
  size_t shown = 0;
  if (!flight.empty()) {
    float carried = 0;  // path length since the last dot
    engine::Vec2 at = flight.front();
    // Counts a slot even when its dot is missing, so the other dots keep their places along the
    // path.
    auto place = [&](engine::Vec2 p) {
      if (shown < ghostDots.size() && ghostDots[shown])
        ghostDots[shown]->transform().SetPosition({p.x, p.y, 0});
      ++shown;
    };
    place(at);
    for (size_t i = 1; i < flight.size() && shown < ghostDots.size(); ++i) {
      const engine::Vec2 to = flight[i];
      float left = (to - at).Length();
      // With 0.2 carried into a segment of length 1, dots fall after 0.25 and another 0.45, and
      // 0.3 is carried on. carried stays below the spacing, so a zero-length segment skips the
      // loop and left is not zero in the division.
      while (carried + left >= kGhostSpacing && shown < ghostDots.size()) {
        const float step = kGhostSpacing - carried;
        at = at + (to - at) * (step / left);
        left -= step;
        carried = 0;
        place(at);
      }
      carried += left;
      at = to;
    }
  }
  // Dots beyond a short flight are hidden, or they would linger from the tap before.
  for (size_t i = 0; i < ghostDots.size(); ++i)
    if (ghostDots[i]) ShowObject(&ghostDots[i]->gameObject(), i < shown);
  const bool timing = detail_ == Detail::Timing;
  // Rewritten at each placement because the next tap changes as the player goes on.
  if (timing && timingText) {
    timingText->SetText(TimingText(hint_->plan[tap]));
  }
  ShowObject(timingPlate.get(), timing);
}

}  // namespace capshot
