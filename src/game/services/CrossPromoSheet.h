#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "game/core/Texture2D.h"

namespace capshot {

// Frames of the promotion picture across and down.
struct CrossPromoGrid {
  int x = 0;
  int y = 0;
  int Frames() const { return x * y; }
  bool operator==(const CrossPromoGrid&) const = default;
};

// The promotion picture as a file: a PNG or JPEG spritesheet of square frames. It comes from outside,
// so it is judged from its header (kind and size) before a byte of it is decoded.
struct CrossPromoSheet {
  static constexpr int FRAME_SIZE = 256;              // pixels per frame side
  static constexpr std::size_t kMaxBytes = 4u << 20;  // a sheet of a few dozen frames is far smaller
  static constexpr int kMaxSide = 2048;               // at most 8 x 8 frames

  Texture2D image;
  CrossPromoGrid grid;

  // Width and height in whole frames.
  static CrossPromoGrid GridOf(int width, int height) { return {width / FRAME_SIZE, height / FRAME_SIZE}; }
  // Reads and decodes the file at `path`; nothing (with `error`) for a missing, oversized, foreign,
  // frameless or undecodable file.
  static std::optional<CrossPromoSheet> Load(const std::string& path, std::string& error);
};

}  // namespace capshot
