#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tasks/Task.h"

namespace engine {
class Component;
}

namespace capshot {

class AttemptRules;
struct EndScreen;
struct PlayHud;

// After an attempt: the result (passed or failed) with its sound and camera travel, the level pointer
// moving on, and leaving the result by next (with an interstitial), replay, home, back or a rewarded
// skip. Its waits run as tasks of `host`; `loading` tells while a load runs (a reload is then refused).
class ResultFlow {
 public:
  ResultFlow(engine::Component& host, const AttemptRules& attempt, const PlayHud& hud,
             const EndScreen& screen, const bool& loading)
      : host_(host), attempt_(attempt), hud_(hud), screen_(screen), loading_(loading) {}

  // Chooses the end screen's offer, once the result is shown and the camera has travelled up.
  std::function<void()> chooseOffers;

  // A new attempt: the pointer may move on once more.
  void Reset();
  // Shows the result of the attempt that has just ended.
  void ShowResult();
  void ShowRetry(bool isChange);
  // Once per attempt: the level pointer moves to the next level (or, past the last, to one not yet
  // perfect).
  void OnCompleteLevel();
  void OnClickResultPanel();
  void OnClickReplayButton();
  void OnReplayLevel();
  void OnClickHomeButton();
  void OnClickBackButton();
  void OnReloadGame();
  void OnReloadInters();
  void OnRewardedSkipLevel();

  // The last level the game ships (the level index's count).
  static int LastLevel();
  // Where a player who has passed every level goes: the first level with fewer than 3 stars, or
  // level 1 when every level is perfect.
  static int FirstLevelNotPerfect();
  // The pass just shown was of the last level.
  bool AllLevelsDone() const { return allLevelsDone_; }
  // The passed title says every level is done (or the plain pass again for the next attempt).
  void ShowAllLevelsDone(bool done);

  bool IsIncreaseLevel() const { return isIncreaseLevel; }
  bool IsWaitSkipRv() const { return isWaitSkipRv; }
  // An interstitial wait runs: another request for one is refused. (Tests set it to stand for a wait
  // in progress.)
  bool isWaitingReloadInter = false;

 private:
  engine::Task ResultTask();
  engine::Task ReloadIntersTask();
  struct SkipWait;
  engine::Task SkipTask(std::shared_ptr<SkipWait> wait);

  engine::Component& host_;
  const AttemptRules& attempt_;
  const PlayHud& hud_;
  const EndScreen& screen_;
  const bool& loading_;

  bool isIncreaseLevel = false;
  bool isWaitSkipRv = false;
  uint64_t attemptGeneration_ = 0;
  bool allLevelsDone_ = false;
  // The interstitial asked for by ReloadIntersTask has closed (or none was shown).
  bool interstitialClosed_ = false;
};

}  // namespace capshot
