#pragma once

#include <optional>
#include <string>

namespace engine {

// A file's bytes in one read (rasters are megabytes; a character at a time is far slower), or nothing
// when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace engine
