/*
 * Turns art names into files, sizes and SDL surfaces. Find and Exists share one table of lookups,
 * filled by Probe on the first request for a name, and failures are remembered too. Rasterize and
 * ReadKeptRaster start from that table but read an SVG's bytes again, hash them and ask the disk
 * cache for pixels under that hash. Rasterize draws when none are kept and stores the result for
 * later runs. Sprite settings and inline sprites are separate tables, and errors go through
 * ReportOnce so that a repeated request does not flood the log.
 */
#include "engine/render/ArtLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/files/WholeFile.h"
#include "engine/render/SvgSize.h"

namespace engine {

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  // The length test comes first, as s.size() - n would wrap around for a shorter name.
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Art names come from code and data files; a name never reaches outside the art folder.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // `<=` lets a trailing slash produce one more, empty part: "ui/" gives "ui" and then "", which
  // is refused. For "ui/star" the start ends at 8, past the size of 7, and the loop stops.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Takes over `s`: the caller gets back either the same surface or a converted copy with `s` freed.
// After a failed conversion the result is nullptr and `s` is gone too.
SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

SDL_Surface* DecodeBytes(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close `rw`, also when decoding fails. The stream only borrows `bytes`,
  // which must outlive this call.
  return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

}  // namespace

ArtLibrary::ArtLibrary() : root_("assets/art") {}

void ArtLibrary::SetRoot(std::string folder) {
  root_ = std::move(folder);
  // Remembered paths belong to the old root. Clearing them also ends the life of every ArtInfo
  // pointer that Find has returned.
  infos_.clear();
}

std::optional<ArtInfo> ArtLibrary::Probe(const std::string& name) {
  namespace fs = std::filesystem;
  if (!IsSafeName(name)) return std::nullopt;
  std::vector<std::string> candidates;
  if (EndsWith(name, ".svg") || EndsWith(name, ".png")) {
    candidates.push_back(name);
  } else {
    // SVG is tried first, so it wins when both files exist. An SVG that cannot be read or measured
    // falls through to the PNG.
    candidates.push_back(name + ".svg");
    candidates.push_back(name + ".png");
  }
  for (const std::string& c : candidates) {
    const fs::path p = fs::path(root_) / c;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) continue;
    ArtInfo info;
    info.path = p.string();
    info.vector = EndsWith(c, ".svg");
    const std::optional<std::string> bytes = ReadWholeFile(info.path);
    if (!bytes) continue;
    // The size of these very bytes is kept (measuring an SVG that does not state it means drawing it).
    const uint64_t hash = ArtDiskCache::HashBytes(bytes->data(), bytes->size());
    // A hit skips both parsing and decoding; the file still had to be read in full to get its
    // hash.
    if (const std::optional<ArtDiskCache::Size> known = cache_.FindSize(hash)) {
      info.width = known->width;
      info.height = known->height;
      return info;
    }
    // Most SVGs state their size in pixels: no drawing needed to learn it.
    if (const std::optional<SvgPixelSize> stated = info.vector ? ReadSvgPixelSize(*bytes) : std::nullopt) {
      info.width = stated->width;
      info.height = stated->height;
    } else {
      SDL_Surface* s = DecodeBytes(*bytes);
      // Nothing is stored for bytes that do not decode, so the next candidate gets its turn.
      if (!s) continue;
      info.width = s->w;
      info.height = s->h;
      SDL_FreeSurface(s);
    }
    cache_.StoreSize(hash, {info.width, info.height});
    return info;
  }
  return std::nullopt;
}

// The returned pointer refers to a map element, which later insertions do not move; it stays good
// until SetRoot clears the table.
const ArtInfo* ArtLibrary::Find(const std::string& name) {
  auto it = infos_.find(name);
  // An empty result is stored as well, so a missing file costs one probe, and a file added later
  // is not noticed until SetRoot is called.
  if (it == infos_.end()) it = infos_.emplace(name, Probe(name)).first;
  if (!it->second) {
    ReportOnce("art:" + name, IsSafeName(name)
                                  ? "missing art \"" + name + "\" under " + root_
                                  : "refused art name \"" + name + "\" (must stay inside the art folder)");
    return nullptr;
  }
  return &*it->second;
}

bool ArtLibrary::Exists(const std::string& name) {
  auto it = infos_.find(name);
  if (it == infos_.end()) it = infos_.emplace(name, Probe(name)).first;
  return it->second.has_value();
}

// Only SVGs have kept rasters, so a PNG always gives false here and has to go through Rasterize.
bool ArtLibrary::ReadKeptRaster(const std::string& name, int width, int height,
                                const std::function<uint8_t*(int width, int height)>& into) {
  const ArtInfo* info = Find(name);
  if (!info || !info->vector || !cache_.enabled()) return false;
  // Read again, as Rasterize does: an edit since it was measured has another hash, so no old raster.
  const std::optional<std::string> bytes = ReadWholeFile(info->path);
  if (!bytes) return false;
  const uint64_t hash = ArtDiskCache::HashBytes(bytes->data(), bytes->size());
  // The sides are clamped exactly as in Rasterize, because they are part of the entry's file name;
  // a different rule would miss what was stored.
  return cache_.ReadRaster(hash, std::max(1, width), std::max(1, height), into);
}

SDL_Surface* ArtLibrary::Rasterize(const std::string& name, int width, int height) {
  const ArtInfo* info = Find(name);
  if (!info) return nullptr;
  SDL_Surface* surface = nullptr;
  if (info->vector) {
    // A side of 0 or less becomes 1, as ReadRaster refuses sides that are not positive.
    width = std::max(1, width);
    height = std::max(1, height);
    // The file is read again, so an edit since it was measured is drawn, never an old raster.
    const std::optional<std::string> bytes = ReadWholeFile(info->path);
    const uint64_t hash = bytes ? ArtDiskCache::HashBytes(bytes->data(), bytes->size()) : 0;
    if (bytes) {
      // A kept raster goes from the file straight into the surface.
      SDL_Surface* kept = nullptr;
      const bool read = cache_.ReadRaster(hash, width, height, [&kept](int w, int h) -> uint8_t* {
        kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // The cache reads all the rows as one packed run, which fits only a surface without
        // padding between rows. Otherwise nullptr refuses the read and the art is drawn below.
        return kept && kept->pitch == w * 4 ? static_cast<uint8_t*>(kept->pixels) : nullptr;
      });
      if (read) return kept;
      // `kept` may be unset, refused or filled with bad pixels at this point; SDL_FreeSurface
      // accepts nullptr.
      SDL_FreeSurface(kept);
      SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
      if (rw) {
        surface = ToRgba(IMG_LoadSizedSVG_RW(rw, width, height));
        // IMG_LoadSizedSVG_RW does not close its stream, unlike the IMG_Load_RW call in
        // DecodeBytes.
        SDL_RWclose(rw);
      }
      if (surface && cache_.enabled()) {
        ArtDiskCache::Raster raster{surface->w, surface->h, {}};
        raster.rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
        SDL_LockSurface(surface);
        // Copied row by row because pitch may exceed width * 4, while StoreRaster accepts only
        // packed rows.
        for (int y = 0; y < surface->h; ++y)
          std::memcpy(raster.rgba.data() + static_cast<size_t>(y) * surface->w * 4,
                      static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                      static_cast<size_t>(surface->w) * 4);
        SDL_UnlockSurface(surface);
        // Filed under the asked size, not the surface's own, since the next request knows only
        // what it asks for.
        cache_.StoreRaster(hash, width, height, raster);
      }
    }
  } else {
    // The asked width and height play no part for a PNG.
    surface = IMG_Load(info->path.c_str());
  }
  if (!surface) {
    ReportOnce("decode:" + name, "cannot decode art \"" + name + "\": " + IMG_GetError());
    return nullptr;
  }
  // A surface from the SVG branch is already RGBA and passes through unchanged; this converts the
  // PNG case.
  return ToRgba(surface);
}

void ArtLibrary::SetSpriteDefaults(const std::string& name, SpriteDefaults defaults) {
  // A second call for the same name replaces the settings in place, so a pointer from
  // FindSpriteDefaults then shows the new values.
  defaults_[name] = defaults;
}

const SpriteDefaults* ArtLibrary::FindSpriteDefaults(const std::string& name) const {
  auto it = defaults_.find(name);
  return it == defaults_.end() ? nullptr : &it->second;
}

void ArtLibrary::RegisterInlineSprite(const std::string& tag, Sprite sprite) {
  inline_[tag] = std::move(sprite);
}

Sprite ArtLibrary::ResolveInlineSprite(const std::string& tag) {
  auto it = inline_.find(tag);
  if (it != inline_.end()) return it->second;
  const std::string fallback = "icons/" + tag;
  // Exists rather than Find, so a missing icon logs only the message below and not a missing-art
  // error as well.
  if (Exists(fallback)) return Sprite::Art(fallback);
  ReportOnce("icon:" + tag, "no inline sprite named \"" + tag + "\"");
  return {};
}

void ArtLibrary::ReportOnce(const std::string& key, const std::string& message) {
  // insert reports true only for a new key. The prefixes "art:", "decode:" and "icon:" keep
  // different errors about one name apart.
  if (reported_.insert(key).second) Log(LogLevel::Error, "[Art]", message);
}

}  // namespace engine
