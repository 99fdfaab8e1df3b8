#pragma once

#include <string>

#include "levelcheck/LevelSearch.h"

namespace levelcheck {

// Proves a level by the plan stored beside it (level{N}.plan) instead of searching: the level left
// untouched keeps still, the plan keeps a person's timing, and it passes on time, early and late.
// A missing or malformed plan, or one that no longer passes, leaves the result not passed with the
// reason in `nearMiss`. Measures rarity as the search does.
SearchResult CheckStoredPlan(LevelSession& session, const std::string& assets, int level,
                             const SearchOptions& options);

// The first single tap of one bottle (SingleTapPlans) that passes the level on time, or empty.
std::string SingleTapPass(LevelSession& session, int level);

}  // namespace levelcheck
