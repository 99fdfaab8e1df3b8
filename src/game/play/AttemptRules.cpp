#include "game/play/AttemptRules.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/objects/BottleKinds.h"
#include "game/objects/ForceController.h"
#include "game/play/LevelBuilder.h"
#include "game/play/PlayParts.h"
#include "game/share/ShareManager.h"

namespace capshot {

void AttemptRules::Reset() {
  currentLevel_ = 0;
  totalStar = 0;
  currentStar = 0;
  getStar_ = 0;
  passStar_ = 3;
  TotalShootableTime = 0;
  TotalShootTime = 0;
  TotalMovingObject = 0;
  isCheckAllShoot = isLastChoose = _isCheckLastChance = IsShowEndGame_ = false;
  isTakeScreenShot_ = _isScreenShotTaken = false;
}

void AttemptRules::SetStarsBuilt(int stars) {
  totalStar = stars;
  currentStar = stars;
}

std::string AttemptRules::ScoreText() const {
  return "<sprite name=\"star\">" + std::to_string(getStar_) + "/" + std::to_string(passStar_);
}

void AttemptRules::MakeAShoot() {
  if (IsShowEndGame_ || isCheckAllShoot) return;
  ShowObject(hud_.objHandHelper, false);
  ++TotalShootTime;
  if (TotalShootTime >= TotalShootableTime) {
    host_.StartTask(AllShotCheck());
    isCheckAllShoot = true;
    hud_.HideTutorials();
  }
}

void AttemptRules::SetMoreMovingObject(bool ismore, bool live) {
  if (ismore) {
    ++TotalMovingObject;
    if (currentLevel_ != 2) hud_.HideTutorials();
    return;
  }
  --TotalMovingObject;
  // Lids that go with a reload report here too, while the play area is switched off: no attempt is
  // running then, so there is nothing to wait for.
  if (live) host_.StartTask(LastChanceWait());
}

engine::Task AttemptRules::LastChanceWait() {
  co_await engine::Seconds(0.5);
  if (!_isCheckLastChance) LastChanceCheck();
}

void AttemptRules::LastChanceCheck() {
  isLastChoose = false;
  // A bottle that still stands unshot keeps the attempt open; spray bottles are not looked at.
  for (const engine::Ref<ForceController>& alive : built_.listForce()) {
    ForceController* force = alive.get();
    if (!force || !force->gameObject().IsAlive()) continue;
    if (const BottleKindInfo* kind = force->KindInfo(); kind && kind->sprays) continue;
    if (!force->IsShooted()) {
      isLastChoose = true;
      return;
    }
  }
  hud_.HideTutorials();
  _isCheckLastChance = true;
  host_.StartTask(AllShotCheck());
}

engine::Task AttemptRules::AllShotCheck() {
  co_await engine::Seconds(0.5);
  int polls = 0;
  for (;;) {
    if (TotalMovingObject <= 0) {
      OnPassLevel(false);
      hud_.HideTutorials();
      co_return;
    }
    // Lids that never settle: stop waiting for them after 21 polls.
    if (++polls > 20) TotalMovingObject = 0;
    co_await engine::Seconds(0.5);
  }
}

void AttemptRules::UpdateScoreText(int score) {
  currentStar = std::max(score, 0);
  getStar_ += 1;
  hud_.SetScoreText(ScoreText());
}

void AttemptRules::CheckEndGame() {
  if (Passed()) OnPassLevel(false);
}

void AttemptRules::OnPassLevel(bool isForceShow) {
  if (IsShowEndGame_ && !isForceShow) return;
  IsShowEndGame_ = true;
  TakeScreenShot(host_.world().random());
  if (end) end();
}

void AttemptRules::TakeScreenShot(engine::Random& random) {
  if (_isScreenShotTaken) return;
  _isScreenShotTaken = true;
  // A share picture is worth taking only with bottles still standing in the shot.
  int resting = 0;
  for (const engine::Ref<ForceController>& alive : built_.listForce())
    if (ForceController* force = alive.get())
      if (!force->IsMoving() && !force->IsOut()) ++resting;
  const float draw = random.Stream("share").Range(0, 10);
  isTakeScreenShot_ = draw > 6 && resting > 0 && Passed();
  if (!isTakeScreenShot_) return;
  if (ShareManager* share = ShareManager::Instance()) share->DelayTakeScreenShot(0.1);
}

}  // namespace capshot
