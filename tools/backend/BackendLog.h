#pragma once

#include <string_view>

#include "engine/core/Log.h"

namespace backend {

// Requests are served on many threads; the engine's log sinks expect one at a time, so every
// line of the backend goes through here, tagged "[Backend]".
void Log(engine::LogLevel level, std::string_view message);

}  // namespace backend
