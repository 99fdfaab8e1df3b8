#include "levelcheck/PlanFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace levelcheck {

namespace fs = std::filesystem;

std::string PlanFilePath(const std::string& assets, int level) {
  return (fs::path(assets) / ("level" + std::to_string(level) + ".plan")).string();
}

bool WritePlanFile(const std::string& path, const Plan& plan, const std::string& note, std::string* error) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (note.empty())
      out << "# proven by levelcheck\n";
    else
      out << "# " << note << "\n";
    out << FormatPlan(plan) << "\n";
    out.flush();
    if (!out) {
      if (error) *error = "cannot write " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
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
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    std::string why;
    auto plan = ParsePlan(line, &why);
    if (!plan || plan->empty()) {
      if (error) *error = path + ": " + (plan ? "the plan has no taps" : why);
      return std::nullopt;
    }
    return plan;
  }
  if (error) *error = path + " holds no plan";
  return std::nullopt;
}

}  // namespace levelcheck
