#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/RgbaImage.h"

namespace capshot {

// What the first bytes of a PNG or JPEG file say about the picture, read without decoding it.
struct PictureHeader {
  engine::RgbaImage::EncodedKind kind = engine::RgbaImage::EncodedKind::Png;
  int width = 0;
  int height = 0;
};

// The kind and size of a PNG (signature and IHDR) or JPEG (its first frame header); nothing for any
// other bytes or a header that cannot be read.
std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes);

}  // namespace capshot
