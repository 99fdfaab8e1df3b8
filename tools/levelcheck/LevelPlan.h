#pragma once

// The plan syntax is the game's own (its hints read the stored plans); the checker uses it by these names.
#include "game/levels/TapPlan.h"

namespace levelcheck {

using capshot::Anchor;
using capshot::DefaultAnchor;
using capshot::FormatPlan;
using capshot::kReaction;
using capshot::kTimingSlack;
using capshot::ParsePlan;
using capshot::PersonRuleBreak;
using capshot::Plan;
using capshot::PlanTap;
using capshot::ShiftSets;

}  // namespace levelcheck
