/*
 * Turns stored progress text into a GameData only when all of its checks pass. ReadGameData parses
 * the text and lets the engine's reader fill the record, then goes back to the parsed tree for
 * what the filled record can't show: whether a list entry's member was really there or just kept
 * its default. The star range is checked last, on the filled record.
 */
#include "game/progress/GameDataReader.h"

#include <string>
#include <vector>

#include "engine/json/RecordText.h"
#include "game/core/Logger.h"

namespace capshot {

namespace {

constexpr const char* kWhat = "GameData";
using Json = nlohmann::json;
using Reader = engine::json::RecordReader<Json>;

// Takes member names and ignores the values, so the list follows whatever VisitFields reports for
// T. The views outlive the record they were collected from, so VisitFields must pass names that do
// too, such as literals.
struct NameCollector {
  std::vector<std::string_view> names;
  template <class M>
  void operator()(std::string_view name, M&) {
    names.push_back(name);
  }
};

template <class T>
std::vector<std::string_view> MemberNames() {
  T record{};
  NameCollector collector;
  engine::json::VisitFields(collector, record);
  return collector.names;
}

// Every entry of the list member `listName` names each member of T. The reader has already refused
// entries of the wrong type; an absent or null list says nothing.
template <class T>
bool EveryEntryComplete(const Json& root, std::string_view listName) {
  const Json* list = Reader::FindMember(root, listName);
  if (list == nullptr || !list->is_array()) return true;
  const std::vector<std::string_view> names = MemberNames<T>();
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    for (std::string_view name : names) {
      const Json* member = entry.is_object() ? Reader::FindMember(entry, name) : nullptr;
      // A null counts as absent, and an entry that is not an object fails on its first name.
      if (member == nullptr || member->is_null()) {
        Logger::Error(std::string(kWhat) + ": " + std::string(listName) + "[" + std::to_string(i) +
                      "] has no " + std::string(name));
        return false;
      }
    }
  }
  return true;
}

// -1 is a locked level (IsLevelUnlocked asks for stars >= 0) and 0 to 3 an open one; a single 4 or
// -2 refuses the whole record.
bool StarsInRange(const GameData& data) {
  for (size_t i = 0; i < data.listLevel.size(); ++i) {
    const int stars = data.listLevel[i].stars;
    if (stars < -1 || stars > 3) {
      Logger::Error(std::string(kWhat) + ": listLevel[" + std::to_string(i) + "].stars is " +
                    std::to_string(stars) + ", not -1 to 3");
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<GameData> ReadGameData(std::string_view text) {
  text = engine::json::detail::WithoutByteOrderMark(text);
  if (engine::json::detail::IsBlank(text)) return std::nullopt;
  int problems = 0;
  const std::optional<Json> tree = engine::json::detail::ParseTree(text, kWhat, problems);
  if (!tree) return std::nullopt;
  GameData data;
  // Parser and reader problems are added up, so one of either kind refuses the record even though
  // a tree came back.
  const engine::json::ReadResult read = engine::json::FromJson(*tree, data, kWhat);
  // The reader logged each part it could not take.
  if (!read.Parsed() || problems + read.problems > 0) return std::nullopt;
  if (!EveryEntryComplete<LevelSavingData>(*tree, "listLevel") ||
      !EveryEntryComplete<ThemeDataSaving>(*tree, "listTheme") || !StarsInRange(data))
    return std::nullopt;
  return data;
}

}  // namespace capshot
