#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levelcheck/LevelPlan.h"
#include "levelcheck/LevelSession.h"

namespace levelcheck {

// A bottle that moves on its own before the first tap: it topples or slides although no tap came. A
// level that is about catching bottles in motion says so in its file ("movingBottles": true); its
// bottles may then travel, slowly, but never turn over.
inline constexpr float kPlacedDistance = 0.1f;   // settling onto the floor moves a bottle less than this
inline constexpr float kPlacedTurn = 3.0f;       // degrees
inline constexpr float kSlowBottleSpeed = 1.0f;  // units per second, for levels with moving bottles
inline constexpr double kStillWatchSeconds = 5.0;

struct SearchOptions {
  int budget = 400;        // attempts (shifted replays included) before giving up
  int randomSamples = 40;  // random person's schedules played to measure how rare a pass is
  unsigned seed = 7;
  // Asked between attempts: true ends the search where it is (an editor closing, a new check).
  std::function<bool()> cancelled;
};

struct SearchResult {
  int level = 0;
  bool passed = false;  // proven by a person's plan and no bottle moves on its own
  bool proven = false;  // a person's plan passes with every tap on time, early and late
  int attempts = 0;
  Plan winning;
  AttemptResult winningResult;
  double randomPassShare = 0;  // share of random person's schedules that pass
  double hiddenLead = 0;       // seconds physics ran before the level showed
  bool movingBottlesAllowed = false;
  std::vector<BottleMotion> restless;  // bottles that moved on their own before any tap
  std::string nearMiss;                // a plan that passed on time but not with the slack, and how it failed
};

// Whether a bottle's motion before the first tap breaks the rule.
bool BreaksStillRule(const BottleMotion& motion, bool movingBottlesAllowed);

// Watches the level untouched, then tries person's plans (shortest first, each tap at least kReaction
// after what it waits for) until one passes with every tap on time, kTimingSlack early and late.
SearchResult Search(LevelSession& session, int level, const SearchOptions& options);

// Checks one plan the same way: on time, then every shift set. Counts attempts into `attempts`; on a
// failure `failedShifts` holds the shifts that failed (empty when it failed on time).
bool Prove(LevelSession& session, int level, const Plan& plan, int& attempts, AttemptResult* onTime,
           std::vector<double>* failedShifts = nullptr);

// The share of `options.randomSamples` random person's schedules (seeded by the level) that pass.
double RandomPassShare(LevelSession& session, int level, const SearchOptions& options);

// The level left untouched for kStillWatchSeconds: what moved on its own, and whether anything moves
// (mover ends among its events).
AttemptResult WatchUntouched(LevelSession& session, int level);

// One tap of one bottle, at each of the search's first-tap timings: what a level passed "by a single
// tap" is tried with.
std::vector<Plan> SingleTapPlans(int bottles, bool movers);

// The winning plan as a --script file for a fresh run that starts on this level: taps at the bottles'
// world positions, at the times the plan's taps came, counted from the moment the level became visible
// (`visibleAt` seconds into the run).
std::string ToScript(const SearchResult& result, double visibleAt);

// One line about a level's result for the report.
std::string Describe(const SearchResult& result);

}  // namespace levelcheck
