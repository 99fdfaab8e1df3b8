/*
 * Turns sprites into SDL textures and keeps them in one map: render targets keyed by id, images by
 * address, art by name, with a bucket added for vector art. Get picks the path from the sprite's
 * source; the path fills a missing entry, stamps it with the current frame and hands out a texture
 * the cache still owns. SetFrame has to advance for EvictUnused to see entries age.
 */
#include "engine/render/SpriteCache.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/ArtLibrary.h"

namespace engine {

namespace {

SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  entries_.clear();
}

// With frame_ at 100 and a limit of 60, an entry last used in frame 40 stays and one from frame 39
// goes. An image entry also goes once its image has died, however recently it was drawn.
void SpriteCache::EvictUnused(int64_t frames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const bool stale = frame_ - it->second.lastUsed > frames;
    const bool orphan = it->first.rfind("img:", 0) == 0 && it->second.image.expired();
    if (stale || orphan) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// Rounds up, so art is not rasterised below the wanted scale: 1.5 gives log2 * 4 = 2.34, bucket 3,
// scale 1.68. The small subtraction keeps an exact step, such as 1.0, from slipping into the next
// bucket through float error. The floor of 1/64 makes -24 the lowest bucket and keeps zero out of
// log2.
int SpriteCache::BucketOf(float texelsPerPixel) {
  const float s = std::max(texelsPerPixel, 1.0f / 64.0f);
  return static_cast<int>(std::ceil(std::log2(s) * 4.0f - 1e-4f));
}

float SpriteCache::BucketScale(int bucket) { return std::exp2(static_cast<float>(bucket) / 4.0f); }

SpriteTexture SpriteCache::Get(const Sprite& sprite, float texelsPerPixel) {
  if (!sprite.valid() || !renderer_) return {};
  if (sprite.renderTexture()) return FromTarget(sprite);
  return sprite.image() ? FromImage(sprite) : FromArt(sprite, texelsPerPixel);
}

SDL_Texture* SpriteCache::Target(const RenderTexture& rt) {
  const std::string key = "rt:" + std::to_string(rt.id());
  Entry& e = entries_[key];
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rt.width(),
                                  rt.height());
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
      // Clear until a camera draws into it.
      SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
      // This may run while another target is being drawn to, so that target is put back after the
      // clear.
      SDL_SetRenderTarget(renderer_, e.texture);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      SDL_SetRenderTarget(renderer_, previous);
    }
    e.width = rt.width();
    e.height = rt.height();
  }
  e.lastUsed = frame_;
  return e.texture;
}

SpriteTexture SpriteCache::FromTarget(const Sprite& sprite) {
  SDL_Texture* t = Target(*sprite.renderTexture());
  if (!t) return {};
  return {t, sprite.renderTexture()->width(), sprite.renderTexture()->height(), false};
}

SpriteTexture SpriteCache::FromImage(const Sprite& sprite) {
  const auto& image = sprite.image();
  if (image->empty()) return {};
  const std::string key = "img:" + std::to_string(reinterpret_cast<uintptr_t>(image.get()));
  Entry& e = entries_[key];
  // A new image can get the address, and so the key, of one that died. Comparing the weak pointer
  // catches that; a fresh entry holds no image and counts as stale too.
  const bool stale = e.image.lock() != image;
  if (!e.texture || stale || e.version != image->version() || e.width != image->width() ||
      e.height != image->height()) {
    // An edit that keeps the size reuses the texture and only uploads the pixels again.
    if (e.texture && (stale || e.width != image->width() || e.height != image->height())) {
      SDL_DestroyTexture(e.texture);
      e.texture = nullptr;
    }
    if (!e.texture) {
      e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    image->width(), image->height());
      if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
      }
    }
    if (e.texture) SDL_UpdateTexture(e.texture, nullptr, image->pixels().data(), image->width() * 4);
    e.width = image->width();
    e.height = image->height();
    e.image = image;
    e.version = image->version();
    ++rasterCount_;
  }
  e.lastUsed = frame_;
  if (!e.texture) return {};
  return {e.texture, e.width, e.height, false};
}

SDL_Texture* SpriteCache::KeptRasterTexture(const std::string& name, int w, int h, int& width, int& height) {
  // The software renderer's textures are plain RGBA32 surfaces, the format a texture made from the
  // raster's surface would get: the kept raster can go from its file straight into one, without a
  // surface in between (two fewer copies of the picture, and two fewer fresh blocks of memory to fault in).
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return nullptr;
  SDL_Texture* texture = nullptr;
  bool locked = false;
  const bool read = ArtLibrary::Instance().ReadKeptRaster(name, w, h, [&](int tw, int th) -> uint8_t* {
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, tw, th);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    locked = true;
    width = tw;
    height = th;
    // The reader gets a bare pointer and no pitch, so rows with padding between them cannot be
    // filled this way.
    return pitch == tw * 4 ? static_cast<uint8_t*>(pixels) : nullptr;
  });
  // Unlocked whether or not the read worked, before the texture is destroyed or drawn.
  if (locked) SDL_UnlockTexture(texture);
  if (!read) {
    if (texture) SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SpriteTexture SpriteCache::FromArt(const Sprite& sprite, float texelsPerPixel) {
  ArtLibrary& art = ArtLibrary::Instance();
  const ArtInfo* info = art.Find(sprite.name());
  if (!info || info->width <= 0 || info->height <= 0) return {};

  int bucket = 0;
  int w = info->width, h = info->height;
  if (info->vector) {
    // Art 2000 wide wanted at scale 4 starts in bucket 8 (8000 texels) and steps down to bucket 4,
    // scale 2, which gives 4000.
    bucket = BucketOf(texelsPerPixel);
    // Never past the largest texture the device takes.
    while (bucket > -24 && std::max(info->width, info->height) * BucketScale(bucket) > kMaxTextureSide)
      --bucket;
    const float s = BucketScale(bucket);
    w = std::max(1, static_cast<int>(std::lround(info->width * s)));
    h = std::max(1, static_cast<int>(std::lround(info->height * s)));
  }
  const std::string key = info->vector ? sprite.name() + "@" + std::to_string(bucket) : sprite.name();
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    if (info->vector) e.texture = KeptRasterTexture(sprite.name(), w, h, e.width, e.height);
    if (e.texture) {
      ++rasterCount_;
    } else if (SDL_Surface* surface = art.Rasterize(sprite.name(), w, h)) {
      e.texture = MakeTexture(renderer_, surface);
      e.width = surface->w;
      e.height = surface->h;
      SDL_FreeSurface(surface);
      ++rasterCount_;
    }
    // Stored even when no texture came out, so art that fails is not decoded again on each draw.
    // Being stamped on each use, the entry stays until it goes unused long enough or Clear runs.
    it = entries_.emplace(key, e).first;
  }
  it->second.lastUsed = frame_;
  if (!it->second.texture) return {};
  return {it->second.texture, it->second.width, it->second.height, false};
}

}  // namespace engine
