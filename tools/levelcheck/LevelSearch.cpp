#include "levelcheck/LevelSearch.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>

namespace levelcheck {

namespace {

const double kGaps[] = {0.05, 0.5, 1.0, 1.8};

// Plans from short to long: each bottle alone, then ordered pairs, then every full order, each with
// a few gaps between the taps.
std::vector<Schedule> Plans(int bottles) {
  std::vector<Schedule> plans;
  // One tap, at a few moments (moving objects make the moment matter).
  for (double at : {0.2, 0.7, 1.2, 1.7, 2.2, 2.7})
    for (int b = 0; b < bottles; ++b) plans.push_back({{b, at}});
  for (double gap : kGaps)
    for (int a = 0; a < bottles; ++a)
      for (int b = 0; b < bottles; ++b)
        if (a != b) plans.push_back({{a, 0.2}, {b, 0.2 + gap}});
  if (bottles > 2) {
    std::vector<int> order(static_cast<size_t>(bottles));
    std::iota(order.begin(), order.end(), 0);
    int permutations = 0;
    do {
      for (double gap : kGaps) {
        Schedule s;
        for (size_t i = 0; i < order.size(); ++i) s.push_back({order[i], 0.2 + gap * static_cast<double>(i)});
        plans.push_back(s);
      }
    } while (std::next_permutation(order.begin(), order.end()) && ++permutations < 120);
  }
  return plans;
}

Schedule RandomPlan(int bottles, std::mt19937& rng) {
  std::vector<int> order(static_cast<size_t>(bottles));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::uniform_real_distribution<double> gap(0.0, 1.5);
  std::bernoulli_distribution tapIt(0.85);
  Schedule s;
  double t = gap(rng);
  for (int b : order)
    if (tapIt(rng)) {
      s.push_back({b, t});
      t += gap(rng);
    }
  return s;
}

}  // namespace

SearchResult Search(LevelSession& session, int level, const SearchOptions& options) {
  SearchResult result;
  result.level = level;
  // A first look tells how many bottles there are.
  session.Attempt(level, {}, false, 0.1);
  const int bottles = session.BottleCount();
  for (const Schedule& plan : Plans(bottles)) {
    if (result.attempts >= options.budget) break;
    ++result.attempts;
    AttemptResult attempt = session.Attempt(level, plan);
    if (attempt.passed) {
      result.passed = true;
      result.winning = plan;
      result.winningResult = attempt;
      break;
    }
  }
  std::mt19937 rng(options.seed + static_cast<unsigned>(level));
  int passes = 0;
  for (int i = 0; i < options.randomSamples; ++i) passes += session.Attempt(level, RandomPlan(bottles, rng)).passed;
  result.randomPassShare = options.randomSamples > 0 ? static_cast<double>(passes) / options.randomSamples : 0;
  return result;
}

std::string ToScript(const SearchResult& result, double liveAt) {
  std::ostringstream out;
  out << "# Level " << result.level << ": a winning plan found by levelcheck (" << result.attempts
      << " attempts). Play it on a run that starts on this level.\n";
  const auto& points = result.winningResult.tapPoints;
  for (size_t i = 0; i < result.winning.size() && i < points.size(); ++i)
    out << (liveAt + result.winning[i].at) << " tapw " << points[i].x << " " << points[i].y << "\n";
  return out.str();
}

}  // namespace levelcheck
