#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "levelcheck/LevelPlan.h"

namespace levelcheck {

// A shipped level's proven plan lives beside it as level{N}.plan (game/levels/LevelHint.h has the form:
// notes, the plan, its taps' flights). The level file itself stays as the game reads it.
std::string PlanFilePath(const std::string& assets, int level);

// Writes the plan (with a note of what proved it) through a temporary file, so a stopped run never
// leaves half a plan. False with `error` set when it cannot be written.
// `flights` (world units, one per tap) are stored as the plan's "flight K" lines for the hints.
bool WritePlanFile(const std::string& path, const Plan& plan, const std::string& note, std::string* error,
                   const std::vector<std::vector<engine::Vec2>>& flights = {});

// The plan stored at `path`; nullopt with `error` set when it is missing, empty or malformed (a malformed
// flight line too: the game would refuse the hint).
std::optional<Plan> ReadPlanFile(const std::string& path, std::string* error);

}  // namespace levelcheck
