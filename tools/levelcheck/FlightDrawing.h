#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RgbaImage.h"

namespace levelcheck {

// Draws each path (screen pixels) as a thick line, one colour per flight, with a dot where it began.
void DrawFlights(engine::RgbaImage& picture, const std::vector<std::vector<engine::Vec2>>& flights);

}  // namespace levelcheck
