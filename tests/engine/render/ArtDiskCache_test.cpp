/*
 * Checks that art drawn through the disk cache has the same pixels as art drawn without it,
 * whether the entries are fresh, reused, out of date, damaged or impossible to write. A test
 * writes an SVG, draws it through the shared art library with some cache folder, and compares the
 * resulting picture with a reference. Setting the root and cache folder again before a drawing
 * stands for a new program run, so what carries over from one drawing to the next is what lies on
 * disk. Log captures tell a silent cache hit from a repaired entry where the pixels alone could
 * not.
 */
#include "engine/render/ArtDiskCache.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Svg(int w, int h, const char* fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect x=\"2\" y=\"1\" width=\"" + std::to_string(w - 4) + "\" height=\"" +
         std::to_string(h - 2) + "\" fill=\"" + fill + "\"/></svg>";
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Equal means the same size and the same bytes. Two failed drawings are also equal, both being
  // empty, so tests assert that a reference has pixels before they rely on it.
  bool operator==(const Picture&) const = default;
};

class ArtDiskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder. The
    // cache folder is not created here: making it is left to the code under test.
    dir = fs::temp_directory_path() / ("capshot-artcache-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "art");
    cacheDir = dir / "cache";
  }
  void TearDown() override {
    // The library is turned away from this folder before the folder is deleted.
    ArtLibrary::Instance().SetCacheFolder("");
    fs::remove_all(dir);
  }

  void WriteArt(const std::string& svg) { std::ofstream(dir / "art" / "box.svg", std::ios::trunc) << svg; }

  // A fresh run: the library forgets what it measured; only the disk remembers.
  Picture Draw(const fs::path& cache, int w = 64, int h = 64) {
    ArtLibrary& art = ArtLibrary::Instance();
    art.SetRoot((dir / "art").string());
    art.SetCacheFolder(cache.string());
    Picture p;
    const ArtInfo* info = art.Find("box");
    if (!info) return p;
    // The raster grows with the art's measured size: 40 wide art gives 64 pixels, 80 wide art
    // gives 64 * 80 / 40 = 128. A stale measurement would therefore show up as a wrong picture
    // size too.
    SDL_Surface* s = art.Rasterize("box", w * info->width / 40, h * info->height / 40);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
      // Rows are copied one at a time because a surface's pitch may be larger than width * 4;
      // padding bytes must not enter the comparison.
      const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      p.rgba.insert(p.rgba.end(), row, row + static_cast<size_t>(s->w) * 4);
    }
    SDL_FreeSurface(s);
    return p;
  }
  Picture Uncached() { return Draw(fs::path()); }

  // A fresh run drawing the art through a sprite cache on the software renderer (stretched, blended
  // over a colour): the pixels on screen, and how many textures were made.
  Picture OnScreen(const fs::path& cache, int64_t* made = nullptr) {
    ArtLibrary& art = ArtLibrary::Instance();
    art.SetRoot((dir / "art").string());
    art.SetCacheFolder(cache.string());
    Picture p{70, 50, std::vector<uint8_t>(70 * 50 * 4)};
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (renderer) {
      SpriteCache sprites(renderer);
      const SpriteTexture t = sprites.Get(Sprite::Art("box"), 1.0f);
      SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
      SDL_RenderClear(renderer);
      // The fractional rectangle spans 3.5 to 64.5 across and 2.25 to 45.25 down, inside the 70 x
      // 50 target, so scaling and edge blending both take part in the comparison.
      const SDL_FRect where{3.5f, 2.25f, 61.0f, 43.0f};
      if (t.texture) SDL_RenderCopyF(renderer, t.texture, nullptr, &where);
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), p.width * 4);
      if (made) *made = sprites.rasterCount();
      SDL_DestroyRenderer(renderer);
    }
    // The software renderer draws into this surface, so it is freed after the renderer. Freeing
    // null does nothing, which covers a failed creation.
    SDL_FreeSurface(target);
    return p;
  }

  // Empty when the cache folder does not exist. The order of a directory listing is unspecified,
  // so callers treat the entries alike or pick them by extension.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    if (fs::is_directory(cacheDir))
      for (const auto& e : fs::directory_iterator(cacheDir)) out.push_back(e.path());
    return out;
  }

  World world;  // the art library is one per world
  fs::path dir, cacheDir;
};

TEST_F(ArtDiskCacheTest, AnEditedFileIsMeasuredAndDrawnAfreshNeverFromTheOldEntry) {
  WriteArt(Svg(40, 40, "#ff0000"));
  const Picture red = Draw(cacheDir);
  ASSERT_FALSE(red.rgba.empty());
  EXPECT_EQ(Draw(cacheDir), red);  // served from the entries just kept
  ASSERT_FALSE(Entries().empty());

  WriteArt(Svg(80, 40, "#0000ff"));  // another colour and another size, same name
  const Picture blue = Draw(cacheDir);
  EXPECT_EQ(ArtLibrary::Instance().Find("box")->width, 80);
  EXPECT_EQ(blue, Uncached());
  EXPECT_NE(blue, red);
}

// A kept raster goes from its file straight into the sprite's texture; what reaches the screen is the
// same as from art drawn afresh, and a damaged raster is drawn afresh.
TEST_F(ArtDiskCacheTest, AKeptRasterDrawsTheSamePixelsAsArtDrawnAfresh) {
  WriteArt(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"><defs><linearGradient "
      "id=\"g\"><stop offset=\"0\" stop-color=\"#ff8000\" stop-opacity=\"0.3\"/><stop offset=\"1\" "
      "stop-color=\"#2040ff\"/></linearGradient></defs><circle cx=\"20\" cy=\"15\" r=\"13\" "
      "fill=\"url(#g)\"/></svg>");
  const Picture truth = OnScreen(fs::path());
  int64_t made = 0;
  EXPECT_EQ(OnScreen(cacheDir, &made), truth) << "first run: drawn and kept";
  EXPECT_EQ(made, 1);
  ASSERT_EQ(Entries().size(), 2u);
  EXPECT_EQ(OnScreen(cacheDir, &made), truth) << "a later run: from the kept raster";
  EXPECT_EQ(made, 1);

  // One byte less is enough to make the raster's length wrong. The other entry stays whole, so
  // this run meets a good measurement beside a bad raster.
  for (const fs::path& p : Entries())
    if (p.extension() == ".rgba") fs::resize_file(p, fs::file_size(p) - 1);
  // Created after the undamaged runs, so the message looked for below comes from the damaged one.
  capshot::test::LogCapture log;
  EXPECT_EQ(OnScreen(cacheDir, &made), truth) << "a damaged raster: drawn afresh";
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(log.Contains("damaged cache entry"));
  EXPECT_EQ(OnScreen(cacheDir), truth);
}

TEST_F(ArtDiskCacheTest, ADamagedEntryIsLoggedAndMadeAgain) {
  struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
  };
  const Damage damages[] = {
      {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
      {"emptied", [](const fs::path& p) { fs::resize_file(p, 0); }},
      {"a byte changed",
       [](const fs::path& p) {
         // Opening for both reading and writing keeps the content; opening for writing alone would
         // empty the file.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekg(static_cast<std::streamoff>(fs::file_size(p) - 7));
         const char c = static_cast<char>(f.get());
         // Reading moved the file position on by one, so it is set back to overwrite the same
         // byte. The exclusive or with a non-zero value always changes the byte while the length
         // stays the same, so a check of the length alone would miss this damage.
         f.seekp(static_cast<std::streamoff>(fs::file_size(p) - 7));
         f.put(static_cast<char>(c ^ 0x5a));
       }},
  };
  WriteArt(Svg(40, 40, "#00ff00"));
  const Picture truth = Uncached();
  ASSERT_FALSE(truth.rgba.empty());
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Starting without a cache folder means that the two entries counted below were both written
    // by the next drawing, not left over from the previous kind of damage.
    fs::remove_all(cacheDir);
    Draw(cacheDir);
    const std::vector<fs::path> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);  // the size and one raster
    for (const fs::path& p : entries) damage.apply(p);

    capshot::test::LogCapture log;
    EXPECT_EQ(Draw(cacheDir), truth);
    EXPECT_TRUE(log.Contains("damaged cache entry"));
    // Made again: the next run reads both entries back without a word.
    log.Clear();
    EXPECT_EQ(Draw(cacheDir), truth);
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_EQ(Entries().size(), 2u);
  }
}

TEST_F(ArtDiskCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheSpeed) {
  WriteArt(Svg(40, 40, "#ffffff"));
  const Picture truth = Uncached();
  std::ofstream(dir / "plain-file") << "not a folder";
  // A path below a plain file can't be created by any user, so this fails even where permissions
  // would not stop the test, as when it runs as root.
  const fs::path blocked = dir / "plain-file" / "cache";
  capshot::test::LogCapture log;
  EXPECT_EQ(Draw(blocked), truth);
  EXPECT_EQ(Draw(blocked), truth);
  EXPECT_TRUE(log.Contains("cannot write the art cache"));
  // The failure is reported below error level, and the picture is still drawn in full.
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
}  // namespace engine
