/*
 * Keeps SDL textures by key and rebuilds one when its content string changes. Get stamps an entry
 * with the frame given to SetFrame, and EvictUnused drops those whose stamp is too old. The cache
 * owns the textures, so removing an entry destroys its texture first.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

namespace engine {

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  entries_.clear();
}

void TextureCache::EvictUnused(int64_t frames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With frames at 60 and frame_ at 100, an entry last used at 40 stays and one from 39 goes.
    if (frame_ - it->second.lastUsed > frames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

const TextureCache::Entry* TextureCache::Get(const std::string& key, const std::string& content,
                                             const std::function<SDL_Surface*()>& make) {
  if (!renderer_) return nullptr;
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.content != content) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    Entry e;
    e.content = content;
    if (SDL_Surface* s = make ? make() : nullptr) {
      e.texture = SDL_CreateTextureFromSurface(renderer_, s);
      if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
      }
      e.width = s->w;
      e.height = s->h;
      SDL_FreeSurface(s);
    }
    // A failed make is stored too, with a null texture, so it is not tried again until the content
    // changes or the entry is dropped.
    it = entries_.emplace(key, std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture ? &it->second : nullptr;
}

}  // namespace engine
