// capshot_configgen [--check] <data.json> <data.bin>
//
// Reads the default game configuration from readable JSON and writes it as the record file the game
// reads back ("Android/data.bin"). With --check nothing is written: the exit status says whether the
// existing file matches the JSON (0) or not (1). Unknown or mistyped members are errors, so a typo in
// the JSON cannot silently ship the default value.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/RecordText.h"
#include "engine/store/PrivateFile.h"
#include "game/core/Utils.h"
#include "game/services/GameConfig.h"

namespace {

std::set<std::string> MemberNames(const nlohmann::ordered_json& object) {
  std::set<std::string> names;
  for (auto it = object.begin(); it != object.end(); ++it) names.insert(it.key());
  return names;
}

// Names in the input that the record does not know, with their paths.
void FindUnknown(const nlohmann::json& input, const nlohmann::ordered_json& known, const std::string& path,
                 std::vector<std::string>& unknown) {
  if (!input.is_object() || !known.is_object()) return;
  const std::set<std::string> names = MemberNames(known);
  for (auto it = input.begin(); it != input.end(); ++it) {
    if (!names.count(it.key())) {
      unknown.push_back(path + it.key());
      continue;
    }
    const auto& inner = known[it.key()];
    if (it->is_array() && inner.is_array() && !inner.empty())
      for (size_t i = 0; i < it->size(); ++i)
        FindUnknown((*it)[i], inner.size() > i ? inner[i] : inner[0],
                    path + it.key() + "[" + std::to_string(i) + "].", unknown);
    else if (it->is_object())
      FindUnknown(*it, inner, path + it.key() + ".", unknown);
  }
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream buffer;
  buffer << file.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool check = false;
  if (!args.empty() && args.front() == "--check") {
    check = true;
    args.erase(args.begin());
  }
  if (args.size() != 2) {
    std::cerr << "usage: capshot_configgen [--check] <data.json> <data.bin>\n";
    return 2;
  }
  const std::string& jsonPath = args[0];
  const std::string& binPath = args[1];

  std::string text;
  if (!ReadText(jsonPath, text)) {
    std::cerr << "configgen: cannot read " << jsonPath << "\n";
    return 2;
  }
  capshot::GameConfig config;
  engine::json::ReadResult read = engine::json::ParseInto(text, config, "GameConfig");
  if (!read.Parsed() || read.problems > 0) {
    std::cerr << "configgen: " << jsonPath << " is not a valid configuration (" << read.problems
              << " problem(s), see above)\n";
    return 2;
  }
  std::vector<std::string> unknown;
  FindUnknown(nlohmann::json::parse(text), engine::json::ToJson(config), "", unknown);
  if (!unknown.empty()) {
    for (const auto& name : unknown) std::cerr << "configgen: unknown member " << name << "\n";
    return 2;
  }

  const std::vector<std::uint8_t> bytes = capshot::Utils::SerializeRecord(config);
  if (bytes.empty()) {
    std::cerr << "configgen: the configuration could not be encoded\n";
    return 2;
  }
  if (check) {
    std::string existing;
    if (!ReadText(binPath, existing)) {
      std::cerr << "configgen: cannot read " << binPath << "\n";
      return 1;
    }
    if (existing != std::string(bytes.begin(), bytes.end())) {
      std::cerr << "configgen: " << binPath << " does not match " << jsonPath << "; regenerate it\n";
      return 1;
    }
    return 0;
  }
  if (!engine::PrivateFile::Write(binPath, bytes)) {
    std::cerr << "configgen: cannot write " << binPath << "\n";
    return 2;
  }
  std::cout << "wrote " << binPath << " (" << bytes.size() << " bytes)\n";
  return 0;
}

int main(int argc, char** argv) {
  // A file that cannot be read or written ends the run with its reason rather than an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "configgen: " << e.what() << "\n";
    return 2;
  }
}
