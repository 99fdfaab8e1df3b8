#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/RecordText.h"
#include "game/levels/Level.h"

// Level files and the level index as text. Reading is lenient (see engine/json/RecordReader.h) and
// never throws; writing gives the one-line form the shipped files have.
namespace capshot {

inline constexpr std::string_view kLevelIndexFileName = "leveldata.txt";

// "level12.txt" for number 12 (levels count from 1).
std::string LevelFileName(int number);
// "level12": the levelName a level file carries.
std::string LevelName(int number);

// Fills `level` from text. Empty text means no record (kEmpty); text that is not a JSON object is
// logged and leaves `level` as it was (kMalformed).
engine::json::ReadResult ReadLevel(std::string_view text, Level& level);
// The level, or nullopt when the text is empty or malformed.
std::optional<Level> ReadLevel(std::string_view text);
// One line, all thirteen members, every list written (empty when there is none of that kind).
std::string WriteLevel(const Level& level);

engine::json::ReadResult ReadLevelData(std::string_view text, LevelData& data);
std::optional<LevelData> ReadLevelData(std::string_view text);
std::string WriteLevelData(const LevelData& data);

}  // namespace capshot
