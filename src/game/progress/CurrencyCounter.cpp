/*
 * Shows gem and star balances by tweening a number towards the current balance and writing each
 * step through a text sink. GemAmount follows the balance by itself: Update compares the two each
 * frame, and the gem-change channel asks for the same count. Hold and Release shift its target
 * while icons are in flight. StarsAmount counts only when UpdateStar or UpdateBuyingStar is
 * called. Both keep the id of their last tween, so that a new count can replace a running one.
 */
#include "game/progress/CurrencyCounter.h"

#include <algorithm>
#include <cmath>

#include "game/core/Logger.h"
#include "game/core/Utils.h"
#include "game/events/GameChannels.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

namespace {
long long Rounded(float v) { return std::llround(v); }
}  // namespace

int CurrencyCounter::Balance(CurrencyEnum::Type type) {
  CurrencyManager* manager = CurrencyManager::Instance();
  return manager ? manager->GetCurrencyValue(type) : 0;
}

bool CurrencyCounter::HolderExists() { return CurrencyManager::Instance() != nullptr; }

void CurrencyCounter::PlayClick() const {
  if (playClickSound) playClickSound();
}

// ---- GemAmount ----

std::string GemAmount::CountText(long long value) {
  // 9999 is written out in full; 10000 is the first value to use the short format.
  return std::string(kGemSprite) +
         (value < 10000 ? std::to_string(value) : Utils::GetMoneyFormatFromInt(value));
}

void GemAmount::Show(const std::string& text) {
  text_ = text;
  if (_txtAmount) _txtAmount(text_);
}

void GemAmount::Awake() {
  if (!GemChangeEvent) GemChangeEvent = &GameChannels::Instance().GemChangeEvent;
  // Besides the per-frame check, a raise of the channel starts the count at once.
  auto* listener = gameObject().AddComponent<BasicEventListener>();
  listener->Event = GemChangeEvent;
  listener->Response.push_back([self = engine::Ref<GemAmount>(this)] {
    if (self) self->UpdateGem();
  });
  // Registration happens in the listener's OnEnable, which may already have run with no channel set.
  if (listener->isActiveAndEnabled()) GemChangeEvent->RegisterListener(listener);
}

// Shows the first balance without a count. Until this sets currentGem, its -1 keeps Update and
// Release from starting one.
void GemAmount::Start() {
  currentGem = Balance(CurrencyEnum::Type::Gems) - held_;
  shown_ = static_cast<float>(currentGem);
  Show(kGemSprite + Utils::GetMoneyFormatFromInt(currentGem));
}

// With a balance of 120 and 20 held, the target is 100; Release(5) leaves 15 held and moves it to
// 105.
int GemAmount::Target() const { return Balance(CurrencyEnum::Type::Gems) - held_; }

void GemAmount::Update() {
  if (!HolderExists()) return;
  // A count stopped from outside (its tweens killed) must not freeze the counter.
  if (isUpdateAnimation && !world().tweens().IsTweening(&gameObject())) isUpdateAnimation = false;
  // currentGem changes only when a count completes, so without the isUpdateAnimation test a
  // running count would be asked for again on each frame.
  if (!isUpdateAnimation && currentGem >= 0 && Target() != currentGem) UpdateGem();
}

void GemAmount::OnDisable() {
  // Icons that land on a hidden counter are not seen; shown again, it counts the whole balance.
  held_ = 0;
}

void GemAmount::UpdateGem() {
  // A balance that changes during a count is not lost: when the count ends, Update sees the
  // difference and starts the next one.
  if (!HolderExists() || isUpdateAnimation) return;
  const int target = Target();
  if (target == currentGem) return;
  Roll(target, kCountDelaySeconds);
}

void GemAmount::Hold(int amount) {
  if (amount > 0) held_ += amount;
}

void GemAmount::Release(int amount) {
  // A counter that was hidden has dropped its holds, so icons landing late start no count here.
  if (amount <= 0 || held_ == 0) return;
  // Stops at 0, so releasing more than is held cannot lift the target above the balance.
  held_ = std::max(0, held_ - amount);
  if (!HolderExists() || currentGem < 0) return;
  // What lands is counted in at once, going on from the number shown.
  Roll(Target(), 0);
}

void GemAmount::Roll(int target, float delay) {
  engine::TweenManager& tweens = world().tweens();
  // The old tween has to go first: its completion would set currentGem to the old target and clear
  // isUpdateAnimation while the new count still runs.
  if (rollTween_) tweens.Kill(rollTween_);
  isUpdateAnimation = true;
  engine::Ref<GemAmount> self(this);
  // Starts from shown_ instead of currentGem, so a count from 100 to 200 that is replaced at 150
  // goes on from 150 without a jump.
  rollTween_ = tweens
                   .Value(&gameObject(), shown_, static_cast<float>(target), kCountSeconds,
                          [self](float v) {
                            if (!self) return;
                            self->shown_ = v;
                            self->Show(CountText(Rounded(v)));
                          })
                   .SetDelay(delay)
                   .OnComplete([self, target] {
                     if (!self) return;
                     // Takes the integer target, because a float holds whole numbers exactly only
                     // up to 16777216.
                     self->currentGem = target;
                     self->shown_ = static_cast<float>(target);
                     self->isUpdateAnimation = false;
                   })
                   .id();
}

void GemAmount::OnClickMe() {
  PlayClick();
  Logger::Info("Showing the shop now");
}

// ---- StarsAmount ----

std::optional<int> StarsAmount::TotalStars() const {
  if (!totalStars) return std::nullopt;
  return totalStars();
}

void StarsAmount::ShowTotal(const std::string& text) {
  text_ = text;
  if (_txtAmount) _txtAmount(text_);
}

void StarsAmount::ShowPlus(const std::string& text) {
  plusText_ = text;
  if (_txtPlus) _txtPlus(plusText_);
}

void StarsAmount::Start() {
  std::optional<int> total = TotalStars();
  // Without a progress holder the label stays untouched and currentStar stays 0.
  if (!total) return;
  currentBuyingStar = Balance(CurrencyEnum::Type::BuyingStar);
  currentStar = *total + currentBuyingStar;
  ShowTotal(Utils::GetMoneyFormatFromInt(currentStar));
  if (_txtPlus) ShowPlus("");
}

void StarsAmount::UpdateStar() {
  if (!_txtAmount) return;
  std::optional<int> total = TotalStars();
  // Without a progress holder the target is 0, and bought stars are left out too.
  const int target = total ? *total + Balance(CurrencyEnum::Type::BuyingStar) : 0;
  // Nothing new while a count runs: it goes on (each landing star asks again).
  if (target == currentStar && world().tweens().IsTweening(&gameObject())) return;
  engine::TweenManager& tweens = world().tweens();
  // Two counts on one label would fight over it; the newer one wins.
  if (totalTween_) tweens.Kill(totalTween_);
  engine::Ref<StarsAmount> self(this);
  totalTween_ =
      tweens
          .Value(&gameObject(), static_cast<float>(currentStar), static_cast<float>(target), kCountSeconds,
                 [self](float v) {
                   if (self) self->ShowTotal(Utils::GetMoneyFormatFromInt(Rounded(v)));
                 })
          .id();
  if (_txtPlus) ShowPlus("");
  // Set when the count starts, not when it ends as in GemAmount. This lets the test above
  // recognise a repeated request for the same total, and a count that replaces a running one
  // starts from that one's target.
  currentStar = target;
}

// Counts the bought stars from the last known number to the balance, so 5 to 15 runs from "+5" to
// "+15". A balance of 0 returns early and leaves the text as it is.
void StarsAmount::UpdateBuyingStar() {
  if (!_txtPlus) return;
  if (!TotalStars()) return;
  const int target = Balance(CurrencyEnum::Type::BuyingStar);
  if (target == 0) return;
  engine::TweenManager& tweens = world().tweens();
  if (plusTween_) tweens.Kill(plusTween_);
  engine::Ref<StarsAmount> self(this);
  plusTween_ = tweens
                   .Value(&gameObject(), static_cast<float>(currentBuyingStar), static_cast<float>(target),
                          kCountSeconds,
                          [self](float v) {
                            if (self) self->ShowPlus("+" + Utils::GetMoneyFormatFromInt(Rounded(v)));
                          })
                   .id();
  currentBuyingStar = target;
}

void StarsAmount::MakeMeWhite(bool /*isWhite*/) {}

void StarsAmount::OnClickMe() { PlayClick(); }

}  // namespace capshot
