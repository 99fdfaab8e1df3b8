/*
 * Reads and writes tap plans as text, checks that a person could follow them, and lists the timing
 * shifts to try them with. ParsePlan and FormatPlan share DefaultAnchor, so an anchor left out
 * when writing comes back the same when reading. Parsing accepts any finite delay from zero up;
 * the reaction time is checked only by PersonRuleBreak.
 */
#include "game/levels/TapPlan.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace capshot {

namespace {

char Suffix(Anchor anchor) {
  switch (anchor) {
    case Anchor::Visible:
      return 'v';
    case Anchor::Tap:
      return 't';
    case Anchor::Landing:
      return 'l';
    case Anchor::MoverEnd:
      return 'p';
  }
  return 't';
}

std::optional<Anchor> FromSuffix(char c) {
  switch (c) {
    case 'v':
      return Anchor::Visible;
    case 't':
      return Anchor::Tap;
    case 'l':
      return Anchor::Landing;
    case 'p':
      return Anchor::MoverEnd;
    default:
      return std::nullopt;
  }
}

// Returns false in every case, so a parse step can set the message and fail in one statement.
bool FailPlan(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

bool ParseTap(const std::string& item, size_t index, PlanTap& tap, std::string* error) {
  const auto at = item.find('@');
  if (at == std::string::npos || at == 0) return FailPlan(error, "\"" + item + "\" is not bottle@delay");
  char* end = nullptr;
  const long bottle = std::strtol(item.c_str(), &end, 10);
  // The number must end exactly at the '@': "12x@1" stops at the x and is refused.
  if (end != item.c_str() + at || bottle < 0)
    return FailPlan(error, "\"" + item + "\" does not start with a bottle number");
  std::string rest = item.substr(at + 1);
  tap.anchor = DefaultAnchor(index);
  // The suffix is cut off before the number is read: "0.8l" sets Landing and leaves "0.8". A final
  // '.' belongs to the number, so "1." is a delay of 1.
  if (!rest.empty() && !std::isdigit(static_cast<unsigned char>(rest.back())) && rest.back() != '.') {
    auto anchor = FromSuffix(rest.back());
    if (!anchor) return FailPlan(error, "\"" + item + "\" names no known anchor (v, t, l, p)");
    tap.anchor = *anchor;
    rest.pop_back();
  }
  const double delay = std::strtod(rest.c_str(), &end);
  // The finite check catches delays too large for a double, such as "1e999", which strtod turns
  // into infinity.
  if (rest.empty() || end != rest.c_str() + rest.size() || !std::isfinite(delay) || delay < 0)
    return FailPlan(error, "\"" + item + "\" has no delay of zero or more seconds");
  tap.bottle = static_cast<int>(bottle);
  tap.delay = delay;
  return true;
}

}  // namespace

Anchor DefaultAnchor(size_t tapIndex) { return tapIndex == 0 ? Anchor::Visible : Anchor::Tap; }

std::optional<Plan> ParsePlan(const std::string& text, std::string* error) {
  Plan plan;
  std::stringstream items(text);
  // Empty text gives an empty plan, not a failure. A comma at the end adds no item, but "0@1,,1@1"
  // has an empty one in the middle and is refused.
  for (std::string item; std::getline(items, item, ',');) {
    PlanTap tap;
    if (!ParseTap(item, plan.size(), tap, error)) return std::nullopt;
    plan.push_back(tap);
  }
  return plan;
}

std::string FormatPlan(const Plan& plan) {
  std::ostringstream out;
  for (size_t i = 0; i < plan.size(); ++i) {
    // Delays are written with the stream's usual six significant digits, so 1.234567 comes out as
    // 1.23457.
    out << (i ? "," : "") << plan[i].bottle << "@" << plan[i].delay;
    if (plan[i].anchor != DefaultAnchor(i)) out << Suffix(plan[i].anchor);
  }
  return out.str();
}

std::string PersonRuleBreak(const Plan& plan) {
  for (size_t i = 0; i < plan.size(); ++i) {
    const PlanTap& tap = plan[i];
    const std::string which = "tap " + std::to_string(i + 1);
    // The small tolerance lets through a delay that rounding has left a hair under 0.6.
    if (tap.delay + 1e-9 < kReaction) {
      std::ostringstream out;
      out << which << " comes " << tap.delay << " s after what it waits for (a person needs " << kReaction
          << " s)";
      return out.str();
    }
    if (i == 0 && (tap.anchor == Anchor::Tap || tap.anchor == Anchor::Landing))
      return which + " waits for an earlier tap that does not exist";
    if (i > 0 && tap.anchor == Anchor::Visible)
      return which + " counts from the level appearing although taps came in between";
  }
  return {};
}

std::vector<std::vector<double>> ShiftSets(size_t taps, double slack, size_t combineUpTo) {
  std::vector<std::vector<double>> sets;
  sets.emplace_back(taps, 0.0);
  if (taps == 0) return sets;
  if (taps <= combineUpTo) {
    size_t count = 1;
    for (size_t i = 0; i < taps; ++i) count *= 3;
    for (size_t code = 0; code < count; ++code) {
      std::vector<double> shifts(taps);
      bool any = false;
      for (size_t i = 0, c = code; i < taps; ++i, c /= 3) {
        // Each base-three digit of `code` is one tap's shift: 0 early, 1 none, 2 late. For two
        // taps and a slack of 0.3, code 5 has digits 2 and 1 and gives {0.3, 0}.
        shifts[i] = (static_cast<double>(c % 3) - 1.0) * slack;
        any = any || c % 3 != 1;
      }
      // The code whose digits are all 1 is the unshifted plan, already first in the list; three
      // taps so give 27 sets, not 28.
      if (any) sets.push_back(shifts);
    }
    return sets;
  }
  // Past the limit the list grows by two per tap instead of threefold: four taps give 11 sets,
  // where every combination would be 81.
  sets.emplace_back(taps, -slack);
  sets.emplace_back(taps, slack);
  for (size_t i = 0; i < taps; ++i)
    for (double s : {-slack, slack}) {
      std::vector<double> shifts(taps, 0.0);
      shifts[i] = s;
      sets.push_back(shifts);
    }
  return sets;
}

}  // namespace capshot
