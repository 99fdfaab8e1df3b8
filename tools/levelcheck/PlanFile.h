#pragma once

#include <optional>
#include <string>

#include "levelcheck/LevelPlan.h"

namespace levelcheck {

// A shipped level's proven plan lives beside it as level{N}.plan: one line in the plan syntax
// ("1@0.6,0@0.6l"), lines starting with '#' are notes. The level file itself stays as the game reads it.
std::string PlanFilePath(const std::string& assets, int level);

// Writes the plan (with a note of what proved it) through a temporary file, so a stopped run never
// leaves half a plan. False with `error` set when it cannot be written.
bool WritePlanFile(const std::string& path, const Plan& plan, const std::string& note, std::string* error);

// The plan stored at `path`; nullopt with `error` set when it is missing, empty or malformed.
std::optional<Plan> ReadPlanFile(const std::string& path, std::string* error);

}  // namespace levelcheck
