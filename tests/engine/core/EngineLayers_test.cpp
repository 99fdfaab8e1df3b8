#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The engine's lower folders and what each may include (the link lists in CMakeLists.txt say the
// same): base stands alone, tasks and tween sit on base only, the core on all three. None of them
// reaches a device library or the game.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"base", {"base"}},
    {"tasks", {"base", "tasks"}},
    {"tween", {"base", "tween"}},
    {"core", {"base", "tasks", "tween", "core"}},
};

std::string Problems(const fs::path& engine) {
  const std::regex engineInclude(R"(^\s*#\s*include\s*"engine/([A-Za-z0-9_]+)/)");
  const std::regex outsideInclude(R"(^\s*#\s*include\s*["<](game/|platform/|SDL|sqlite3|curl/|box2d/))");
  std::string problems;
  for (const auto& [folder, allowed] : kAllowed) {
    for (const auto& entry : fs::recursive_directory_iterator(engine / folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        const std::string where =
            entry.path().lexically_relative(engine).string() + ":" + std::to_string(number);
        if (std::regex_search(line, m, engineInclude) && !allowed.count(m[1].str()))
          problems += where + ": " + folder + " includes engine/" + m[1].str() + "\n";
        if (std::regex_search(line, outsideInclude)) problems += where + ": " + line + "\n";
      }
    }
  }
  return problems;
}

TEST(EngineLayers, BaseTasksTweenAndCoreIncludeOnlyDownwards) {
  const fs::path engine = fs::path(CAPSHOT_SOURCE_DIR) / "src" / "engine";
  for (const auto& [folder, allowed] : kAllowed) ASSERT_TRUE(fs::is_directory(engine / folder)) << folder;
  EXPECT_EQ(Problems(engine), "");
}

}  // namespace
