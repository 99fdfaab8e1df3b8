/*
 * Paints flight paths straight into a picture's pixels by stamping overlapping discs along each
 * segment. The picture is marked as changed once, after the last path.
 */
#include "levelcheck/FlightDrawing.h"

#include <algorithm>
#include <cmath>

namespace levelcheck {

namespace {

using Pixel = engine::RgbaImage::Pixel;

void Dot(engine::RgbaImage& img, engine::Vec2 c, int radius, Pixel colour) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius)
        img.Set(static_cast<int>(std::lround(c.x)) + dx, static_cast<int>(std::lround(c.y)) + dy, colour);
}

// At least one step keeps the division valid for points that coincide. A length of 10.7 gives 10
// steps, so discs of radius 2 overlap.
void Line(engine::RgbaImage& img, engine::Vec2 a, engine::Vec2 b, Pixel colour) {
  const float length = (b - a).Length();
  const int steps = std::max(1, static_cast<int>(length));
  for (int i = 0; i <= steps; ++i)
    Dot(img, engine::Vec2::Lerp(a, b, static_cast<float>(i) / steps), 2, colour);
}

}  // namespace

void DrawFlights(engine::RgbaImage& picture, const std::vector<std::vector<engine::Vec2>>& flights) {
  static const Pixel palette[] = {{230, 30, 60, 255}, {20, 120, 230, 255}, {250, 160, 0, 255},
                                  {30, 170, 80, 255}, {150, 60, 200, 255}, {0, 0, 0, 255}};
  for (size_t f = 0; f < flights.size(); ++f) {
    const auto& path = flights[f];
    // Chosen by index, so an empty path still uses up its colour, and flight 6 repeats that of
    // flight 0.
    const Pixel colour = palette[f % std::size(palette)];
    if (path.empty()) continue;
    Dot(picture, path.front(), 6, colour);
    for (size_t i = 1; i < path.size(); ++i) Line(picture, path[i - 1], path[i], colour);
  }
  picture.MarkChanged();
}

}  // namespace levelcheck
