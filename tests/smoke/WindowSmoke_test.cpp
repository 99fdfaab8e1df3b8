#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/render/RgbaImage.h"
#include "support/BuildDir.h"
#include "support/ShellQuote.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr auto Quoted = capshot::test::ShellQuote;

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The real program in a real X window (a virtual display), replaying taps and a drag, then saving
// what the window showed.
TEST(WindowSmoke, TheGameRunsInAWindowAndSavesANonBlankScreenshot) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string program = capshot::test::BuildDir() + "/capshot";
  ASSERT_TRUE(fs::is_regular_file(program)) << program;
  capshot::test::TempDir dir;
  const std::string shot = dir.File("shot.png");
  // The test environment points SDL at its offscreen driver; the window needs X. In the sanitizer
  // build, a library the X video driver loads and unloads leaves a few hundred bytes behind, in code
  // no suppression can name once it is gone; the other sanitizer checks stay on for the window.
  const std::string command =
      "env SDL_VIDEODRIVER=x11 ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" xvfb-run -a " +
      Quoted(program) + " --frames 120 --script " +
      Quoted(std::string(CAPSHOT_SOURCE_DIR) + "/tests/smoke/click.txt") + " --assets " +
      Quoted(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming") + " --config " +
      Quoted(std::string(CAPSHOT_SOURCE_DIR) + "/assets/config/settings.json") + " --screenshot " +
      Quoted(shot) + " --data-dir " + Quoted(dir.File("data")) + " > " + Quoted(dir.File("log.txt")) +
      " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  ASSERT_EQ(WEXITSTATUS(status), 0) << command;

  ASSERT_TRUE(fs::is_regular_file(shot));
  const std::optional<engine::RgbaImage> image = engine::RgbaImage::LoadFile(shot);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width(), 540);
  ASSERT_EQ(image->height(), 960);
  // Not one flat colour: sky, decor, counters, texts and the buttons all show.
  std::set<uint32_t> colours;
  for (int y = 0; y < image->height(); y += 4)
    for (int x = 0; x < image->width(); x += 4) {
      const auto p = image->At(x, y);
      colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 50u);
  // The home button's blue face, top left.
  int blue = 0;
  for (int y = 20; y < 110; ++y)
    for (int x = 10; x < 100; ++x) {
      const auto p = image->At(x, y);
      blue += p.b > p.r + 40 && p.b > p.g;
    }
  EXPECT_GT(blue, 1000);
}

}  // namespace
