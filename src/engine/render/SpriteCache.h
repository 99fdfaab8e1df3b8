#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A texture ready to draw for a sprite. `placeholder` means the art is missing: draw the magenta box.
struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool placeholder = true;
};

// Textures of sprites for one SDL renderer. SVG art is rasterised at the resolution the screen
// needs, rounded up to a bucket (steps of a quarter octave) so nearby sizes share one texture;
// PNG art and run-time pictures are uploaded once at their own size (again when a picture changes).
// Textures unused for a while are dropped; everything is dropped on a device reset.
class SpriteCache {
 public:
  static constexpr int kMaxTextureSide = 4096;

  explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // `texelsPerPixel`: texture pixels wanted per sprite pixel (only SVG art honours it).
  SpriteTexture Get(const Sprite& sprite, float texelsPerPixel);

  // The texture a camera draws into for a render texture (made on first use).
  SDL_Texture* Target(const RenderTexture& texture);

  // The bucket a wanted scale falls in, and that bucket's scale (>= wanted).
  static int BucketOf(float texelsPerPixel);
  static float BucketScale(int bucket);

  void Clear();
  void SetFrame(int64_t frame) { frame_ = frame; }
  // Drops textures not used in the last `frames` frames.
  void EvictUnused(int64_t frames);
  size_t size() const { return entries_.size(); }
  // How many times art was decoded into a texture (tests use it to see reuse).
  int64_t rasterCount() const { return rasterCount_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
    std::weak_ptr<const RgbaImage> image;
    uint64_t version = 0;
  };
  SpriteTexture FromImage(const Sprite& sprite);
  SpriteTexture FromArt(const Sprite& sprite, float texelsPerPixel);
  // A texture filled straight from the raster kept on disk, or nullptr (then the art is rasterised).
  SDL_Texture* KeptRasterTexture(const std::string& name, int w, int h, int& width, int& height);
  SpriteTexture FromTarget(const Sprite& sprite);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  int64_t frame_ = 0;
  int64_t rasterCount_ = 0;
};

}  // namespace engine
