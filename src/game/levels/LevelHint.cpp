/*
 * Reads a level's hint text and writes its flight lines. The first line that is neither blank nor
 * a note must be the plan, because its tap count sizes the flight slots that ParseFlight then
 * fills. One bad line ends the parse without a hint.
 */
#include "game/levels/LevelHint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace capshot {

namespace {

// A tap index a plan can hold; anything past this is a damaged file, not a level.
constexpr size_t kMaxTaps = 64;

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

bool ParsePoint(const std::string& item, engine::Vec2& point) {
  float x = 0, y = 0;
  char rest = 0;
  // The closing %c must find nothing: "1,2" converts two values and passes, while "1,2x" converts
  // three and fails.
  if (std::sscanf(item.c_str(), "%f,%f%c", &x, &y, &rest) != 2) return false;
  // %f also accepts "inf" and "nan", which are no place in the world.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  point = {x, y};
  return true;
}

bool ParseFlight(const std::string& line, LevelHint& hint, std::string* error) {
  std::istringstream in(line);
  std::string word;
  long tap = -1;
  in >> word >> tap;
  // Taps count from 0, so a plan of two taps takes only 0 and 1. This bound also keeps the index
  // into flights valid, as both lists have the same size.
  if (!in || tap < 0 || static_cast<size_t>(tap) >= hint.plan.size())
    return Fail(error, "\"" + line.substr(0, 40) + "\" names no tap of the plan");
  std::vector<engine::Vec2> path;
  for (std::string item; in >> item;) {
    engine::Vec2 p;
    if (!ParsePoint(item, p)) return Fail(error, "\"" + item + "\" is not a point x,y");
    path.push_back(p);
  }
  // Stored only after every point has parsed. A second line for the same tap replaces the first.
  hint.flights[static_cast<size_t>(tap)] = std::move(path);
  return true;
}

}  // namespace

std::string HintFileName(int level) { return "level" + std::to_string(level) + ".plan"; }

std::optional<LevelHint> ParseLevelHint(std::string_view text, std::string* error) {
  LevelHint hint;
  bool havePlan = false;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    // getline leaves the '\r' of a CRLF ending, which would make a blank line look like content.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    if (!havePlan) {
      std::string why;
      auto plan = ParsePlan(line, &why);
      if (!plan || plan->empty()) {
        Fail(error, plan ? "the plan has no taps" : why);
        return std::nullopt;
      }
      if (plan->size() > kMaxTaps) {
        Fail(error, "the plan has " + std::to_string(plan->size()) + " taps");
        return std::nullopt;
      }
      hint.plan = std::move(*plan);
      hint.flights.resize(hint.plan.size());
      havePlan = true;
      continue;
    }
    if (line.rfind("flight ", 0) != 0) {
      Fail(error, "\"" + line.substr(0, 40) + "\" is neither a note nor a flight");
      return std::nullopt;
    }
    if (!ParseFlight(line, hint, error)) return std::nullopt;
  }
  if (!havePlan) {
    Fail(error, "the file holds no plan");
    return std::nullopt;
  }
  return hint;
}

std::string FormatFlightLine(size_t tap, const std::vector<engine::Vec2>& path, size_t maxPoints) {
  // Frames without a physics step repeat a point; they carry nothing.
  std::vector<engine::Vec2> points;
  for (engine::Vec2 p : path)
    if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
  std::ostringstream out;
  out << "flight " << tap;
  const size_t n = points.size();
  // At least two points are kept when there are that many, so both ends survive even a maxPoints
  // of 0.
  const size_t keep = std::min(n, std::max<size_t>(2, maxPoints));
  char buffer[64];
  for (size_t k = 0; k < keep; ++k) {
    // Spreads the kept indices evenly from first to last: 8 points thinned to 4 give 0, 2, 4 and
    // 7. A single point is handled apart because keep - 1 would divide by zero.
    const size_t i = keep == 1 ? 0 : k * (n - 1) / (keep - 1);
    std::snprintf(buffer, sizeof buffer, " %.2f,%.2f", points[i].x, points[i].y);
    out << buffer;
  }
  return out.str();
}

}  // namespace capshot
