/*
 * Checks a level against its stored plan, filling the same SearchResult a search gives, and looks
 * for single taps that pass. The check first watches the level untouched for motion, then reads
 * the plan, tests its timing rule and only then plays it. Each failed stage leaves its reason in
 * `nearMiss`.
 */
#include "levelcheck/StoredPlans.h"

#include "levelcheck/PlanFile.h"

namespace levelcheck {

namespace {

bool HasMovers(const AttemptResult& watched) {
  for (const SeenEvent& e : watched.events)
    if (e.kind == SeenEvent::Kind::MoverEnd) return true;
  return false;
}

}  // namespace

SearchResult CheckStoredPlan(LevelSession& session, const std::string& assets, int level,
                             const SearchOptions& options) {
  SearchResult result;
  result.level = level;
  result.movingBottlesAllowed = session.AllowsMovingBottles(level);
  const AttemptResult still = WatchUntouched(session, level);
  ++result.attempts;
  result.hiddenLead = still.hiddenLead;
  for (const BottleMotion& m : still.motionBeforeFirstTap)
    if (BreaksStillRule(m, result.movingBottlesAllowed)) result.restless.push_back(m);

  std::string error;
  const auto plan = ReadPlanFile(PlanFilePath(assets, level), &error);
  if (!plan) {
    result.nearMiss = error;
  } else if (const std::string rule = PersonRuleBreak(*plan); !rule.empty()) {
    result.nearMiss = "the stored plan " + FormatPlan(*plan) + " breaks a person's timing: " + rule;
  } else {
    AttemptResult onTime;
    std::vector<double> failed;
    // Prove adds to the attempt count begun by the untouched run. If it fails with `failed` empty,
    // the message blames the on-time run.
    if (Prove(session, level, *plan, result.attempts, &onTime, &failed)) {
      result.proven = true;
      result.winning = *plan;
      result.winningResult = onTime;
    } else {
      result.nearMiss = "the stored plan " + FormatPlan(*plan) +
                        (failed.empty() ? " fails on time" : " fails with a tap early or late");
    }
  }
  // A proven plan isn't enough: one restless bottle still fails the level. The random share is
  // measured either way, even without a readable plan.
  result.passed = result.proven && result.restless.empty();
  result.randomPassShare = RandomPassShare(session, level, options);
  return result;
}

std::string SingleTapPass(LevelSession& session, int level) {
  const bool movers = HasMovers(WatchUntouched(session, level));
  // Plans are tried in order, on time only, and the first pass ends the search.
  for (const Plan& plan : SingleTapPlans(session.BottleCount(), movers))
    if (session.Attempt(level, plan, AttemptOptions{}).passed) return FormatPlan(plan);
  return {};
}

}  // namespace levelcheck
