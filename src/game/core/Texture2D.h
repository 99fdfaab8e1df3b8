#pragma once

#include <memory>

#include "engine/render/RgbaImage.h"

namespace capshot {

// A picture the game received at run time (a download, a capture), shared by whoever shows it; a
// sprite or UI image shows it through engine::Sprite::FromImage.
using Texture2D = std::shared_ptr<const engine::RgbaImage>;

}  // namespace capshot
