#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A picture in memory, 8-bit RGBA rows top to bottom. Screen captures, downloaded pictures and
// anything drawn by code use it; a UI image or sprite can show it through Sprite::FromImage.
class RgbaImage {
 public:
  RgbaImage() = default;
  RgbaImage(int width, int height, Color fill = Color::Clear());

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  // Resizes (contents undefined) and bumps the version.
  void Resize(int width, int height);

  // Pixel access with bounds check; reads outside give transparent black.
  struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
  };
  Pixel At(int x, int y) const;
  void Set(int x, int y, Pixel p);

  // A texture made from this image is rebuilt when the version changes: call after editing pixels.
  void MarkChanged() { ++version_; }
  uint64_t version() const { return version_; }

  // PNG through SDL_image. Failures log an error and return false / nothing.
  bool SavePng(const std::string& path) const;
  // SavePng without the log: the reason for a failure goes to `error`. Safe off the main thread.
  bool WritePng(const std::string& path, std::string* error) const;
  static std::optional<RgbaImage> LoadFile(const std::string& path);
  enum class EncodedKind { Png, Jpeg };
  // Decodes PNG or JPEG bytes with that decoder only. Failures log an error and return nothing.
  static std::optional<RgbaImage> Decode(std::span<const uint8_t> bytes, EncodedKind kind);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

}  // namespace engine
