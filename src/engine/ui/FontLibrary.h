#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The faces the game asks for. Rounded is the game's own face (Comfortaa); Sans has wide coverage
// (DejaVu Sans) and stands in for a missing Rounded; Cjk covers Chinese, Japanese and Korean
// (WenQuanYi Micro Hei). Glyphs a face lacks come from Sans, then Cjk.
enum class FontFace { Rounded, Sans, Cjk };

// Finds font files by name in the configured folders first, then the system's font folders.
class FontLocator {
 public:
  FontLocator();
  // Searched before everything else (the game's own fonts folder; on a phone, the only one).
  void AddFolder(const std::string& folder);
  const std::vector<std::string>& folders() const { return folders_; }
  // Path of the file for a face, or "" when none is installed.
  std::string Find(FontFace face, bool bold);

 private:
  void Index();

  std::vector<std::string> folders_;
  std::map<std::string, std::string> files_;  // lower-case file name -> path
  bool indexed_ = false;
};

// Open fonts by face, weight and pixel size, for one world (SDL_ttf is started while it lives).
class FontLibrary : public Singleton<FontLibrary> {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  FontLocator& locator() { return locator_; }
  // Adds a folder searched first and forgets the fonts found so far.
  void SetFontFolder(const std::string& folder);

  // nullptr when no file serves (logged once).
  TTF_Font* Get(FontFace face, bool bold, int pixelSize);
  // The face asked for, then the fallbacks for glyphs it lacks (missing ones left out).
  std::vector<TTF_Font*> Chain(FontFace face, bool bold, int pixelSize);

 private:
  // A font file mapped into memory once, shared by every size opened from it.
  struct MappedFile;
  const MappedFile* Mapped(const std::string& path);

  FontLocator locator_;
  // Declared before open_: the fonts read from these until they are closed.
  std::map<std::string, std::unique_ptr<MappedFile>> files_;
  std::map<std::string, TTF_Font*> open_;
  std::set<std::string> reported_;
  bool ttfReady_ = false;
};

}  // namespace engine
