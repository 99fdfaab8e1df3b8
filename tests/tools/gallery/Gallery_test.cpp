#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "support/BuildDir.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kGallery = capshot::test::BuildDir() + "/tools/gallery/capshot_gallery";

int RunGallery(const std::string& args) {
  const std::string command = "SDL_VIDEODRIVER=offscreen '" + kGallery + "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Gallery, RendersEverySheetAndNoneIsBlank) {
  ASSERT_TRUE(fs::exists(kGallery)) << "build the capshot_gallery target first";
  capshot::test::TempDir dir;
  const fs::path out = dir.path() / "sheets";
  ASSERT_EQ(RunGallery("'" + out.string() + "'"), 0);

  std::vector<std::string> expected = {"bottles.png",   "faces_idle.png",  "faces_happy.png",
                                       "faces_sad.png", "faces_blink.png", "pickups.png",
                                       "objects.png",   "themes.png"};
  for (const char* v : {"wine_0", "wine_1", "soda_0", "soda_1", "milk_0", "milk_1", "coke_left", "coke_right",
                        "energy_left", "energy_right", "spray_left", "spray_right"})
    expected.push_back(std::string("bottle_") + v + ".png");

  engine::World world;  // the image loader goes through SDL_image
  for (const auto& name : expected) {
    const fs::path file = out / name;
    ASSERT_TRUE(fs::exists(file)) << name;
    const auto image = engine::RgbaImage::LoadFile(file.string());
    ASSERT_TRUE(image.has_value()) << name;
    ASSERT_GT(image->width(), 100) << name;
    ASSERT_GT(image->height(), 100) << name;
    // Not blank: plenty of pixels away from the background (the corner) and many colours.
    const auto background = image->At(0, 0);
    int drawn = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < image->height(); y += 2)
      for (int x = 0; x < image->width(); x += 2) {
        const auto p = image->At(x, y);
        if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 30)
          ++drawn;
        colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
      }
    const int samples = ((image->width() + 1) / 2) * ((image->height() + 1) / 2);
    EXPECT_GT(drawn, samples / 20) << name;
    EXPECT_GT(colours.size(), 50u) << name;
  }
}

TEST(Gallery, BadArgumentsAndMissingArtFailClearly) {
  ASSERT_TRUE(fs::exists(kGallery));
  EXPECT_EQ(RunGallery(""), 2);
  EXPECT_EQ(RunGallery("a b"), 2);
  capshot::test::TempDir dir;
  // An empty art folder: every sheet is still written (with placeholders) but the run reports failure.
  fs::create_directories(dir.path() / "art");
  EXPECT_EQ(
      RunGallery("'" + (dir.path() / "out").string() + "' --art '" + (dir.path() / "art").string() + "'"), 1);
}

// Two shots of different shapes and one unreadable file: the sheet holds the two, each shrunk to the
// cell width with its aspect kept, in its own cell from the top left; the unreadable one is left out.
TEST(Gallery, AContactSheetHoldsEveryReadablePictureInItsCell) {
  ASSERT_TRUE(fs::exists(kGallery));
  capshot::test::TempDir dir;
  engine::World world;  // the image codec goes through SDL_image
  const fs::path red = dir.path() / "red_9x16.png", green = dir.path() / "green_9x19.5.png";
  ASSERT_TRUE(engine::RgbaImage(90, 160, {1, 0, 0, 1}).SavePng(red.string()));
  ASSERT_TRUE(engine::RgbaImage(90, 195, {0, 1, 0, 1}).SavePng(green.string()));
  const fs::path broken = dir.path() / "broken.png";
  {
    std::FILE* f = std::fopen(broken.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a png", f);
    std::fclose(f);
  }
  const fs::path sheet = dir.path() / "sheet.png";
  ASSERT_EQ(RunGallery("--contact '" + sheet.string() + "' --cell 180 --columns 3 '" + red.string() + "' '" +
                       broken.string() + "' '" + green.string() + "'"),
            0);
  const auto image = engine::RgbaImage::LoadFile(sheet.string());
  ASSERT_TRUE(image.has_value());
  // Two columns (the broken one is left out): 16 + 2 x (180 + 16) wide; one row as tall as the green
  // shot's 390 plus its label, under the title.
  EXPECT_EQ(image->width(), 16 + 2 * (180 + 16));
  EXPECT_EQ(image->height(), 64 + 390 + 44 + 16 + 16);
  auto near = [](engine::RgbaImage::Pixel p, int r, int g, int b) {
    return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
  };
  // Red fills its 180 x 320 cell and stops there; green fills 180 x 390 in the next cell.
  EXPECT_TRUE(near(image->At(16 + 90, 64 + 160), 255, 0, 0));
  EXPECT_TRUE(near(image->At(16 + 5, 64 + 315), 255, 0, 0));
  EXPECT_FALSE(near(image->At(16 + 90, 64 + 330), 255, 0, 0));
  EXPECT_TRUE(near(image->At(16 + 196 + 90, 64 + 380), 0, 255, 0));
  // Nothing readable: no sheet, a failure; no pictures named: the usage.
  EXPECT_EQ(RunGallery("--contact '" + (dir.path() / "none.png").string() + "' '" + broken.string() + "'"),
            1);
  EXPECT_FALSE(fs::exists(dir.path() / "none.png"));
  EXPECT_EQ(RunGallery("--contact '" + (dir.path() / "none.png").string() + "'"), 2);
}

}  // namespace
