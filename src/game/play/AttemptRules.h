#pragma once

#include <functional>
#include <string>

#include "engine/tasks/Task.h"

namespace engine {
class Component;
class Random;
}  // namespace engine

namespace capshot {

class LevelBuilder;
struct PlayHud;

// The rules of one attempt: the shots the level allows and those made, the lids in flight, the pickups
// collected against the stars needed, and when the attempt is over. It ends through `end` (the result
// flow); its waits run as tasks of `host`.
class AttemptRules {
 public:
  AttemptRules(engine::Component& host, const LevelBuilder& built, const PlayHud& hud)
      : host_(host), built_(built), hud_(hud) {}

  // Called once the attempt has ended (at most once, unless forced).
  std::function<void()> end;

  // A new attempt: every count and flag back to its start (no level yet).
  void Reset();
  // The level being played (1-based).
  void SetLevel(int level) { currentLevel_ = level; }
  // The level is built: this many stars stand in it, this many shots it allows, this many pass it.
  void SetStarsBuilt(int stars);
  void SetShotsAllowed(int shots) { TotalShootableTime = shots; }
  void SetStarsNeeded(int stars) { passStar_ = stars; }

  // ---- What the play objects report ----
  void MakeAShoot();
  // `live`: the play area is shown (lids that go with a reload also report).
  void SetMoreMovingObject(bool ismore, bool live);
  void UpdateScoreText(int score);
  void CheckEndGame();
  // The end begins (once, or again when forced): the share decision, then the result flow.
  void OnPassLevel(bool isForceShow);
  // Once per attempt: whether this pass is worth offering to share (bottles still standing in the shot).
  void TakeScreenShot(engine::Random& random);

  int currentLevel() const { return currentLevel_; }
  // Shots made in this attempt.
  int shotsMade() const { return TotalShootTime; }
  int getStar() const { return getStar_; }
  int passStar() const { return passStar_; }
  bool Passed() const { return getStar_ >= passStar_; }
  bool IsShowEndGame() const { return IsShowEndGame_; }
  bool IsCheckAllShoot() const { return isCheckAllShoot; }
  bool IsTakeScreenShot() const { return isTakeScreenShot_; }
  // A pickup may still be taken: not once the level is passed.
  bool TakesPickups() const { return !(IsShowEndGame_ && Passed()); }
  // The score counter text: the star icon, collected, "/", required.
  std::string ScoreText() const;

 private:
  engine::Task AllShotCheck();
  engine::Task LastChanceWait();
  void LastChanceCheck();

  engine::Component& host_;
  const LevelBuilder& built_;
  const PlayHud& hud_;

  int currentLevel_ = 0;
  int totalStar = 0;
  int currentStar = 0;
  int getStar_ = 0;
  int passStar_ = 3;
  int TotalShootableTime = 0;
  int TotalShootTime = 0;
  int TotalMovingObject = 0;
  bool isCheckAllShoot = false, isLastChoose = false, _isCheckLastChance = false, IsShowEndGame_ = false,
       isTakeScreenShot_ = false, _isScreenShotTaken = false;
};

}  // namespace capshot
