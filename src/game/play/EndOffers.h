#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tasks/Task.h"

namespace engine {
class Component;
class GameObject;
class RandomStream;
}  // namespace engine

namespace capshot {

class AttemptRules;
struct EndScreen;

// The one extra offer of the end screen, beside next and replay: a gift on a fifth level, the share
// button, a Facebook connect or invite button (once a day), the cross-promotion button, or a spin of
// the wheel paid by a rewarded video; and the rewarded spin itself. Every draw comes from the
// world's "offers" stream, which restarts with each level. Its waits run as tasks of `host`.
class EndOffers {
 public:
  enum class Offer { None, Gift, Share, FacebookConnect, FacebookInvite, CrossPromo, Spin };

  // "GIFT_LEVEL_TAKEN": the highest level whose gift was opened. A gift level offers its gift on a
  // pass until the gift is opened once; replaying it (or failing it) never offers it again.
  static constexpr const char* GIFT_LEVEL_TAKEN = "GIFT_LEVEL_TAKEN";
  static constexpr const char* kStream = "offers";

  EndOffers(engine::Component& host, const AttemptRules& attempt, const EndScreen& screen)
      : host_(host), attempt_(attempt), screen_(screen) {}

  // Opens the wheel once a rewarded spin has paid (authored: pushes the wheel popup).
  std::function<void()> openWheel;

  // A new attempt: no offer chosen yet.
  void Reset();
  // Chooses and shows the attempt's one offer (once per attempt). True when the share button or the
  // no-video path was taken.
  bool CheckLogicForRewardedVideoButton();
  Offer chosen() const { return chosen_; }
  // The choice of this attempt has been made.
  bool decided() const { return decided_; }

  void OnShowShareButton();
  void OnShowFacebookConnect();
  void OnShowFacebookInvite();
  void OnShowCrossPromo();
  void OnShowSpin();
  void OnShowRateUs();
  void OnShowMoreGem();
  void OnShowMoreStar();
  void OnShowSkip();
  void OnNoAds();
  // The once-a-day rule of the Facebook buttons (FacebookDailyStamp).
  static bool IsShowFacebookConnect();
  static void OnShowFacebookToday();

  // Whether the level just passed offers its gift (a fifth level, not opened before, items locked).
  bool GiftDue() const;
  // The gift was opened: it is not offered for this level again.
  void OnGiftOpened();

  // The spin button: a rewarded video, then the wheel.
  void OnRewaredSpin();
  bool IsWaitSpin() const { return isWaitSpin; }

 private:
  struct VideoWait;
  engine::Task SpinTask();
  engine::RandomStream& Draws() const;
  void Show(engine::GameObject* object, const char* event);
  void ShowFacebook();

  engine::Component& host_;
  const AttemptRules& attempt_;
  const EndScreen& screen_;
  Offer chosen_ = Offer::None;
  bool decided_ = false;
  bool isWaitSpin = false;
  uint64_t attemptGeneration_ = 0;
};

}  // namespace capshot
