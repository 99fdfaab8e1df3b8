#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace capshot {

// A level file holds its bottles in one list per kind ("wine", "soda", ...). A list of bottles under
// any other name is no kind the game knows: the reader would pass over it in silence, so it is
// reported here (a logged error naming the file and the list) and the level is built without it.
// Returns the names of such lists, in file order; text that is not a JSON object has none.
std::vector<std::string> ReportUnknownBottleLists(std::string_view text, std::string_view fileName);

}  // namespace capshot
