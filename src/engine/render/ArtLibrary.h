#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/render/ArtDiskCache.h"
#include "engine/render/Sprite.h"

struct SDL_Surface;

namespace engine {

// What the art folder holds for one name.
struct ArtInfo {
  std::string path;
  bool vector = false;  // SVG: rasterised at the size the screen needs
  int width = 0;        // native size in sprite pixels
  int height = 0;
};

// Nine-slice border, pixels per unit and pivot of a piece of art, registered once by name so every
// Sprite::Art(name) gets them.
struct SpriteDefaults {
  SpriteBorder border;
  float pixelsPerUnit = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
};

// The art catalogue of one world: where the art lives, what each name resolves to, sprite settings,
// and the names of inline text icons. Knows nothing of a renderer; SpriteCache makes the textures.
//
// A name is a path under the root without extension: "ui/star" -> <root>/ui/star.svg, else .png.
class ArtLibrary : public Singleton<ArtLibrary> {
 public:
  ArtLibrary();

  void SetRoot(std::string folder);
  const std::string& root() const { return root_; }
  // Where measured sizes and SVG rasters are kept between runs; empty keeps nothing.
  void SetCacheFolder(std::string folder) { cache_.SetFolder(std::move(folder)); }
  const ArtDiskCache& cache() const { return cache_; }

  // Resolves a name; nullptr when the file is not there (logged once per name).
  const ArtInfo* Find(const std::string& name);
  // True when the art exists, without logging.
  bool Exists(const std::string& name);

  // Decodes art as an RGBA surface: an SVG at the given pixel size (aspect kept), a PNG at its own
  // size. The caller frees it. nullptr (logged once) when missing or unreadable.
  SDL_Surface* Rasterize(const std::string& name, int width, int height);
  // The raster of an SVG at that size kept from an earlier run, read straight into the memory
  // `into(width, height)` hands out (rows of width * 4 RGBA bytes, nullptr to give up). False when
  // none is kept or it is damaged (logged): then nothing usable was written and Rasterize makes it.
  bool ReadKeptRaster(const std::string& name, int width, int height,
                      const std::function<uint8_t*(int width, int height)>& into);

  void SetSpriteDefaults(const std::string& name, SpriteDefaults defaults);
  const SpriteDefaults* FindSpriteDefaults(const std::string& name) const;

  // `<sprite name="star">` in a text resolves to the sprite registered for "star", else to the art
  // "icons/star" when it exists. Unknown names are logged once and give an invalid sprite.
  void RegisterInlineSprite(const std::string& tag, Sprite sprite);
  Sprite ResolveInlineSprite(const std::string& tag);

  // Logs an error about a missing piece once per key.
  void ReportOnce(const std::string& key, const std::string& message);

 private:
  std::optional<ArtInfo> Probe(const std::string& name);

  std::string root_;
  ArtDiskCache cache_;
  std::map<std::string, std::optional<ArtInfo>> infos_;
  std::map<std::string, SpriteDefaults> defaults_;
  std::map<std::string, Sprite> inline_;
  std::set<std::string> reported_;
};

}  // namespace engine
