/*
 * Searches for a tap plan that still passes when its taps come early or late, and measures how
 * often random play passes. Search first plays the level untouched; that one run gives the
 * restless bottles, whether mover timings are worth trying, and the bottle count. Orders and
 * Timings then generate plans that Prove replays through the shared session, until one holds, the
 * budget is spent or a stop is asked for. RandomPassShare runs last, and ToScript and Describe
 * turn the finished result into text.
 */
#include "levelcheck/LevelSearch.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <sstream>

#include "engine/app/StopSignal.h"

namespace levelcheck {

namespace {

// Timings a person's plan is made of: the first tap after the level shows (or after a mover's end),
// later taps after the previous tap's result or its lid's landing.
std::vector<PlanTap> FirstTimings(bool movers) {
  std::vector<PlanTap> t = {{0, 0.6, Anchor::Visible}, {0, 1.2, Anchor::Visible}, {0, 2.0, Anchor::Visible}};
  // A mover's end never comes on a level without movers, so a tap waiting for one would never be
  // made; these timings would only use up budget.
  if (movers)
    for (double d : {0.6, 0.9, 1.2, 1.5, 1.8, 2.1}) t.push_back({0, d, Anchor::MoverEnd});
  return t;
}

std::vector<PlanTap> LaterTimings(bool movers) {
  // Bottle 0 is a placeholder that Timings overwrites. When a tap frees no lid, the session sets
  // its landing to the result time, so Tap and Landing timings then coincide.
  std::vector<PlanTap> t = {{0, 0.6, Anchor::Tap},
                            {0, 0.6, Anchor::Landing},
                            {0, 1.2, Anchor::Tap},
                            {0, 1.2, Anchor::Landing},
                            {0, 2.0, Anchor::Tap}};
  if (movers)
    for (double d : {0.6, 1.2}) t.push_back({0, d, Anchor::MoverEnd});
  return t;
}

// Bottle orders from short to long: each bottle alone, then ordered pairs, and so on.
std::vector<std::vector<int>> Orders(int bottles) {
  std::vector<std::vector<int>> orders;
  for (int length = 1; length <= bottles; ++length) {
    // A mask of the bottles in use. It starts with its ones in front, the highest arrangement, so
    // that prev_permutation reaches every subset: for 2 of 3 bottles 110, 101, 011, giving {0,1},
    // {0,2}, {1,2}.
    std::vector<int> pick(static_cast<size_t>(bottles), 0);
    std::fill(pick.begin(), pick.begin() + length, 1);
    std::vector<std::vector<int>> ofLength;
    do {
      std::vector<int> chosen;
      for (int b = 0; b < bottles; ++b)
        if (pick[static_cast<size_t>(b)]) chosen.push_back(b);
      // Keeps at most 120 orders of each subset. That is all of them up to five bottles (5! =
      // 120); with six, only the orders that start with the lowest bottle remain.
      int permutations = 0;
      do ofLength.push_back(chosen);
      while (std::next_permutation(chosen.begin(), chosen.end()) && ++permutations < 120);
    } while (std::prev_permutation(pick.begin(), pick.end()));
    orders.insert(orders.end(), ofLength.begin(), ofLength.end());
  }
  return orders;
}

// Every timing of one order, simplest first: the code counts up with the first tap's choice fastest.
std::vector<Plan> Timings(const std::vector<int>& order, bool movers) {
  const std::vector<PlanTap> first = FirstTimings(movers), later = LaterTimings(movers);
  // Without movers two bottles give 3 * 5 = 15 plans, with movers 9 * 7 = 63. Each further bottle
  // multiplies this by 5 or 7, and the whole list is built before the first plan is played.
  size_t count = first.size();
  for (size_t i = 1; i < order.size(); ++i) count *= later.size();
  std::vector<Plan> plans;
  for (size_t code = 0; code < count; ++code) {
    Plan plan;
    size_t c = code;
    for (size_t i = 0; i < order.size(); ++i) {
      const std::vector<PlanTap>& choices = i == 0 ? first : later;
      // Reads code as digits, one per tap. Without movers, code 4 gives 4 % 3 = 1 (1.2 s after
      // visible), then 4 / 3 = 1 (0.6 s after the landing).
      PlanTap tap = choices[c % choices.size()];
      c /= choices.size();
      tap.bottle = order[i];
      plan.push_back(tap);
    }
    plans.push_back(plan);
  }
  return plans;
}

Plan RandomPlan(int bottles, std::mt19937& rng) {
  std::vector<int> order(static_cast<size_t>(bottles));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::uniform_real_distribution<double> wait(0.0, 1.5);
  std::bernoulli_distribution tapIt(0.85);
  Plan plan;
  // The anchor follows from the tap's place in the plan, so skipped bottles do not count. If all
  // are skipped the plan is empty and is still played.
  for (int b : order)
    if (tapIt(rng)) plan.push_back({b, kReaction + wait(rng), DefaultAnchor(plan.size())});
  return plan;
}

// Names only the shifted taps, counted from 1: a negative second shift and a positive third give
// "tap 2 early, tap 3 late".
std::string Shifts(const std::vector<double>& shifts) {
  std::ostringstream out;
  for (size_t i = 0; i < shifts.size(); ++i)
    if (shifts[i] != 0)
      out << (out.tellp() > 0 ? ", " : "") << "tap " << i + 1 << (shifts[i] < 0 ? " early" : " late");
  return out.str();
}

}  // namespace

// The turn limit holds on every level. Where motion is allowed, speed replaces distance: a bottle
// drifting 2 units at 0.5 units/s passes there and fails elsewhere. A value exactly at its limit
// passes.
bool BreaksStillRule(const BottleMotion& motion, bool movingBottlesAllowed) {
  if (motion.turn > kPlacedTurn) return true;
  if (movingBottlesAllowed) return motion.speed > kSlowBottleSpeed;
  return motion.distance > kPlacedDistance;
}

bool Prove(LevelSession& session, int level, const Plan& plan, int& attempts, AttemptResult* onTime,
           std::vector<double>* failedShifts) {
  if (failedShifts) failedShifts->clear();
  const auto sets = ShiftSets(plan.size());
  for (size_t s = 0; s < sets.size(); ++s) {
    AttemptOptions options;
    options.shifts = sets[s];
    ++attempts;
    AttemptResult r = session.Attempt(level, plan, options);
    // The first shift set counts as the on-time run. Its result is handed over even when it fails,
    // while failedShifts then stays empty, which is how Search tells a near miss from a plain
    // failure.
    if (s == 0 && onTime) *onTime = r;
    if (!r.passed) {
      if (failedShifts && s > 0) *failedShifts = sets[s];
      return false;
    }
  }
  return true;
}

SearchResult Search(LevelSession& session, int level, const SearchOptions& options) {
  SearchResult result;
  result.level = level;
  result.movingBottlesAllowed = session.AllowsMovingBottles(level);
  // Untouched: does anything fall or slide by itself?
  AttemptResult still = WatchUntouched(session, level);
  ++result.attempts;
  result.hiddenLead = still.hiddenLead;
  for (const BottleMotion& m : still.motionBeforeFirstTap)
    if (BreaksStillRule(m, result.movingBottlesAllowed)) result.restless.push_back(m);
  // Only a mover end seen during the untouched watch counts; a mover whose first end comes later
  // adds no timings.
  bool movers = false;
  for (const SeenEvent& e : still.events) movers = movers || e.kind == SeenEvent::Kind::MoverEnd;
  // Read after the watch, because loading a level is what sets the session's count.
  const int bottles = session.BottleCount();

  for (const std::vector<int>& order : Orders(bottles)) {
    for (const Plan& plan : Timings(order, movers)) {
      // Checked between plans only: a plan once begun runs through its shift sets, so attempts can
      // end somewhat above the budget.
      if (result.attempts >= options.budget || engine::StopSignal::Requested() ||
          (options.cancelled && options.cancelled()))
        break;
      AttemptResult onTime;
      std::vector<double> failed;
      if (Prove(session, level, plan, result.attempts, &onTime, &failed)) {
        result.proven = true;
        result.winning = plan;
        result.winningResult = onTime;
        break;
      }
      if (!failed.empty() && result.nearMiss.empty())
        result.nearMiss = FormatPlan(plan) + " passes on time but not with " + Shifts(failed);
    }
    // The break above leaves only the timings of one order, so the same conditions are asked again
    // to leave the orders too.
    if (result.proven || result.attempts >= options.budget || engine::StopSignal::Requested() ||
        (options.cancelled && options.cancelled()))
      break;
  }
  result.passed = result.proven && result.restless.empty();

  // Measured whether or not a plan was proven; these runs are not added to attempts.
  result.randomPassShare = RandomPassShare(session, level, options);
  return result;
}

double RandomPassShare(LevelSession& session, int level, const SearchOptions& options) {
  // A fixed seed per level repeats the same plans on each run: seed 7 and level 3 give 10. The
  // level must already have been loaded by this session, since BottleCount tells of the last one
  // loaded.
  std::mt19937 rng(options.seed + static_cast<unsigned>(level));
  const int bottles = session.BottleCount();
  int passes = 0;
  int played = 0;
  for (int i = 0; i < options.randomSamples; ++i) {
    if (options.cancelled && options.cancelled()) break;
    passes += session.Attempt(level, RandomPlan(bottles, rng), AttemptOptions{}).passed;
    ++played;
  }
  // Divides by the runs really played, so a cancelled measurement still gives a true share of
  // those.
  return played > 0 ? static_cast<double>(passes) / played : 0;
}

AttemptResult WatchUntouched(LevelSession& session, int level) {
  AttemptOptions watch;
  watch.maxSeconds = kStillWatchSeconds;
  // An empty plan counts as done from the start, so the attempt would otherwise stop after a short
  // quiet spell and miss a bottle that starts moving later.
  watch.endWhenStill = false;
  return session.Attempt(level, Plan{}, watch);
}

std::vector<Plan> SingleTapPlans(int bottles, bool movers) {
  std::vector<Plan> plans;
  for (int b = 0; b < bottles; ++b)
    for (PlanTap tap : FirstTimings(movers)) {
      tap.bottle = b;
      plans.push_back({tap});
    }
  return plans;
}

std::string ToScript(const SearchResult& result, double visibleAt) {
  std::ostringstream out;
  out << "# Level " << result.level << ": a person's plan found by levelcheck (" << FormatPlan(result.winning)
      << "). Play it on a run that starts on this level.\n";
  const AttemptResult& r = result.winningResult;
  // Uses the times and places recorded in the on-time run, not the plan's delays: with visibleAt
  // 2.5, a tap at 0.6 is written as 3.1. Without a winning plan only the heading is written.
  for (size_t i = 0; i < r.tapTimes.size() && i < r.tapPoints.size(); ++i)
    out << (visibleAt + r.tapTimes[i]) << " tapw " << r.tapPoints[i].x << " " << r.tapPoints[i].y << "\n";
  return out.str();
}

std::string Describe(const SearchResult& r) {
  std::ostringstream out;
  out << "level " << r.level << ": " << (r.passed ? "passed" : "NOT PASSED") << " after " << r.attempts
      << " attempts; random taps pass " << std::lround(r.randomPassShare * 100) << "%";
  if (r.proven) {
    out << "; plan " << FormatPlan(r.winning) << " (taps at";
    for (double t : r.winningResult.tapTimes) out << " " << std::round(t * 100) / 100 << "s";
    out << ")";
  } else {
    out << "; no person's plan passes with every tap " << kTimingSlack << " s early and late";
    if (!r.nearMiss.empty()) out << " (" << r.nearMiss << ")";
  }
  // Listed for proven plans too, as a restless bottle alone is enough for NOT PASSED.
  for (const BottleMotion& m : r.restless)
    out << "; bottle " << m.bottle << " moves before the first tap (" << std::round(m.distance * 100) / 100
        << " units, " << std::round(m.turn) << " degrees, up to " << std::round(m.speed * 10) / 10
        << " units/s)";
  return out.str();
}

}  // namespace levelcheck
