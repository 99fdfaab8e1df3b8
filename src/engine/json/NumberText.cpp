/*
 * Converts between numbers and their JSON text without regard to locale. Writing goes through
 * AppendShortest, built on std::to_chars. Reading goes through ParseFloating and ParseWhole, which
 * trim blanks, drop one leading plus and demand that std::from_chars uses up all the rest.
 * FloatFromParsedDouble joins both directions, since it writes a candidate float and parses it
 * back to settle a tie.
 */
#include "engine/json/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::json {
namespace {

template <class F>
void AppendShortest(std::string& out, F value) {
  // The shortest text of a double takes at most 24 characters ("-2.2250738585072014e-308"), so
  // to_chars has room to spare here.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  out += text;
  // "inf" and "nan" hold neither a point nor an exponent and would otherwise become "inf.0" and
  // "nan.0".
  if (!std::isfinite(value)) return;
  // 1 gives "1" and gains ".0", while 100000 gives "1e+05" and stays as it is.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// from_chars takes no leading "+"; a sign after it ("+-3") stays invalid.
std::string_view StripPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
  text = StripPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  F value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  // from_chars reads "inf" and "nan" without an error, so they have to be turned away here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

template <class I>
std::optional<I> ParseWhole(std::string_view text) {
  text = StripPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  I value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The integer attempt comes first because a double would lose digits: 9007199254740993 would
  // come back as 9007199254740992.
  if (result.ec == std::errc() && result.ptr == text.data() + text.size()) return value;
  // Not a plain integer: a decimal text may still name a whole value ("7.0", "7e2").
  const auto real = ParseFloating<double>(text);
  if (!real || std::trunc(*real) != *real) return std::nullopt;
  // The bounds are powers of two, so the comparisons are exact.
  constexpr double kLow = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double kHigh = -2.0 * static_cast<double>(std::numeric_limits<std::int64_t>::min()) /
                           (std::is_signed_v<I> ? 2.0 : 1.0);
  if (*real < kLow || *real >= kHigh) return std::nullopt;
  return static_cast<I>(*real);
}

}  // namespace

std::string FloatText(float value) {
  std::string out;
  AppendShortest(out, value);
  return out;
}

void AppendFloatText(std::string& out, float value) { AppendShortest(out, value); }
void AppendDoubleText(std::string& out, double value) { AppendShortest(out, value); }

float FloatFromParsedDouble(double value) {
  const float nearest = static_cast<float>(value);
  if (!std::isfinite(nearest) || static_cast<double>(nearest) == value) return nearest;
  // The neighbour on the side of `value`, so that `value` lies between the two floats.
  const float other =
      std::nextafter(nearest, value > static_cast<double>(nearest) ? std::numeric_limits<float>::infinity()
                                                                   : -std::numeric_limits<float>::infinity());
  // Halfway points between floats are exact in double.
  if ((static_cast<double>(nearest) + static_cast<double>(other)) / 2.0 != value) return nearest;
  // If `other` is infinite its text parses to nullopt, which compares unequal, and `nearest`
  // stands.
  if (ParseDoubleText(FloatText(other)) == value) return other;
  return nearest;
}

std::optional<float> ParseFloatText(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDoubleText(std::string_view text) { return ParseFloating<double>(text); }
std::optional<std::int64_t> ParseIntegerText(std::string_view text) { return ParseWhole<std::int64_t>(text); }
std::optional<std::uint64_t> ParseUnsignedText(std::string_view text) {
  return ParseWhole<std::uint64_t>(text);
}

}  // namespace engine::json
