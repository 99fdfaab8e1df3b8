#pragma once

#include <optional>
#include <string_view>

namespace capshot {

// The level number a designer typed into the tool's name box. Only a whole number from 1 to
// levelCount + 1 (one past the last adds a level) names a level file; the file name is then built from
// the number, so no typed text ever reaches a path. Anything else (signs, spaces, "../x", 0, numbers
// past the end) is refused.
std::optional<int> ParseLevelNumber(std::string_view text, int levelCount);

}  // namespace capshot
