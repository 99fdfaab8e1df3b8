/*
 * Checks a size read from SVG text against the size SDL_image gives the same bytes when it
 * rasterises them. The drawn surface is the reference, so no expected pixel counts are written
 * down here. One test walks the art folder on disk, the other feeds hand-written root tags, some
 * of which the reader must decline by giving no size.
 */
#include "engine/render/SvgSize.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The size SDL_image gives the picture when it draws it at its own size.
std::optional<engine::SvgPixelSize> DrawnSize(const std::string& svg) {
  // The stream reads the string's own memory without copying it, so the string has to outlive the
  // load.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  // IMG_LoadSVG_RW leaves the stream open, so it is closed here whether or not the load worked.
  if (rw) SDL_RWclose(rw);
  if (!surface) return std::nullopt;
  const engine::SvgPixelSize size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  return size;
}

// The caller passes only the opening root tag; the closing tag is supplied here.
std::string Svg(const std::string& root) {
  return "<?xml version=\"1.0\"?>\n" + root +
         "<rect x=\"1\" y=\"1\" width=\"4\" height=\"3\" fill=\"#f00\"/></svg>";
}

TEST(SvgSize, EveryShippedPictureMeasuresAsDrawn) {
  int measured = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(CAPSHOT_SOURCE_DIR "/assets/art")) {
    if (entry.path().extension() != ".svg") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::optional<engine::SvgPixelSize> drawn = DrawnSize(bytes);
    ASSERT_TRUE(drawn.has_value());
    const std::optional<engine::SvgPixelSize> read = engine::ReadSvgPixelSize(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, drawn->width);
    EXPECT_EQ(read->height, drawn->height);
    ++measured;
  }
  // Without this, a folder holding no .svg files would pass with nothing compared.
  EXPECT_GT(measured, 0);
}

TEST(SvgSize, PlainPixelSizesMeasureAsDrawnOtherFormsAreLeftToDrawing) {
  struct Case {
    const char* root;
    // True if a size must be read; false rows expect no value and are never drawn.
    bool readable;
  };
  // The 12.2 by 7.5px row makes both sides turn fractions into whole pixels alike, and
  // stroke-width must not be taken for width.
  const Case cases[] = {
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"40\">", true},
      {"<svg width='12.2' height=\"7.5px\" viewBox=\"0 0 24 15\">", true},
      {"<svg\n  stroke-width=\"3\"\n  height = \"30\" width=\"20\" >", true},
      {"<svg width=\"2cm\" height=\"20\">", false},
      {"<svg width=\"50%\" height=\"20\">", false},
      {"<svg width=\"1e2\" height=\"20\">", false},
      {"<svg viewBox=\"0 0 30 20\">", false},
      {"<svg width=\"30\">", false},
      {"<svg width=\"0\" height=\"20\">", false},
      {"<svg width=\"30\" height=\"20\" width=\"40\">", false},
      {"<!-- <svg width=\"9\" height=\"9\"> --><svg width=\"30\" height=\"20\">", false},
      {"<svgx width=\"30\" height=\"20\">", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    const std::string svg = Svg(c.root);
    const std::optional<engine::SvgPixelSize> read = engine::ReadSvgPixelSize(svg);
    ASSERT_EQ(read.has_value(), c.readable);
    if (!read) continue;
    const std::optional<engine::SvgPixelSize> drawn = DrawnSize(svg);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(read->width, drawn->width);
    EXPECT_EQ(read->height, drawn->height);
  }
}

}  // namespace
