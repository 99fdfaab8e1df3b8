// What the screenshot suites share: the two aspect ratios every screen is shot at, and the folder the
// shots go to ($CAPSHOT_SHOTS_DIR, which scripts/shots sets, else a folder of the suite's own).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace capshot::test {

struct ShotAspect {
  int width, height;
  const char* name;
};

inline std::filesystem::path ShotsDir(const std::string& fallbackFolder) {
  const char* env = std::getenv("CAPSHOT_SHOTS_DIR");
  std::filesystem::path dir =
      env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / fallbackFolder;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace capshot::test
