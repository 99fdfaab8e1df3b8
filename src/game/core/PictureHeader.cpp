/*
 * Tells a PNG from a JPEG by its opening bytes and reads the pixel size without touching the
 * compressed data. The bytes go to the PNG reader first and, if that finds nothing, to the JPEG
 * reader. Both pass what they find through one range check, so a returned header has sides of at
 * least 1 that fit an int.
 */
#include "game/core/PictureHeader.h"

#include <limits>

namespace capshot {

namespace {

// Nothing is checked here: the caller must know that b holds four bytes from at. Each byte is
// widened before its shift, since 0x80 or more shifted by 24 would overflow a plain int.
std::uint32_t BigEndian32(std::span<const std::uint8_t> b, size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}

std::uint32_t BigEndian16(std::span<const std::uint8_t> b, size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 8 | static_cast<std::uint32_t>(b[at + 1]);
}

std::optional<PictureHeader> Sized(engine::RgbaImage::EncodedKind kind, std::uint32_t width,
                                   std::uint32_t height) {
  // A PNG side is a 32-bit field, so a value such as 0x80000000 would turn negative in the int it
  // is stored in.
  constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  if (width == 0 || height == 0 || width > kMax || height > kMax) return std::nullopt;
  return PictureHeader{kind, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureHeader> ReadPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature 8, chunk length 4, chunk name 4, width 4 and height 4 make 24, which covers every
  // fixed index below.
  if (b.size() < 24) return std::nullopt;
  for (size_t i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return std::nullopt;
  // The first chunk must be IHDR, 13 bytes long: width and height open it.
  if (BigEndian32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
    return std::nullopt;
  return Sized(engine::RgbaImage::EncodedKind::Png, BigEndian32(b, 16), BigEndian32(b, 20));
}

bool IsFrameHeader(std::uint8_t marker) {
  // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> ReadJpeg(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at < b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
    if (at >= b.size()) return std::nullopt;
    const std::uint8_t marker = b[at++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;           // no length follows
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header first
    if (at + 2 > b.size()) return std::nullopt;
    const std::uint32_t length = BigEndian16(b, at);
    // The length counts its own two bytes, so a value under 2 is malformed, and the segment must
    // end inside the data.
    if (length < 2 || at + length > b.size()) return std::nullopt;
    if (IsFrameHeader(marker)) {
      // Two bytes of length, one of precision and two each for height and width: the reads below
      // reach at + 6.
      if (length < 7) return std::nullopt;
      // Length, precision, then height and width.
      return Sized(engine::RgbaImage::EncodedKind::Jpeg, BigEndian16(b, at + 5), BigEndian16(b, at + 3));
    }
    // Steps to the next marker. With FF D8 FF E0 00 10, at is 4 after the marker and the length is
    // 16, so the next 0xFF is expected at 20.
    at += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes) {
  if (std::optional<PictureHeader> png = ReadPng(bytes)) return png;
  return ReadJpeg(bytes);
}

}  // namespace capshot
