/*
 * Stores a level's plan as text and reads it back. Writing fills a sibling .tmp file and renames
 * it over the target once the stream has flushed cleanly; reading passes the whole text to
 * ParseLevelHint and keeps just the plan. Both signal failure by their return value, and `error`
 * may be null.
 */
#include "levelcheck/PlanFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/levels/LevelHint.h"

namespace levelcheck {

namespace fs = std::filesystem;

std::string PlanFilePath(const std::string& assets, int level) {
  return (fs::path(assets) / ("level" + std::to_string(level) + ".plan")).string();
}

bool WritePlanFile(const std::string& path, const Plan& plan, const std::string& note, std::string* error,
                   const std::vector<std::vector<engine::Vec2>>& flights) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (note.empty())
      out << "# proven by levelcheck\n";
    else
      out << "# " << note << "\n";
    out << FormatPlan(plan) << "\n";
    // Flights past the last tap are dropped. An empty flight is skipped without renumbering, so
    // each later line keeps its own tap index.
    for (size_t tap = 0; tap < flights.size() && tap < plan.size(); ++tap)
      if (!flights[tap].empty()) out << capshot::FormatFlightLine(tap, flights[tap]) << "\n";
    out.flush();
    if (!out) {
      if (error) *error = "cannot write " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
  // The block above has already closed the stream. With an error_code, a failed rename returns
  // false instead of throwing.
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path + " (" + ec.message() + ")";
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<Plan> ReadPlanFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "no plan at " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  auto hint = capshot::ParseLevelHint(text.str(), &why);
  if (!hint) {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  }
  return hint->plan;
}

}  // namespace levelcheck
