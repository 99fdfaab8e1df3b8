/*
 * Checks that the project's own PNG encoder produces byte for byte what SDL_image produces, and
 * that saved pictures read back unchanged. Painted pictures of varied content go through both
 * encoders and the two results are compared. Input that the encoder declines gives an empty
 * optional, and saving still has to work for such a size. The random pictures use fixed seeds, so
 * a failure can be repeated.
 */
#include "engine/render/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/RgbaImage.h"

namespace {

using Pixels = std::vector<uint8_t>;

// What SDL_image itself writes for the picture: the bytes the encoder must match.
std::string SdlImagePng(Pixels& rgba, int width, int height) {
  // The surface borrows the caller's pixels without copying them, so the buffer must outlive it;
  // freeing the surface leaves the buffer alone.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  // Noise barely compresses and PNG adds headers and a filter byte per row, so the buffer is twice
  // the raw size plus 4096 bytes: 71296 for a 4200 x 2 picture.
  std::vector<char> buffer(rgba.size() * 2 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The zero keeps the stream open after saving, since its position is read next as the number of
  // bytes written.
  const bool ok = rw && IMG_SavePNG_RW(surface, rw, 0) == 0;
  const Sint64 size = rw ? SDL_RWtell(rw) : 0;
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  // Any failure comes back as an empty string, which the caller must check before comparing.
  return ok && size > 0 ? std::string(buffer.data(), static_cast<size_t>(size)) : std::string();
}

struct Picture {
  const char* name;
  int width;
  int height;
  // Receives a zeroed buffer of width * height * 4 bytes, then the width and the height.
  std::function<void(Pixels&, int, int)> paint;
};

// Pictures that lead each of the five filters to win somewhere: flat areas (none/up), horizontal and
// vertical ramps (sub/up), smooth two-way gradients (average/Paeth), noise, and hard-edged shapes with
// see-through parts like a game frame.
std::vector<Picture> Pictures() {
  return {
      {"flat", 540, 960, [](Pixels& p, int, int) { std::fill(p.begin(), p.end(), 200); }},
      {"horizontal ramp", 300, 80,
       [](Pixels& p, int w, int h) {
         // Values wrap at 256, so x = 100 in the fourth channel gives 400 - 256 = 144. The
         // difference from the left neighbour stays constant modulo 256, which suits the sub
         // filter.
         for (int y = 0; y < h; ++y)
           for (int x = 0; x < w; ++x)
             for (int c = 0; c < 4; ++c) p[(y * w + x) * 4 + c] = static_cast<uint8_t>(x * (c + 1));
       }},
      {"vertical ramp", 120, 300,
       [](Pixels& p, int w, int h) {
         // Here a byte differs from the one above it by a constant, 2 to 5 depending on the
         // channel, also across the wrap.
         for (int y = 0; y < h; ++y)
           for (int x = 0; x < w; ++x)
             for (int c = 0; c < 4; ++c) p[(y * w + x) * 4 + c] = static_cast<uint8_t>(y * (c + 2));
       }},
      {"two-way gradient", 257, 199,
       [](Pixels& p, int w, int h) {
         for (int y = 0; y < h; ++y)
           for (int x = 0; x < w; ++x) {
             uint8_t* px = &p[(y * w + x) * 4];
             px[0] = static_cast<uint8_t>((x * 3 + y * 5) / 4);
             px[1] = static_cast<uint8_t>((x * y) / 97);
             px[2] = static_cast<uint8_t>(255 - (x + y) / 2);
             // The left half is opaque; on the right, alpha climbs with the row from 0 to 253 in
             // this 199-row picture.
             px[3] = static_cast<uint8_t>(x < w / 2 ? 255 : (y * 255) / h);
           }
       }},
      {"noise", 333, 111,
       [](Pixels& p, int, int) {
         // The standard fixes this generator's sequence for a given seed, so the noise is the same
         // on all platforms.
         std::mt19937 random(7);
         for (uint8_t& b : p) b = static_cast<uint8_t>(random());
       }},
      {"shapes", 540, 960,
       [](Pixels& p, int w, int h) {
         std::mt19937 random(3);
         for (int y = 0; y < h; ++y)
           for (int x = 0; x < w; ++x) {
             uint8_t* px = &p[(y * w + x) * 4];
             px[0] = static_cast<uint8_t>(90 + y / 8);
             px[1] = static_cast<uint8_t>(140 + x / 8);
             px[2] = 250;
             px[3] = 255;
           }
         // Forty discs of radius 10 to 69 overwrite the gradient rather than blend with it, so
         // their random alpha stays in the picture.
         for (int n = 0; n < 40; ++n) {
           const int cx = static_cast<int>(random() % w), cy = static_cast<int>(random() % h);
           const int r = 10 + static_cast<int>(random() % 60);
           const uint8_t colour[4] = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                      static_cast<uint8_t>(random()), static_cast<uint8_t>(random() % 256)};
           // The loops are clipped to the picture, as a disc near an edge would otherwise write
           // outside the buffer.
           for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y)
             for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x)
               if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                 for (int c = 0; c < 4; ++c) p[(y * w + x) * 4 + c] = colour[c];
         }
       }},
      {"one wide row band", 4200, 2,
       [](Pixels& p, int, int) {
         // Two rows of 16800 bytes. The shifted term changes every 32 bytes, so the pattern does
         // not simply repeat every 256.
         for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
       }},
  };
}

TEST(PngEncoder, WritesTheBytesSdlImageWrites) {
  for (const Picture& picture : Pictures()) {
    SCOPED_TRACE(picture.name);
    Pixels rgba(static_cast<size_t>(picture.width) * picture.height * 4, 0);
    picture.paint(rgba, picture.width, picture.height);
    const std::string expected = SdlImagePng(rgba, picture.width, picture.height);
    ASSERT_FALSE(expected.empty()) << IMG_GetError();
    const std::optional<std::string> encoded =
        engine::EncodeRgbaPng(rgba.data(), picture.width, picture.height);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(encoded->size(), expected.size());
    // A plain true or false keeps a mismatch from printing two binary files; the size check above
    // gives the readable hint.
    EXPECT_TRUE(*encoded == expected);
  }
}

// Small pictures, where libpng narrows zlib's window, are left to SDL_image; SavePng writes the same
// file either way, and the file reads back as the picture.
TEST(PngEncoder, SmallPicturesAreLeftToSdlImageAndSavePngRoundTrips) {
  EXPECT_FALSE(engine::EncodeRgbaPng(nullptr, 10, 10).has_value());
  Pixels tiny(16 * 16 * 4, 77);
  EXPECT_FALSE(engine::EncodeRgbaPng(tiny.data(), 16, 16).has_value());

  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/capshot-png-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  // One size that the encoder declines and one that it takes, so both ways of saving are covered.
  for (const auto& [w, h] : {std::pair{16, 16}, std::pair{540, 960}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::RgbaImage image(w, h, engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    // Half-transparent dots on every second column of every third row break up the flat colour and
    // show that alpha and colour survive together.
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 2)
        image.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 9, 128});
    const std::string path = folder + "/shot.png";
    ASSERT_TRUE(image.SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may choose another pixel layout, so the picture is converted before its bytes are
    // compared.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, w);
    ASSERT_EQ(rgba->h, h);
    bool same = true;
    for (int y = 0; y < h && same; ++y)
      same = std::memcmp(static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                         image.pixels().data() + static_cast<size_t>(y) * w * 4,
                         static_cast<size_t>(w) * 4) == 0;
    SDL_FreeSurface(rgba);
    EXPECT_TRUE(same);
  }
  // Saving does not create missing folders; it reports failure.
  EXPECT_FALSE(engine::RgbaImage(64, 64, engine::Color{1, 1, 1, 1}).SavePng(folder + "/missing/shot.png"));
  std::filesystem::remove_all(folder);
}

}  // namespace
