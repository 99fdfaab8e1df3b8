#pragma once

#include <optional>
#include <string_view>

#include "game/progress/GameData.h"

namespace capshot {

// Reads a stored progress text all or nothing: a record with any part that cannot be read (text that
// is not JSON, a member or list entry of the wrong type, a list entry without one of its members, stars
// outside -1..3) gives nothing, each reason logged, so a damaged record is never half taken.
// Members absent from the record itself keep their defaults, as older builds wrote fewer of them.
std::optional<GameData> ReadGameData(std::string_view text);

}  // namespace capshot
