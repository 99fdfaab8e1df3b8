#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace capshot::test {

// The game's folders and their arrows as src/game/layers.txt writes them: "folder: lower lower ...",
// lowest first, a folder naming only folders listed above it (so the arrows cannot form a cycle).
struct LayerTable {
  std::vector<std::string> folders;                       // in the order listed
  std::map<std::string, std::vector<std::string>> below;  // the arrows as written
  std::vector<std::string> errors;                        // lines that break the rules
};

LayerTable ReadLayerTable(const std::filesystem::path& file);

// The folders a folder may include: itself, what it names, and what those name in turn.
std::set<std::string> Reachable(const LayerTable& table, const std::string& folder);

// Every #include of a game folder the including file's folder may not reach, as
// "file:line: objects includes game/play/X.h", plus folders of the game missing from the table and
// includes that climb out of their folder with "..". Empty when the tree keeps to the table.
std::vector<std::string> CheckGameIncludes(const std::filesystem::path& gameRoot, const LayerTable& table);

}  // namespace capshot::test
