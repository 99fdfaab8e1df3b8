/*
 * Checks number text in both directions: floats and doubles are written with the fewest digits
 * that read back to the same value, and strings are parsed strictly, giving an empty optional
 * unless the whole text is a number in range. The last two tests join both ends, where a written
 * float must return bit for bit even after a JSON parser has held it as a double.
 */
#include "engine/json/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

namespace engine::json {
namespace {

struct FloatTextCase {
  float value;
  const char* text;
};

TEST(NumberText, FloatsAreWrittenShortestWithAPoint) {
  // Fixed form gets ".0" when the value is whole, while exponent form gets no point. The shorter
  // form wins and a tie goes to fixed: 0.001 and 1e-03 both take five characters.
  const FloatTextCase cases[] = {
      {1.0f, "1.0"},
      {0.25f, "0.25"},
      {0.1f, "0.1"},
      {1.2f, "1.2"},
      {-30.0f, "-30.0"},
      {7500.0f, "7500.0"},
      {1e-07f, "1e-07"},
      {0.0001f, "1e-04"},  // the shorter of the two forms
      {0.001f, "0.001"},
      {1e10f, "1e+10"},
      {123456.79f, "123456.79"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {16777216.0f, "16777216.0"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.text;
}

TEST(NumberText, DoublesFollowTheSameForm) {
  std::string out;
  // The text is appended, so what the string already holds stays.
  AppendDoubleText(out, 2.0);
  out += ' ';
  AppendDoubleText(out, 0.1);
  EXPECT_EQ(out, "2.0 0.1");
}

struct ParseCase {
  const char* text;
  std::optional<float> value;
};

TEST(NumberText, NumbersInStrings) {
  // Blanks around the number and one leading plus are accepted, but trailing text is not:
  // "7500abc" does not become 7500. "1e50" is beyond the largest float and is refused, not turned
  // into infinity.
  const ParseCase cases[] = {
      {"7500", 7500.0f},      {".25", 0.25f},
      {".05", 0.05f},         {"-3", -3.0f},
      {"1.2", 1.2f},          {" +2 ", 2.0f},
      {"1e3", 1000.0f},       {"-.5", -0.5f},
      {"5.", 5.0f},           {"\t7\n", 7.0f},
      {"", std::nullopt},     {"  ", std::nullopt},
      {"abc", std::nullopt},  {"7500abc", std::nullopt},
      {"1,5", std::nullopt},  {"+-3", std::nullopt},
      {"--3", std::nullopt},  {"inf", std::nullopt},
      {"nan", std::nullopt},  {"1e50", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFloatText(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, WholeNumbersInStrings) {
  EXPECT_EQ(ParseIntegerText("7"), 7);
  EXPECT_EQ(ParseIntegerText("-3"), -3);
  EXPECT_EQ(ParseIntegerText("+12"), 12);
  // Decimal and exponent forms count when their value is whole; 7.5 is refused, not rounded.
  EXPECT_EQ(ParseIntegerText("7.0"), 7);
  EXPECT_EQ(ParseIntegerText("7e2"), 700);
  EXPECT_EQ(ParseIntegerText("7.5"), std::nullopt);
  EXPECT_EQ(ParseIntegerText("seven"), std::nullopt);
  // This limit has no exact double: going through one would round it up to 9223372036854775808,
  // which no longer fits.
  EXPECT_EQ(ParseIntegerText("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(ParseIntegerText("9223372036854775808"), std::nullopt);
  EXPECT_EQ(ParseIntegerText("1e30"), std::nullopt);
  EXPECT_EQ(ParseUnsignedText("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(ParseUnsignedText("-1"), std::nullopt);
}

// Whatever float the writer puts out must come back bit for bit, both through a JSON number (parsed as
// a double first) and through a JSON string.
TEST(NumberText, WrittenFloatsReadBackExactly) {
  // A fixed seed gives the same values on every run.
  std::mt19937 random(7);
  std::vector<float> values = {7.038531e-26f, -7.038531e-26f, 0.1f, 1.2f, 1e-07f, 3.4028235e+38f, 1e-45f};
  for (int i = 0; i < 200000; ++i) {
    // Random bits, not random values, spread the samples over all exponents. NaN and infinity are
    // skipped because JSON has no number for them.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  for (const float value : values) {
    const std::string text = FloatText(value);
    const double parsed = nlohmann::json::parse(text).get<double>();
    // Bits are compared because == would accept 0.0 for -0.0.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(FloatFromParsedDouble(parsed)),
              std::bit_cast<std::uint32_t>(value))
        << text;
    const auto fromString = ParseFloatText(text);
    ASSERT_TRUE(fromString.has_value()) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*fromString), std::bit_cast<std::uint32_t>(value)) << text;
  }
}

TEST(NumberText, PlainCastMissesTheTieThatFloatFromParsedDoubleSettles) {
  // The one shortest float text whose double sits exactly between two floats.
  const float value = 7.038531e-26f;
  const double parsed = nlohmann::json::parse(FloatText(value)).get<double>();
  // The cast settles the tie by rounding to even, which here lands on the neighbouring float.
  EXPECT_NE(static_cast<float>(parsed), value);
  EXPECT_EQ(FloatFromParsedDouble(parsed), value);
}

}  // namespace
}  // namespace engine::json
