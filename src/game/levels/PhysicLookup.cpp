/*
 * Finds tuning rows by position or by name and takes material values from them. The two kinds of
 * name search run in opposite ways: the table searches look for the given name inside each row's
 * name and let the last match win, while PhysicIndexForBodyName looks for fixed words inside the
 * object's name and stops at the first. Its -1 must be tested before it is used as a position,
 * because GetPhysicInfo would turn it into row 0.
 */
#include "game/levels/PhysicLookup.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace capshot {
namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The loop runs on after a match, so later rows overwrite earlier ones. `pick` decides whether the
// bottle or the cap pair is taken.
template <class Pick>
std::optional<MaterialValues> MaterialFromRows(const DataPhysic& table, std::string_view materialName,
                                               Pick pick) {
  std::optional<MaterialValues> values;
  for (const PhysicInfos& row : table.data)
    if (Contains(row.name, materialName)) values = pick(row);
  return values;
}

}  // namespace

PhysicRow GetPhysicInfo(const DataPhysicPtr& table, int index) {
  if (index < 0) index = 0;
  // The returned pointer aims at one row but shares ownership of the whole table, so no row is
  // copied. With eight rows, index 7 is the last that passes and 8 falls through to the log.
  if (table && static_cast<size_t>(index) < table->data.size())
    return PhysicRow(table, &table->data[static_cast<size_t>(index)]);
  engine::Log(engine::LogLevel::Important, "[Physicinfo]", "GetPhysicInfo bug:" + std::to_string(index));
  return std::make_shared<const PhysicInfos>();
}

PhysicRow GetPhysicValue(const DataPhysicPtr& table, std::string_view name) {
  PhysicRow result;
  if (table) {
    // There is no early exit: "energy" matches row 5 and then row 6, and gives "energyright". An
    // empty name is found in every row and gives the last one.
    for (const PhysicInfos& row : table->data)
      if (Contains(row.name, name)) result = PhysicRow(table, &row);
  }
  return result ? result : std::make_shared<const PhysicInfos>();
}

int PhysicIndexForBodyName(std::string_view objectName) {
  struct Word {
    std::string_view word;
    int index;
  };
  // Left before right: a name holding both takes the left row.
  static constexpr std::array<Word, 9> kWords{{{"wine", 0},
                                               {"soda", 1},
                                               {"milk", 2},
                                               {"cokeleft", 3},
                                               {"cokeright", 4},
                                               {"energyleft", 5},
                                               {"energyright", 6},
                                               {"sprayleft", 7},
                                               {"sprayright", 7}}};
  std::string lower(objectName);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // "BottleCokeLeft" gives 3, but a name with only "coke" matches no word and gives -1.
  for (const Word& word : kWords)
    if (Contains(lower, word.word)) return word.index;
  return -1;
}

MaterialValues BottleMaterial(const PhysicInfos& row) { return {row.bottleBounciness, row.bottleFriction}; }
MaterialValues CapMaterial(const PhysicInfos& row) { return {row.capBounciness, row.capFriction}; }

std::optional<MaterialValues> BottleMaterialValues(const DataPhysic& table, std::string_view materialName) {
  return MaterialFromRows(table, materialName, BottleMaterial);
}

std::optional<MaterialValues> CapMaterialValues(const DataPhysic& table, std::string_view materialName) {
  return MaterialFromRows(table, materialName, CapMaterial);
}

}  // namespace capshot
