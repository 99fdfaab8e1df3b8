#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Textures made by code (rendered text, the particle dot) for one SDL renderer, stored under a key
// with a content signature: a changed signature rebuilds the texture. Unused ones are dropped.
class TextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::string content;
    int64_t lastUsed = 0;
  };

  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture under `key` made from `content`; `make` returns a surface (freed here) or nullptr.
  // Returns nullptr when nothing could be made.
  const Entry* Get(const std::string& key, const std::string& content,
                   const std::function<SDL_Surface*()>& make);

  void Clear();
  void SetFrame(int64_t frame) { frame_ = frame; }
  void EvictUnused(int64_t frames);
  size_t size() const { return entries_.size(); }

 private:
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  int64_t frame_ = 0;
};

}  // namespace engine
