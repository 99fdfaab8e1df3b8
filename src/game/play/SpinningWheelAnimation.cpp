/*
 * Spins the gem wheel, finds the segment it stops on and pays the gems. StartSpin sets the spin
 * and result flags, FixedUpdate turns the wheel until friction stops it and then swaps result for
 * win, and WinShow waits before EndWin pays and clears win. Those three flags block a new spin
 * until the payout is done. After it, the player can leave or watch a rewarded video, which brings
 * the spin button back.
 */
#include "game/play/SpinningWheelAnimation.h"

#include <cmath>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ISMediation.h"
#include "game/ads/RewardedVideoFlow.h"
#include "game/audio/HapticFeedback.h"
#include "game/audio/SoundManager.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/RewardSpawners.h"

namespace capshot {

namespace {

// From the segment just above `wheelAngle` round to the one just below it.
constexpr std::array<SpinningWheelAnimation::Segment, 8> kSegments{{
    {8, 7, 100, 25},
    {7, 6, 2, 1},
    {6, 5, 8, 4},
    {5, 4, 10, 5},
    {4, 3, 100, 25},
    {3, 2, 20, 10},
    {2, 1, 50, 20},
    {1, 0, 10, 5},
}};

// Speeds are in degrees per fixed step, not per second. At a gain of 15 per second the wheel
// reaches its top speed in about 0.5 to 1 s; friction then takes about 6 to 7 s to bring it down
// to kStopSpeed. Friction alone only approaches zero, so the spin needs that cut-off.
constexpr float kTopSpeedMin = 8, kTopSpeedMax = 15;
constexpr float kSpeedUpPerSecond = 15;
constexpr float kFriction = 0.8f;
constexpr float kStopSpeed = 0.05f;
constexpr float kTickDegrees = 20;

void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

std::optional<SpinningWheelAnimation::Segment> SpinningWheelAnimation::SegmentAt(float angle,
                                                                                 float wheelAngle) {
  const double above = static_cast<double>(angle) - static_cast<double>(wheelAngle);
  if (above == 0 || !std::isfinite(above)) return std::nullopt;
  // Whole turns count for nothing: 200 degrees and 200 + 3 x 360 are the same segment.
  double a = std::fmod(above, 360.0);
  // Moves the offset into the range above 0 up to 360, so a full turn counts as 360 and falls in
  // the last row instead of before the first.
  if (a <= 0) a += 360.0;
  // Each row spans 45 degrees and includes its upper bound: 45 gives row 0, and 200 gives
  // ceil(4.44) - 1 = 4, the row with price 4 and 100 gems. The clamp keeps the index inside the
  // table.
  const int row = std::clamp(static_cast<int>(std::ceil(a / 45.0)) - 1, 0, 7);
  return kSegments[static_cast<size_t>(row)];
}

float SpinningWheelAnimation::WheelRotation() const {
  return wheel ? wheel->transform().localRotationZ() : 0;
}

void SpinningWheelAnimation::SetWheelRotation(float degrees) {
  if (wheel) wheel->transform().SetLocalRotationZ(degrees);
}

void SpinningWheelAnimation::OnEnable() {
  if (!anim) anim = GetComponent<engine::Animator>();
  if (!gemSpawnAnimation) gemSpawnAnimation = GetComponent<GemSpawnAnimation>();
  Show(btnHome, false);
  Show(btnNext, false);
  Show(spinButton, true);
}

void SpinningWheelAnimation::StartSpin() {
  if (spin || result || win) return;  // a spin (or its payout) is under way
  // spinTime holds the top speed of this spin, not a duration. The upper bound is the next float
  // above 15, so that 15 itself can be drawn even if the range leaves out its end.
  spinTime = world().random().Stream("wheel").Range(kTopSpeedMin, std::nextafter(kTopSpeedMax, 100.0f));
  Show(spinButton, false);
  result = true;
  spin = true;
  spinDown = false;
  // A new spin starts with no prize: one that stops on no segment pays nothing.
  price = 0;
  winningGem = 0;
  gemsToFly_ = 0;
  paid_ = false;
  if (gemSpawnAnimation) gemSpawnAnimation->gemWheelAmount = 0;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(sound->spinclick);
}

void SpinningWheelAnimation::FixedUpdate() {
  const float dt = world().time().fixedDeltaTime;
  // The animator gets the flags as the previous step left them, so Spin goes off one fixed step
  // after the wheel stops.
  if (anim) {
    anim->SetBool("Spin", spin);
    anim->SetBool("Win", win);
  }
  if (spin) {
    SetWheelRotation(WheelRotation() + spinForce);
    // Counts down the degrees to the next tick, one every deltaAngle. The remainder is carried
    // over, so ticks keep their spacing, and with at most 15 degrees a step against 45 there is no
    // more than one tick per step.
    currentDeltaAngle -= spinForce;
    if (currentDeltaAngle < 0) {
      currentDeltaAngle += deltaAngle;
      HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
      if (arrow) arrow->transform().SetLocalRotationZ(kTickDegrees);
      timeRotateArrowLeft = timeRotateArrow;
      if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(sound->spinopen);
    }
  }
  // Kept outside the spin block so the arrow still swings back after the wheel has stopped. With a
  // 0.02 s step it returns 4 degrees at a time from 20, and the last step sets exactly 0.
  if (timeRotateArrowLeft > 0) {
    timeRotateArrowLeft -= dt;
    if (arrow) {
      const float back = dt * kTickDegrees / timeRotateArrow;
      const float z = arrow->transform().localRotationZ() - back;
      arrow->transform().SetLocalRotationZ(timeRotateArrowLeft > 0 ? std::max(0.0f, z) : 0.0f);
    }
  }
  if (spin) {
    if (!spinDown) {
      const float step = dt * kSpeedUpPerSecond;
      // The clamp makes the last step equal to the remaining difference, so the speed meets
      // spinTime exactly and the comparison below can switch to slowing down.
      spinForce = spinForce + std::clamp(spinTime - spinForce, -step, step);
      if (spinForce == spinTime) spinDown = true;
    } else {
      spinForce += (0 - spinForce) * (dt * kFriction);
    }
    // This check also runs while speeding up, so the first step has to reach kStopSpeed: at 0.02 s
    // it adds 0.3, well over 0.05.
    if (spinForce < kStopSpeed) {
      spin = false;
      spinDown = false;
      spinTime = 0;
    }
    if (spin) return;
  }
  // Lets the landing code run once per spin. Setting win in the same step leaves no gap in which
  // StartSpin would accept a press.
  if (!result) return;
  result = false;
  win = true;
  if (std::optional<Segment> s = SegmentAt(WheelRotation(), wheelAngle)) {
    price = s->price;
    winningGem = s->gems;
    gemsToFly_ = s->flyingGems;
    if (gemSpawnAnimation) gemSpawnAnimation->gemWheelAmount = s->flyingGems;
    ShowHighlight(s->highlight);
  }
  StartTask(WinShow());
}

// The closing sound plays at 0.6 s and the payout follows at 1.2 s.
engine::Task SpinningWheelAnimation::WinShow() {
  co_await engine::Seconds(kWinShowSeconds * 0.5f);
  EndSfx();
  co_await engine::Seconds(kWinShowSeconds * 0.5f);
  EndWin();
}

void SpinningWheelAnimation::ShowHighlight(int index) {
  for (size_t i = 0; i < highlight.size(); ++i) Show(highlight[i], static_cast<int>(i) == index);
}

void SpinningWheelAnimation::EndSfx() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(sound->spinclose);
}

void SpinningWheelAnimation::EndWin() {
  win = false;
  // StartSpin clears paid_, so a repeated call, or one before the first spin, pays nothing. A spin
  // that stopped on no segment still counts in paidSpins_.
  if (paid_) return;
  paid_ = true;
  ++paidSpins_;
  GemAmount* counter = _gemObj ? _gemObj->GetComponent<GemAmount>() : nullptr;
  if (winningGem > 0) {
    // Stored at once; the counter counts the gems in as their icons land.
    if (counter) counter->Hold(winningGem);
    if (CurrencyManager* currencies = CurrencyManager::Instance()) {
      currencies->SetValue(CurrencyManager::Type::Gems,
                           currencies->GetCurrencyValue(CurrencyManager::Type::Gems) + winningGem);
      currencies->Save();
    }
    if (gemSpawnAnimation) {
      gemSpawnAnimation->gemWheelAmount = gemsToFly_;
      gemSpawnAnimation->cash = winningGem;
      gemSpawnAnimation->gemWheelSpawn = true;
    } else if (counter) {
      // With no icons to fly, the held gems are released here at once.
      counter->Release(winningGem);
    }
  }
  if (counter) counter->UpdateGem();
  // No highlight has index -1, so this turns them all off.
  ShowHighlight(-1);
  Show(btnHome, true);
  Show(btnNext, true);
  ISMediation* ads = ISMediation::Instance();
  SetSpinAgainInteractable(ads && ads->IsRewardedVideoReady());
}

void SpinningWheelAnimation::SetSpinAgainInteractable(bool on) {
  if (auto* b = btnNext ? btnNext->GetComponent<engine::Button>() : nullptr) b->SetInteractable(on);
}

void SpinningWheelAnimation::OnRewardedReady() { SetSpinAgainInteractable(true); }

void SpinningWheelAnimation::Update() {
  // A video that becomes ready while the spin-again button shows makes it clickable.
  if (!btnNext || !btnNext->activeInHierarchy() || waitingVideo_) return;
  auto* b = btnNext->GetComponent<engine::Button>();
  ISMediation* ads = ISMediation::Instance();
  if (b && !b->IsInteractable() && ads && ads->IsRewardedVideoReady()) OnRewardedReady();
}

void SpinningWheelAnimation::OnSpinAgainPressed() {
  ISMediation* ads = ISMediation::Instance();
  if (!ads || !ads->IsRewardedVideoReady() || waitingVideo_ || isWaitingReSpinRV) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->OnClick();
  waitingVideo_ = true;
  SetSpinAgainInteractable(false);
  // Each video has its own reward and close marks: a second spin needs a second video.
  engine::Ref<SpinningWheelAnimation> self(this);
  RewardedVideoFlow::Show(
      [self](int, const std::string&) {
        if (self) self->OnReSpinRV();
      },
      [self] {
        if (self) self->waitingVideo_ = false;
      },
      life());
}

// The flag stays set until ReSpinLater has swapped the buttons, which ignores a second reward call
// and further presses in between. The wheel does not start by itself; the player presses the spin
// button again.
void SpinningWheelAnimation::OnReSpinRV() {
  if (isWaitingReSpinRV) return;
  isWaitingReSpinRV = true;
  StartTask(ReSpinLater());
}

engine::Task SpinningWheelAnimation::ReSpinLater() {
  co_await engine::Seconds(0.1);
  Show(spinButton, true);
  Show(btnHome, false);
  Show(btnNext, false);
  isWaitingReSpinRV = false;
}

// Leaves through the home button: after the delay its own click handlers run, as if it had been
// pressed.
void SpinningWheelAnimation::OnClose() { StartTask(CloseLater()); }

engine::Task SpinningWheelAnimation::CloseLater() {
  co_await engine::Seconds(0.5);
  if (auto* b = btnHome ? btnHome->GetComponent<engine::Button>() : nullptr) b->onClick().Invoke();
}

}  // namespace capshot
