#pragma once

#include <optional>
#include <string>
#include <vector>

namespace capshot {

// What a planned tap waits for: something the player has just seen happen.
//   Visible   the level appearing (the loading indicator hides and the camera is on the play area)
//   Tap       the previous tap's result showing (its lid off, or the glass cracking)
//   Landing   the previous tap's lid landing: it touches something solid other than its own bottle,
//             comes to rest, or leaves the view
//   MoverEnd  a moving platform or pickup reaching an end of its path (the first after the previous
//             tap's result, or after the level appears for a first tap)
enum class Anchor { Visible, Tap, Landing, MoverEnd };

// One tap of a plan: which bottle (its place in the level manager's build order), and how long after
// its anchor event.
struct PlanTap {
  int bottle = 0;
  double delay = 0.6;
  Anchor anchor = Anchor::Tap;
};
using Plan = std::vector<PlanTap>;

// A person sees an event, decides and taps: no tap comes sooner than this after its anchor.
inline constexpr double kReaction = 0.6;
// ...and lands this much early or late: a proof passes with every tap shifted by -, 0 and +.
inline constexpr double kTimingSlack = 0.3;

// The anchor a tap has when the text names none: the level appearing for the first tap, the previous
// tap's result for later ones.
Anchor DefaultAnchor(size_t tapIndex);

// "0@0.6,1@0.8l,2@1.2p": bottle @ delay, the anchor as a suffix (v visible, t tap, l landing,
// p mover end; none: the default anchor). Nullopt (with `error` set) for malformed text.
std::optional<Plan> ParsePlan(const std::string& text, std::string* error = nullptr);
std::string FormatPlan(const Plan& plan);

// Empty when a person could follow the plan: every delay at least kReaction, a first tap anchored on
// the level appearing or a mover, later taps on something the earlier taps caused or a mover.
// Otherwise says what breaks the rule.
std::string PersonRuleBreak(const Plan& plan);

// The timing shifts a proof must survive: every combination of -slack, 0, +slack over the taps when
// there are at most `combineUpTo` taps (a person's errors on different taps are independent), else
// all taps early, all late, and each tap alone early and late. The unshifted plan comes first.
std::vector<std::vector<double>> ShiftSets(size_t taps, double slack = kTimingSlack, size_t combineUpTo = 3);

}  // namespace capshot
