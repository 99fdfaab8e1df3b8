/*
 * Checks the include lines of a source tree against a table of which folder may use which.
 * ReadLayerTable parses the table and collects its errors instead of stopping at the first.
 * CheckGameIncludes then asks Reachable once per folder for the allowed set and tests every line
 * of every file below that folder against it. It does not look at the table's errors, so a caller
 * has to check those too.
 */
#include "support/GameLayers.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace capshot::test {

namespace fs = std::filesystem;

LayerTable ReadLayerTable(const fs::path& file) {
  LayerTable table;
  std::ifstream in(file);
  if (!in) {
    table.errors.push_back("cannot read " + file.string());
    return table;
  }
  static const std::regex kLine(R"(^([a-z0-9_]+):(.*)$)");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::smatch m;
    if (!std::regex_match(line, m, kLine)) {
      table.errors.push_back(file.string() + ":" + std::to_string(number) + ": not \"folder: lower ...\"");
      continue;
    }
    const std::string folder = m[1];
    if (table.below.count(folder)) {
      table.errors.push_back(file.string() + ":" + std::to_string(number) + ": " + folder + " listed twice");
      continue;
    }
    // The entry is made even when no names follow, so a folder with nothing below it still counts
    // as listed.
    std::vector<std::string>& lower = table.below[folder];
    std::istringstream names(m[2].str());
    for (std::string name; names >> name;) {
      // Only folders listed above: an arrow up, or to itself, would allow a cycle.
      if (std::find(table.folders.begin(), table.folders.end(), name) == table.folders.end()) {
        table.errors.push_back(file.string() + ":" + std::to_string(number) + ": " + folder + " names " +
                               name + ", which is not listed above it");
        continue;
      }
      lower.push_back(name);
    }
    // Added only after its names are read, which is why a folder naming itself fails the check
    // above.
    table.folders.push_back(folder);
  }
  return table;
}

// With "core:", "objects: core" and "play: objects", play yields play, objects and core. A folder
// missing from the table yields just itself.
std::set<std::string> Reachable(const LayerTable& table, const std::string& folder) {
  std::set<std::string> seen;
  std::vector<std::string> open{folder};
  while (!open.empty()) {
    const std::string next = open.back();
    open.pop_back();
    // A folder reached by two routes is expanded once, which also ends the loop should a hand-made
    // table hold a cycle.
    if (!seen.insert(next).second) continue;
    const auto it = table.below.find(next);
    if (it != table.below.end()) open.insert(open.end(), it->second.begin(), it->second.end());
  }
  return seen;
}

std::vector<std::string> CheckGameIncludes(const fs::path& gameRoot, const LayerTable& table) {
  std::vector<std::string> problems;
  static const std::regex kGameInclude(R"(^\s*#\s*include\s*["<]game/([A-Za-z0-9_]+)/)");
  static const std::regex kClimbing(R"(^\s*#\s*include\s*["<][^">]*\.\./)");
  std::vector<fs::path> folders;
  // Files lying directly in the root are passed over; only its folders have layers.
  for (const fs::directory_entry& entry : fs::directory_iterator(gameRoot)) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  // Directory order is unspecified, so folders and files are sorted to keep the report the same
  // between runs.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& dir : folders) {
    const std::string folder = dir.filename().string();
    if (!table.below.count(folder)) {
      problems.push_back(dir.string() + ": the folder " + folder + " is not in the layer table");
      continue;
    }
    const std::set<std::string> allowed = Reachable(table, folder);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file);
      std::string line;
      int number = 0;
      while (std::getline(in, line)) {
        ++number;
        const std::string where = file.string() + ":" + std::to_string(number) + ": ";
        std::smatch m;
        if (std::regex_search(line, m, kGameInclude) && !allowed.count(m[1].str())) {
          problems.push_back(where + folder + " includes " + line.substr(line.find("game/")));
        } else if (std::regex_search(line, kClimbing)) {
          problems.push_back(where + "an include climbs out of its folder: " + line);
        }
      }
    }
  }
  return problems;
}

}  // namespace capshot::test
