#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct SvgPixelSize {
  int width = 0;
  int height = 0;
};

// The size SDL_image gives an SVG drawn at its own size, read from the root element's width and height
// when both are plain positive numbers (pixels, with or without "px"): nanosvg takes those as the
// picture's size and SDL_image rounds them up. Measuring that way needs no drawing. Any other form
// (other units, percentages, sizes left to the viewBox or the shapes) gives nullopt: draw it to know.
std::optional<SvgPixelSize> ReadSvgPixelSize(std::string_view svg);

}  // namespace engine
