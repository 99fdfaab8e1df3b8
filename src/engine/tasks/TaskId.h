#pragma once

#include <cstdint>

namespace engine {

// Identifies a running frame task; 0 is "no task".
using TaskId = std::uint64_t;

}  // namespace engine
