#pragma once

#include <array>
#include <optional>

#include "engine/core/Engine.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
}  // namespace engine

namespace capshot {

class GemSpawnAnimation;

// The gem wheel: eight segments, a spin that slows under its own friction, a payout by the segment
// under the pointer, and another spin for a rewarded video.
class SpinningWheelAnimation : public engine::Component {
 public:
  // One row of the wheel: the segment number, its highlight, the gems it pays and the icons it flies.
  struct Segment {
    int price = 0;
    int highlight = -1;
    int gems = 0;
    int flyingGems = 0;
  };
  static constexpr float kWinShowSeconds = 1.2f;  // the win show before the payout

  // The segment of a wheel angle, read from `wheelAngle` modulo 360 (a segment includes its upper
  // bound); none at exactly `wheelAngle`.
  static std::optional<Segment> SegmentAt(float angle, float wheelAngle);

  bool result = false;
  bool win = false;
  bool spin = false;
  bool spinDown = false;
  float spinTime = 0;
  float spinForce = 0;
  engine::RectTransform* wheel = nullptr;
  float wheelAngle = 0;
  engine::GameObject* arrow = nullptr;
  int price = 0;
  float priceAmount = 1;
  int winningGem = 0;
  std::array<engine::GameObject*, 8> highlight{};
  engine::GameObject* spinButton = nullptr;
  engine::GameObject* btnHome = nullptr;
  engine::GameObject* btnNext = nullptr;
  engine::Animator* anim = nullptr;
  GemSpawnAnimation* gemSpawnAnimation = nullptr;
  float deltaAngle = 45;
  float currentDeltaAngle = 45;
  float timeRotateArrow = 0.1f;
  float timeRotateArrowLeft = 0;
  engine::GameObject* _gemObj = nullptr;
  bool isWaitingReSpinRV = false;

  void StartSpin();
  void EndSfx();
  // The payout of the last spin; once per spin.
  void EndWin();
  void OnSpinAgainPressed();
  void OnRewardedReady();
  // The close button's handlers, 0.5 seconds later.
  void OnClose();
  void OnReSpinRV();

  // Spins paid so far and a re-spin video shown and not yet closed (tests and the screen read them).
  int paidSpins() const { return paidSpins_; }
  bool waitingForVideo() const { return waitingVideo_; }

 protected:
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  engine::Task CloseLater();
  engine::Task WinShow();
  engine::Task ReSpinLater();
  void ShowHighlight(int index);
  void SetSpinAgainInteractable(bool on);
  float WheelRotation() const;
  void SetWheelRotation(float degrees);

  bool paid_ = true;  // the last spin has paid (or none was made)
  int gemsToFly_ = 0;
  int paidSpins_ = 0;
  bool waitingVideo_ = false;
};

}  // namespace capshot
