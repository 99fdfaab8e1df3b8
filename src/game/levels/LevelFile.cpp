/*
 * Turns level numbers into names and passes level and index records through the JSON text
 * functions. The overloads taking a record fill it and return a read result, while the others
 * return the record in an optional.
 */
#include "game/levels/LevelFile.h"

namespace capshot {

// The number is not range-checked: 0 gives "level0.txt".
std::string LevelFileName(int number) { return LevelName(number) + ".txt"; }
std::string LevelName(int number) { return "level" + std::to_string(number); }

engine::json::ReadResult ReadLevel(std::string_view text, Level& level) {
  return engine::json::ParseInto(text, level, "Level");
}

std::optional<Level> ReadLevel(std::string_view text) { return engine::json::Parse<Level>(text, "Level"); }

std::string WriteLevel(const Level& level) { return engine::json::Write(level, "Level"); }

engine::json::ReadResult ReadLevelData(std::string_view text, LevelData& data) {
  return engine::json::ParseInto(text, data, "LevelData");
}

std::optional<LevelData> ReadLevelData(std::string_view text) {
  return engine::json::Parse<LevelData>(text, "LevelData");
}

std::string WriteLevelData(const LevelData& data) { return engine::json::Write(data, "LevelData"); }

}  // namespace capshot
