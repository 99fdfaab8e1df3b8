/*
 * Tries three sources for the folder in turn, moving on when one gives nothing usable.
 */
#include "support/BuildDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace capshot::test {

std::string BuildDir() {
  if (const char* dir = std::getenv("CAPSHOT_BINARY_DIR"); dir != nullptr && *dir != '\0') return dir;
  // Test programs sit in <build>/tests.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path build = program.parent_path().parent_path();
    // For /b/tests/unit this looks in /b; without a CMake cache there, the compiled-in folder is
    // used.
    if (std::filesystem::exists(build / "CMakeCache.txt", error)) return build.string();
  }
  return CAPSHOT_BINARY_DIR;
}

}  // namespace capshot::test
