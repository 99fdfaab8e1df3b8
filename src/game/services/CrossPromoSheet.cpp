/*
 * Loads a picture file through checks that run from cheap to costly: size on disk, header, whole
 * frames, and only then the full decode. A failed check writes its reason to `error` and returns
 * nothing, so a sheet that is returned has an image and at least one frame.
 */
#include "game/services/CrossPromoSheet.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/core/PictureHeader.h"

namespace capshot {

std::optional<CrossPromoSheet> CrossPromoSheet::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "no picture file";
    return std::nullopt;
  }
  if (size > kMaxBytes) {
    error = "the picture is " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxBytes);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail bit set without the end-of-file bit, and ends
  // here.
  if (!in.good() && !in.eof()) {
    error = "the picture file cannot be read";
    return std::nullopt;
  }
  const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
  if (!header) {
    error = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  if (header->width > kMaxSide || header->height > kMaxSide) {
    error = "the picture is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
            " pixels, more than " + std::to_string(kMaxSide) + " a side";
    return std::nullopt;
  }
  const CrossPromoGrid grid = GridOf(header->width, header->height);
  // The grid rounds down: 600 x 300 pixels give 2 x 1 frames, while 2048 x 200 give 8 x 0 and are
  // refused.
  if (grid.Frames() == 0) {
    error = "the picture is smaller than one " + std::to_string(FRAME_SIZE) + "-pixel frame";
    return std::nullopt;
  }
  std::optional<engine::RgbaImage> image = engine::RgbaImage::Decode(bytes, header->kind);
  // The grid came from the header, so an image decoded to another size would not match it.
  if (!image || image->width() != header->width || image->height() != header->height) {
    error = "the picture could not be decoded";
    return std::nullopt;
  }
  CrossPromoSheet sheet;
  sheet.image = std::make_shared<const engine::RgbaImage>(std::move(*image));
  sheet.grid = grid;
  return sheet;
}

}  // namespace capshot
