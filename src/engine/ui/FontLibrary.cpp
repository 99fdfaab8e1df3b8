/*
 * Turns a face, weight and pixel size into an open SDL_ttf font. A request goes from candidate
 * file names, through an index of the font folders built on the first search, to a path, then to a
 * memory mapping of that file, and last to a font cached by path, size and artificial boldness.
 * One lock shared by the whole process covers starting and stopping SDL_ttf and opening and
 * closing fonts. Fonts handed out belong to the library and are closed by a folder change or its
 * destruction.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which plain
// chars above 127 can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Names are listed in order of preference and must be lower case, because the index stores
// lower-cased names.
std::vector<std::string> Candidates(FontFace face, bool bold) {
  switch (face) {
    case FontFace::Rounded:
      if (bold) return {"comfortaa-bold.ttf", "comfortaa-bold.otf"};
      return {"comfortaa-regular.ttf", "comfortaa-regular.otf", "comfortaa[wght].ttf", "comfortaa.ttf"};
    case FontFace::Sans:
      if (bold) return {"dejavusans-bold.ttf"};
      return {"dejavusans.ttf", "droidsans.ttf", "roboto-regular.ttf"};
    // The weight is ignored here, so a bold request finds the regular file and gets no artificial
    // bold.
    case FontFace::Cjk:
      return {"wqy-microhei.ttc", "wqy-zenhei.ttc", "notosanscjk-regular.ttc", "droidsansfallbackfull.ttf",
              "droidsansfallback.ttf"};
  }
  return {};
}

const char* FaceName(FontFace f) {
  switch (f) {
    case FontFace::Rounded:
      return "Rounded";
    case FontFace::Sans:
      return "Sans";
    case FontFace::Cjk:
      return "Cjk";
  }
  return "?";
}

}  // namespace

FontLocator::FontLocator() {
  folders_ = {"/usr/share/fonts", "/usr/local/share/fonts", "/system/fonts"};
  if (const char* home = std::getenv("HOME")) {
    folders_.push_back(std::string(home) + "/.local/share/fonts");
    folders_.push_back(std::string(home) + "/.fonts");
  }
}

// The newest folder goes to the front. The index is emptied because Index never overwrites an
// entry, so a name found earlier would keep its old path.
void FontLocator::AddFolder(const std::string& folder) {
  folders_.insert(folders_.begin(), folder);
  files_.clear();
  indexed_ = false;
}

void FontLocator::Index() {
  namespace fs = std::filesystem;
  // Set before the scan, so a search that finds no fonts is not repeated; files installed later
  // are noticed only after another AddFolder.
  indexed_ = true;
  for (const std::string& folder : folders_) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      // Entries directly in the folder have depth 0, so files up to four subfolders down are
      // indexed and deeper ones skipped.
      if (it.depth() > 4) {
        it.disable_recursion_pending();
        continue;
      }
      // Kept apart from ec, which ends the loop: one unreadable entry must not stop the walk of
      // its folder.
      std::error_code fe;
      if (!it->is_regular_file(fe)) continue;
      const std::string name = Lower(it->path().filename().string());
      files_.emplace(name, it->path().string());  // the first folder wins
    }
  }
}

// The order of names outranks the order of folders: a .ttf in the last folder beats the .otf of
// the same face in the first.
std::string FontLocator::Find(FontFace face, bool bold) {
  if (!indexed_) Index();
  for (const std::string& c : Candidates(face, bold)) {
    auto it = files_.find(c);
    if (it != files_.end()) return it->second;
  }
  return {};
}

// Glyphs are read from the font as they are first drawn or measured: from a file that is a seek and a
// read each (thousands in a run); from the mapping, none.
struct FontLibrary::MappedFile {
  void* data = MAP_FAILED;
  size_t size = 0;
  ~MappedFile() {
    if (data != MAP_FAILED) munmap(data, size);
  }
};

const FontLibrary::MappedFile* FontLibrary::Mapped(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return it->second.get();
  auto file = std::make_unique<MappedFile>();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // An empty file cannot be mapped, and SDL_RWFromConstMem takes its size as an int, hence both
  // bounds.
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= std::numeric_limits<int>::max()) {
    file->size = static_cast<size_t>(st.st_size);
    file->data = ::mmap(nullptr, file->size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  // A mapping stays valid after its descriptor is closed.
  if (fd >= 0) ::close(fd);
  const MappedFile* mapped = file->data == MAP_FAILED ? nullptr : file.get();
  files_.emplace(path, std::move(file));
  return mapped;
}

namespace {
// SDL_ttf's library and its count of users are shared by every world, and a world may run on a
// thread of its own (the editor's level check): opening and closing fonts take turns.
std::mutex& TtfLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

FontLibrary::FontLibrary() {
  std::lock_guard<std::mutex> guard(TtfLock());
  // SDL_ttf counts its starts, so only a successful one is paired with a TTF_Quit in the
  // destructor.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log(LogLevel::Error, "[Text]", std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

// Fonts are closed here, before TTF_Quit and before the mappings they read from go away with
// files_.
FontLibrary::~FontLibrary() {
  std::lock_guard<std::mutex> guard(TtfLock());
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  open_.clear();
  if (ttfReady_) TTF_Quit();
}

// Pointers from earlier Get or Chain calls are dead after this, so callers must ask again.
// Mappings stay, being keyed by path, and so does the record of errors already logged.
void FontLibrary::SetFontFolder(const std::string& folder) {
  std::lock_guard<std::mutex> guard(TtfLock());
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  open_.clear();
  locator_.AddFolder(folder);
}

TTF_Font* FontLibrary::Get(FontFace face, bool bold, int pixelSize) {
  if (!ttfReady_) return nullptr;
  // Clamped before the key is made, so sizes 0 and 1 share one font.
  pixelSize = std::clamp(pixelSize, 1, 1024);
  std::string path = locator_.Find(face, bold);
  bool synthesizeBold = false;
  // With no bold file, the regular file of the same face is emboldened before another face is
  // considered.
  if (path.empty() && bold) {
    path = locator_.Find(face, false);
    synthesizeBold = !path.empty();
  }
  if (path.empty() && face == FontFace::Rounded) return Get(FontFace::Sans, bold, pixelSize);
  if (path.empty()) {
    if (reported_.insert(FaceName(face)).second)
      Log(LogLevel::Error, "[Text]", std::string("no font file for the ") + FaceName(face) + " face");
    return nullptr;
  }
  // Style is set on the font itself, so artificial bold needs its own entry: a regular file at 24
  // pixels is keyed "path#24", its emboldened twin "path#24#b".
  const std::string key = path + "#" + std::to_string(pixelSize) + (synthesizeBold ? "#b" : "");
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  // A file that cannot be mapped is opened as a file (and its error reported as SDL_ttf words it).
  const MappedFile* mapped = Mapped(path);
  TTF_Font* font = nullptr;
  {
    std::lock_guard<std::mutex> guard(TtfLock());
    // The 1 lets SDL_ttf free the stream along with the font; the bytes still belong to files_.
    font = mapped ? TTF_OpenFontRW(SDL_RWFromConstMem(mapped->data, static_cast<int>(mapped->size)), 1,
                                   pixelSize)
                  : TTF_OpenFont(path.c_str(), pixelSize);
  }
  if (!font) {
    if (reported_.insert(path).second)
      Log(LogLevel::Error, "[Text]", "cannot open font " + path + ": " + TTF_GetError());
  } else if (synthesizeBold) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // A failed open is stored as null too, so it is not tried again until SetFontFolder empties the
  // cache.
  open_[key] = font;
  return font;
}

std::vector<TTF_Font*> FontLibrary::Chain(FontFace face, bool bold, int pixelSize) {
  std::vector<TTF_Font*> chain;
  for (FontFace f : {face, FontFace::Sans, FontFace::Cjk}) {
    TTF_Font* font = Get(f, bold && f != FontFace::Cjk, pixelSize);
    // The same font can turn up twice, when Sans is asked for or when it stands in for Rounded; it
    // is kept once, at its earliest place.
    if (font && std::find(chain.begin(), chain.end(), font) == chain.end()) chain.push_back(font);
  }
  return chain;
}

}  // namespace engine
