#pragma once

#include <string>

#include "levelcheck/LevelSession.h"

namespace levelcheck {

struct SearchOptions {
  int budget = 160;        // attempts before giving up
  int randomSamples = 24;  // random schedules played to measure how rare a pass is
  unsigned seed = 7;
};

struct SearchResult {
  int level = 0;
  bool passed = false;
  int attempts = 0;
  Schedule winning;
  AttemptResult winningResult;
  double randomPassShare = 0;  // share of random schedules that pass
};

// Tries tap orders and tap times, shortest plans first, until an attempt passes.
SearchResult Search(LevelSession& session, int level, const SearchOptions& options);

// The winning plan as a --script file for a fresh run that starts on this level: taps at the bottles'
// world positions, timed from the moment the level goes live (`liveAt` seconds into the run).
std::string ToScript(const SearchResult& result, double liveAt);

}  // namespace levelcheck
