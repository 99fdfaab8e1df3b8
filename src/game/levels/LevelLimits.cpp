/*
 * Finds objects in a level whose numbers cannot be used and removes them from their lists. Check
 * walks an object's members through Fields with a Checker, which descends into nested records and
 * words the first problem it meets. LeaveOut runs that check over one list, logging and erasing
 * each object with a problem, and LeaveOutUnusable does so for every list of the level.
 */
#include "game/levels/LevelLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "game/core/Logger.h"

namespace capshot {

namespace {

constexpr const char* kLevelLimitsTag = "[Level]";

struct Range {
  float low, high;
};

// The range of a number by its member name; x, y and z take the kind of the member holding them.
std::optional<Range> RangeOf(std::string_view name) {
  using L = LevelLimits;
  if (name == "x" || name == "y" || name == "position" || name == "postition")
    return Range{-L::kMaxPosition, L::kMaxPosition};
  if (name == "scaleX" || name == "scaleY" || name == "sx" || name == "sy" || name == "scale")
    return Range{-L::kMaxSize, L::kMaxSize};
  if (name == "speed") return Range{-L::kMaxOffset, L::kMaxOffset};
  if (name == "rotationX" || name == "rotationY" || name == "rotationZ" || name == "angle" ||
      name == "rotate" || name == "maxRotate")
    return Range{-L::kMaxAngle, L::kMaxAngle};
  // Durations have a lower bound of 0, unlike the other ranges, which are symmetric about it.
  if (name == "timeMoving" || name == "speedRotate") return Range{0, L::kMaxDuration};
  if (name == "force") return Range{-L::kMaxForce, L::kMaxForce};
  return std::nullopt;  // colours: any finite value
}

struct Checker {
  std::string problem;
  std::vector<std::string_view> path;  // member names from the object down

  template <class M>
  void operator()(std::string_view name, M& member) {
    // Only the first problem is kept; later members are skipped so that they cannot overwrite it.
    if (!problem.empty()) return;
    if constexpr (std::is_same_v<M, float>) {
      CheckNumber(name, member);
    } else if constexpr (std::is_same_v<M, int>) {
      // The three flags are 1, 2 and 4, so their combinations are exactly 0 to 7. Other integers,
      // such as type, are not checked.
      if (name == "freezeConstraints" && (member < 0 || member > 7))
        problem = fmt::format("{} = {} is not a set of the three freeze flags", Name(name), member);
    } else if constexpr (requires { member.Fields(*this); }) {
      // The path must be pushed before descending and popped after, or later members would be
      // named and ranged as if they were inside this one.
      path.push_back(name);
      member.Fields(*this);
      path.pop_back();
    }
  }

  // Joins the path with dots, so a gate's door can report "doorTransform.scale.x".
  std::string Name(std::string_view leaf) const {
    std::string out;
    for (std::string_view part : path) out += std::string(part) + ".";
    return out + std::string(leaf);
  }

  void CheckNumber(std::string_view name, float value) {
    // This has to come before the range test: NaN compares false with both bounds and would pass
    // it.
    if (!std::isfinite(value)) {
      problem = fmt::format("{} is not a finite number", Name(name));
      return;
    }
    std::string_view kind = name;
    // A vector's components take their meaning from the member holding them: x within speed is
    // checked as an offset, x within angle as an angle. With an empty path, x is the object's own
    // position.
    if ((name == "x" || name == "y" || name == "z") && !path.empty()) kind = path.back();
    const std::optional<Range> range = RangeOf(kind);
    // Both bounds are themselves allowed, and a number without a range only has to be finite.
    if (range && (value < range->low || value > range->high))
      problem = fmt::format("{} = {} is outside {}..{}", Name(name), value, range->low, range->high);
  }
};

template <class T>
std::string Check(const T& object) {
  // Fields is not const and hands out mutable references, so the walk runs on a copy.
  T copy = object;
  Checker checker;
  copy.Fields(checker);
  return checker.problem;
}

template <class T>
int LeaveOut(std::vector<T>& list, std::string_view listName, std::string_view levelName) {
  int index = 0, removed = 0;
  // The counters are captured by reference, so they stay correct even if the algorithm copies the
  // predicate. Objects that remain keep their order.
  std::erase_if(list, [&](const T& object) {
    const std::string problem = LevelLimits::Problem(object);
    // Counts kept and removed objects alike, so the log gives the position before any removal:
    // dropping the second and fourth reports [1] and [3].
    const int at = index++;
    if (problem.empty()) return false;
    Logger::Error(fmt::format("{}: {}[{}] left out: {}", levelName, listName, at, problem), kLevelLimitsTag);
    ++removed;
    return true;
  });
  return removed;
}

}  // namespace

std::string LevelLimits::Problem(const Star& object) { return Check(object); }
std::string LevelLimits::Problem(const Platform& object) { return Check(object); }
std::string LevelLimits::Problem(const TeleportObjectData& object) { return Check(object); }
std::string LevelLimits::Problem(const WindData& object) { return Check(object); }
std::string LevelLimits::Problem(const GateData& object) { return Check(object); }
std::string LevelLimits::Problem(const BouncyWallData& object) { return Check(object); }
std::string LevelLimits::Problem(const Bottle& object) { return Check(object); }

// Returns the total removed over all lists. They are named one by one here, so a list added to
// Level needs its own call. The order in which the operands of + run is unspecified, so log lines
// of different lists may come in any order.
int LevelLimits::LeaveOutUnusable(Level& level, std::string_view levelName) {
  return LeaveOut(level.star, "star", levelName) + LeaveOut(level.platform, "platform", levelName) +
         LeaveOut(level.teleport, "teleport", levelName) + LeaveOut(level.winds, "winds", levelName) +
         LeaveOut(level.gates, "gates", levelName) + LeaveOut(level.bouncies, "bouncies", levelName) +
         LeaveOut(level.wine, "wine", levelName) + LeaveOut(level.soda, "soda", levelName) +
         LeaveOut(level.coke, "coke", levelName) + LeaveOut(level.milk, "milk", levelName) +
         LeaveOut(level.energy, "energy", levelName) + LeaveOut(level.spray, "spray", levelName);
}

}  // namespace capshot
