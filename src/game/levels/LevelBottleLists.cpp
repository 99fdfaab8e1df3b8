/*
 * Looks through a level's JSON for bottle lists that the level record has no member for. Each
 * top-level key is compared in lower case with the names Level::Fields hands to a visitor, and an
 * unmatched key is reported only when its content looks like bottles.
 */
#include "game/levels/LevelBottleLists.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/core/Logger.h"
#include "game/levels/Level.h"

namespace capshot {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

struct MemberNames {
  std::vector<std::string> names;
  template <class M>
  void operator()(std::string_view name, M&) {
    names.push_back(Lower(name));
  }
};

// The members of a level record, in lower case (the reader matches them without regard to case).
std::vector<std::string> LevelMembers() {
  MemberNames visitor;
  Level level;
  // The names come from walking a default Level, so a list added to Level::Fields is known here
  // without a second table. Nested records are not entered.
  level.Fields(visitor);
  return visitor.names;
}

// A list whose entries look like bottles: objects carrying a body or a lid.
bool HoldsBottles(const nlohmann::json& value) {
  // An empty list loses no bottles, so it is not reported.
  if (!value.is_array() || value.empty()) return false;
  for (const nlohmann::json& entry : value) {
    if (!entry.is_object()) return false;
    bool bottle = false;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string key = Lower(it.key());
      if (key == "bottlebody" || key == "lid") bottle = true;
    }
    if (!bottle) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ReportUnknownBottleLists(std::string_view text, std::string_view fileName) {
  std::vector<std::string> unknown;
  // With exceptions turned off, malformed text gives a discarded value, which fails the object
  // check below and so returns an empty result.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object()) return unknown;
  static const std::vector<std::string> members = LevelMembers();
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string key = Lower(it.key());
    if (std::find(members.begin(), members.end(), key) != members.end()) continue;
    if (!HoldsBottles(it.value())) continue;
    unknown.push_back(it.key());
    Logger::Error(std::string(fileName) + ": \"" + it.key() + "\" is no kind of bottle; its " +
                  std::to_string(it.value().size()) + " bottles are left out of the level");
  }
  return unknown;
}

}  // namespace capshot
