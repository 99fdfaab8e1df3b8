#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Number texts of every record file: the shortest text that reads back to the same value, with "."
// as separator (never the locale's), and ".0" added to whole numbers so a float stays visibly a float.
namespace engine::json {

// 1 -> "1.0", 0.25f -> "0.25", 0.1f -> "0.1", 1e-07f -> "1e-07", -0.0f -> "-0.0".
// Non-finite values have no JSON text; callers decide what to write instead.
std::string FloatText(float value);
void AppendFloatText(std::string& out, float value);
void AppendDoubleText(std::string& out, double value);

// Numbers that arrive as JSON strings ("7500", ".25", "-3", " +2 "). Surrounding blanks and a leading
// "+" are accepted; anything else after the number, or a non-finite result, is not a number.
std::optional<float> ParseFloatText(std::string_view text);
std::optional<double> ParseDoubleText(std::string_view text);
// The float a JSON number stood for, given the double the JSON parser made of its text. Casting alone
// is off by one step for a few shortest float texts (7.038531e-26): the double lands exactly halfway
// between two floats. Such ties are settled by the float whose shortest text gives that double.
float FloatFromParsedDouble(double value);

// Whole numbers; "7.0" and "7e2" are accepted since they name whole values, "7.5" is not.
std::optional<std::int64_t> ParseIntegerText(std::string_view text);
std::optional<std::uint64_t> ParseUnsignedText(std::string_view text);

}  // namespace engine::json
