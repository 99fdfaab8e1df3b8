/*
 * Holds the includes of the game sources to the folder order written in their layers.txt, and then
 * holds the checker itself to account on made-up trees. The first three tests read the real table
 * and sources, so a change to either can break them without any change here. The last two write
 * their own tables and files into a temporary folder and expect exact problems. A table is read
 * first, and where CheckGameIncludes follows, it must have been read without errors.
 */
#include "support/GameLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using capshot::test::CheckGameIncludes;
using capshot::test::LayerTable;
using capshot::test::Reachable;
using capshot::test::ReadLayerTable;
using capshot::test::TempDir;

// The path is fixed at compile time, so the real sources are read and not a copy.
const fs::path kGame = fs::path(CAPSHOT_SOURCE_DIR) / "src" / "game";

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A file stream does not create folders, so the parents are made first. An existing file is
// replaced, and the temporary stream is closed at the end of its statement, so the text can be
// read back as soon as this returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(GameLayers, TheTableIsReadableAndEveryArrowPointsDown) {
  const LayerTable table = ReadLayerTable(kGame / "layers.txt");
  EXPECT_TRUE(table.errors.empty()) << Joined(table.errors);
  // Asserted, because front() and back() on an empty list are undefined.
  ASSERT_FALSE(table.folders.empty());
  EXPECT_EQ(table.folders.front(), "core");
  EXPECT_EQ(table.folders.back(), "app");
}

TEST(GameLayers, NoGameFileIncludesAFolderItsLayerMayNotReach) {
  const LayerTable table = ReadLayerTable(kGame / "layers.txt");
  ASSERT_TRUE(table.errors.empty()) << Joined(table.errors);
  const std::vector<std::string> problems = CheckGameIncludes(kGame, table);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The chain the game is built around: each of these sits above the next, never the other way.
TEST(GameLayers, TheLevelChainDependsOneWay) {
  const LayerTable table = ReadLayerTable(kGame / "layers.txt");
  const std::vector<std::string> chain = {"app", "screens", "play", "objects", "levels", "core"};
  // Visits each pair once, not just neighbours: six names give 15 pairs, and each is checked in
  // both directions. For "app" and "core", app must reach core and core must not reach app.
  for (size_t upper = 0; upper < chain.size(); ++upper) {
    for (size_t lower = upper + 1; lower < chain.size(); ++lower) {
      EXPECT_TRUE(Reachable(table, chain[upper]).count(chain[lower]))
          << chain[upper] << " -> " << chain[lower];
      EXPECT_FALSE(Reachable(table, chain[lower]).count(chain[upper]))
          << chain[lower] << " -> " << chain[upper];
    }
  }
}

// The checker itself, on a small tree holding each kind of fault once.
TEST(GameLayers, TheCheckerReportsAnUpwardIncludeAnUnlistedFolderAndAClimbingInclude) {
  TempDir dir;
  const fs::path root = dir.path() / "game";
  Write(root / "layers.txt", "# lowest first\nlow:\nhigh: low\n");
  Write(root / "low" / "Fine.h", "#include \"game/low/Other.h\"\n#include \"engine/core/Engine.h\"\n");
  // The spaces around # are legal for the preprocessor, so the checker has to see through them.
  // The file lies in a subfolder but still counts as "low", and the include stands on its second
  // line, hence "Up.cpp:2" below.
  Write(root / "low" / "deep" / "Up.cpp", "#include <vector>\n  #  include \"game/high/Top.h\"\n");
  Write(root / "low" / "Climb.cpp", "#include \"../high/Top.h\"\n");
  Write(root / "high" / "Top.h", "#include \"game/low/Fine.h\"\n");
  Write(root / "stray" / "Lost.h", "\n");

  const LayerTable table = ReadLayerTable(root / "layers.txt");
  ASSERT_TRUE(table.errors.empty()) << Joined(table.errors);
  const std::vector<std::string> problems = CheckGameIncludes(root, table);
  // Asserted, since the three entries are then read by index. Their order is fixed too: Climb.cpp,
  // then deep/Up.cpp, then stray.
  ASSERT_EQ(problems.size(), 3u) << Joined(problems);
  EXPECT_NE(problems[0].find("climbs out"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Up.cpp:2: low includes game/high/Top.h"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("stray is not in the layer table"), std::string::npos) << problems[2];
}

TEST(GameLayers, ATableWithAnArrowUpOrAFolderTwiceIsRefused) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* error;
  };
  // A folder may name only folders already listed above it. That is why "low: low" fails like an
  // upward arrow: low is not listed yet while its own line is read.
  const Case cases[] = {
      {"low: high\nhigh:\n", "low names high, which is not listed above it"},
      {"low: low\n", "low names low, which is not listed above it"},
      {"low:\nlow:\n", "low listed twice"},
      {"low\n", "not \"folder: lower ...\""},
  };
  for (const Case& c : cases) {
    Write(dir.path() / "layers.txt", c.text);
    const LayerTable table = ReadLayerTable(dir.path() / "layers.txt");
    EXPECT_EQ(table.errors.size(), 1u) << c.text << Joined(table.errors);
    EXPECT_NE(Joined(table.errors).find(c.error), std::string::npos) << c.text << Joined(table.errors);
  }
  // A missing file has to give an error, or its empty table could pass for a valid one.
  EXPECT_FALSE(ReadLayerTable(dir.path() / "missing.txt").errors.empty());
}

}  // namespace
