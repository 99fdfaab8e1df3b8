/*
 * Turns typed text into a level number by checking length, then digits, then range.
 */
#include "game/editor/LevelNameRule.h"

#include <charconv>

namespace capshot {

std::optional<int> ParseLevelNumber(std::string_view text, int levelCount) {
  // At most nine digits, so even 999999999 fits a 32-bit int.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > levelCount + 1) return std::nullopt;
  return value;
}

}  // namespace capshot
