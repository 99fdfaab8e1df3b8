/*
 * Keeps a picture as tightly packed RGBA rows and moves it to and from encoded files. Writing
 * tries EncodeRgbaPng first and falls back to SDL_image when that gives nothing. Both ways of
 * reading end in FromSurface, which brings whatever SDL_image decoded to the same layout. Failed
 * reads are logged and give nullopt; WritePng hands its message to the caller, and SavePng logs
 * it.
 */
#include "engine/render/RgbaImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/PngEncoder.h"

namespace engine {

RgbaImage::RgbaImage(int width, int height, Color fill) {
  Resize(width, height);
  const uint8_t px[4] = {UnitToByte(fill.r), UnitToByte(fill.g), UnitToByte(fill.b), UnitToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

// Negative sizes become 0, which leaves no pixels. The old picture is not kept: every byte is set
// to 0, even when the size stays the same.
void RgbaImage::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Widened before multiplying, since a product such as 30000 x 30000 x 4 does not fit a 32-bit
  // int.
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  ++version_;
}

RgbaImage::Pixel RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Four bytes per pixel, row after row: in a picture 10 wide, x 2 and y 1 start at byte 48.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

// Points outside the picture are ignored, so callers may draw across the edge. Unlike Resize, this
// leaves version_ alone.
void RgbaImage::Set(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  pixels_[i] = p.r;
  pixels_[i + 1] = p.g;
  pixels_[i + 2] = p.b;
  pixels_[i + 3] = p.a;
}

bool RgbaImage::SavePng(const std::string& path) const {
  std::string error;
  const bool ok = WritePng(path, &error);
  if (!ok) Log(LogLevel::Error, "[Render]", error);
  return ok;
}

bool RgbaImage::WritePng(const std::string& path, std::string* error) const {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (empty()) return fail("cannot save an empty image to " + path);
  // The same bytes SDL_image would write, made faster (see PngEncoder.h); small pictures go through it.
  if (const std::optional<std::string> png = EncodeRgbaPng(pixels_.data(), width_, height_)) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) return fail("cannot write " + path + ": " + SDL_GetError());
    const bool written = SDL_RWwrite(file, png->data(), 1, png->size()) == png->size();
    // Closed even after a short write, so the handle is not leaked. The result counts because
    // buffered bytes may reach the disk only here, and a full disk can show up this late.
    const bool closed = SDL_RWclose(file) == 0;
    if (!written || !closed) return fail("cannot write " + path + ": " + SDL_GetError());
    return true;
  }
  // The surface borrows pixels_ without copying, so freeing it leaves the image intact. Saving
  // only reads the pixels, which is what makes the const_cast acceptable.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_,
                                                            height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return fail(std::string("cannot wrap image: ") + SDL_GetError());
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  // Copied before the surface is freed, as later SDL calls may replace the error text.
  const std::string why = ok ? std::string() : IMG_GetError();
  SDL_FreeSurface(surface);
  return ok || fail("cannot write " + path + ": " + why);
}

namespace {
// Takes the surface (freed here) over as an RGBA image.
std::optional<RgbaImage> FromSurface(SDL_Surface* loaded, const std::string& what) {
  // The conversion makes a new surface, so the loaded one can be freed at once whether or not it
  // worked.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log(LogLevel::Error, "[Render]", std::string("cannot convert picture ") + what + ": " + SDL_GetError());
    return std::nullopt;
  }
  RgbaImage image;
  image.Resize(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because SDL may pad its rows: pitch can be larger than width x 4, while the
  // image has no gaps.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.mutablePixels()[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}
}  // namespace

std::optional<RgbaImage> RgbaImage::LoadFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log(LogLevel::Error, "[Render]", "cannot read picture " + path + ": " + IMG_GetError());
    return std::nullopt;
  }
  return FromSurface(loaded, path);
}

std::optional<RgbaImage> RgbaImage::Decode(std::span<const uint8_t> bytes, EncodedKind kind) {
  const char* type = kind == EncodedKind::Png ? "PNG" : "JPG";
  // SDL_RWFromConstMem takes its size as an int, so a larger count must be refused before the
  // cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log(LogLevel::Error, "[Render]",
        std::string("cannot decode ") + type + " picture of " + std::to_string(bytes.size()) + " bytes");
    return std::nullopt;
  }
  // The stream reads straight from the caller's bytes, which are needed only until this call
  // returns. The 1 passed to IMG_LoadTyped_RW makes it close the stream, on failure too.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // Typed, so the bytes are read by that one decoder and never guessed as another format.
  SDL_Surface* loaded = source ? IMG_LoadTyped_RW(source, 1, type) : nullptr;
  if (!loaded) {
    Log(LogLevel::Error, "[Render]", std::string("cannot decode ") + type + " picture: " + IMG_GetError());
    return std::nullopt;
  }
  return FromSurface(loaded, std::string(type) + " picture");
}

}  // namespace engine
