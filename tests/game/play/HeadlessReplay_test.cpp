/*
 * Runs the built program twice as a child process with the same script and seed, and requires the
 * two screenshots to match byte for byte. RunReplay builds the shell command, checks the exit and
 * returns the picture's bytes; the name it is given keeps each run's picture, data folder and log
 * apart inside one temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/BuildDir.h"
#include "support/ShellQuote.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr auto Quoted = capshot::test::ShellQuote;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program itself, headless, from a fresh data folder: level 1 passed, then level 2's soda glass
// shot, and the screenshot taken while a lid flies and the spray falls.
std::string RunReplay(const capshot::test::TempDir& dir, const std::string& name, const std::string& seed) {
  const std::string program = capshot::test::BuildDir() + "/capshot";
  const std::string shot = dir.File(name + ".png");
  const std::string command =
      Quoted(program) + " --headless --frames 1060 --script " +
      Quoted(std::string(CAPSHOT_SOURCE_DIR) + "/docs/scripts/level2_glass_replay.txt") + " --assets " +
      Quoted(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming") + " --config " +
      Quoted(std::string(CAPSHOT_SOURCE_DIR) + "/assets/config/settings.json") + " --seed " + seed +
      " --screenshot " + Quoted(shot) + " --data-dir " + Quoted(dir.File(name + "-data")) + " > " +
      Quoted(dir.File(name + ".log")) + " 2>&1";
  // The call returns a wait status, not the exit code, so a normal exit is tested before the code
  // is read; on failure the run's log goes into the message.
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n"
                                                             << ReadBytes(dir.File(name + ".log"));
  EXPECT_TRUE(fs::is_regular_file(shot)) << shot;
  return ReadBytes(shot);
}

TEST(HeadlessReplay, TheSameScriptAndSeedGiveTheSamePngTwice) {
  capshot::test::TempDir dir;
  const std::string first = RunReplay(dir, "first", "7");
  const std::string second = RunReplay(dir, "second", "7");
  // ReadBytes gives an empty string for a file it can't open, so two missing pictures would
  // otherwise compare equal.
  ASSERT_FALSE(first.empty());
  // Compared with a plain if, since EXPECT_EQ would print both pictures' raw bytes on a mismatch.
  if (first != second) {
    const std::string keep = ::testing::TempDir();
    fs::copy_file(dir.File("first.png"), keep + "headless_replay_first.png",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir.File("second.png"), keep + "headless_replay_second.png",
                  fs::copy_options::overwrite_existing);
    ADD_FAILURE() << "the two screenshots differ (kept as " << keep << "headless_replay_*.png)";
  }
}

}  // namespace
