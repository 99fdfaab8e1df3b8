/*
 * Turns known font file names into full paths by scanning folder trees. A search walks the folders
 * in order and asks for each one's index, a map from lower-case file name to path that is built
 * the first time the folder is reached and reused afterwards. The folder list and the index list
 * run in parallel, so position i in both must mean the same folder.
 */
#include "game/i18n/LocalizationFonts.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "game/core/Logger.h"

namespace capshot {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLocalizationFontsTag = "[Localization]";
// A font tree deeper than this is not a font folder (and keeps a wrongly configured "/" cheap).
constexpr int kMaxDepth = 6;

std::string LowerFileName(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsFontFile(const fs::path& path) {
  std::string ext = LowerFileName(path.extension().string());
  return ext == ".ttf" || ext == ".ttc" || ext == ".otf" || ext == ".otc";
}

}  // namespace

const LocalizationFonts::Family& LocalizationFonts::Comfortaa() {
  static const Family family{"Comfortaa", {"Comfortaa-Regular.ttf", "Comfortaa[wght].ttf", "Comfortaa.ttf"}};
  return family;
}

const LocalizationFonts::Family& LocalizationFonts::DejaVuSans() {
  static const Family family{"DejaVu Sans", {"DejaVuSans.ttf"}};
  return family;
}

const LocalizationFonts::Family& LocalizationFonts::WenQuanYiMicroHei() {
  static const Family family{"WenQuanYi Micro Hei", {"wqy-microhei.ttc", "wqy-microhei.ttf"}};
  return family;
}

std::vector<std::string> LocalizationFonts::DefaultFolders() {
  std::vector<std::string> folders;
  if (const char* extra = std::getenv(kFolderVariable); extra && *extra) folders.emplace_back(extra);
  folders.emplace_back("/usr/local/share/fonts");
  folders.emplace_back("/usr/share/fonts");
  return folders;
}

// The size is read from folders_, not from the moved-from parameter; this relies on folders_ being
// declared before indexes_ in the class.
LocalizationFonts::LocalizationFonts(std::vector<std::string> folders)
    : folders_(std::move(folders)), indexes_(folders_.size()) {}

void LocalizationFonts::AddFolderFirst(std::string folder) {
  folders_.insert(folders_.begin(), std::move(folder));
  // The null slot keeps both lists aligned and marks the new folder as unscanned; indexes already
  // built move along with their folders.
  indexes_.insert(indexes_.begin(), nullptr);
}

// A missing folder gets an empty index that is cached too, so files added after the first scan are
// not seen by this object.
const LocalizationFonts::Index& LocalizationFonts::IndexOf(size_t folder) const {
  if (indexes_[folder]) return *indexes_[folder];
  auto index = std::make_shared<Index>();
  std::error_code ec;
  const fs::path root(folders_[folder]);
  if (fs::is_directory(root, ec)) {
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // Entries directly in the root have depth 0, so root/a/b/c/d/e/x.ttf (depth 5) is indexed
      // and one level deeper is skipped.
      if (it.depth() >= kMaxDepth) {
        it.disable_recursion_pending();
        continue;
      }
      // A separate error code, because a failure on one entry must not end the loop, which stops
      // on ec.
      std::error_code typeError;
      if (!it->is_regular_file(typeError) || !IsFontFile(it->path())) continue;
      // A name found twice in one folder keeps the path seen first.
      index->emplace(LowerFileName(it->path().filename().string()), it->path().string());
    }
    if (ec)
      Logger::Warning("Cannot read every font folder under " + root.string() + ": " + ec.message(),
                      kLocalizationFontsTag);
  }
  indexes_[folder] = index;
  return *index;
}

std::string LocalizationFonts::Find(const Family& family) const {
  // Folder order outranks name order: a family's second file name in the first folder beats its
  // preferred name in the second.
  for (size_t folder = 0; folder < folders_.size(); ++folder) {
    const Index& index = IndexOf(folder);
    for (const std::string& file : family.files) {
      auto it = index.find(LowerFileName(file));
      if (it != index.end()) return it->second;
    }
  }
  return {};
}

// Here the family outranks the folder: each family is tried in all folders before the next one is
// considered.
std::string LocalizationFonts::FindFirst(std::span<const Family* const> families) const {
  for (const Family* family : families) {
    if (!family) continue;
    std::string path = Find(*family);
    if (!path.empty()) return path;
  }
  return {};
}

}  // namespace capshot
