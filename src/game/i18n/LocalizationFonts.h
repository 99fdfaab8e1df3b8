#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace capshot {

// Finds the font files the languages draw with, without fontconfig: it scans a few folders (the
// game's own font folder first, then the system's) for known file names. Phones hand the game their
// font folders the same way.
class LocalizationFonts {
 public:
  // A font family and the file names it ships under, the preferred one first.
  struct Family {
    std::string name;
    std::vector<std::string> files;
  };

  // Rounded display face with Latin (Vietnamese included), Cyrillic and Greek (fonts-comfortaa).
  static const Family& Comfortaa();
  // Wide-coverage fallback (fonts-dejavu-core).
  static const Family& DejaVuSans();
  // Chinese, Japanese and Korean, plus Latin and Cyrillic (fonts-wqy-microhei).
  static const Family& WenQuanYiMicroHei();

  // The environment variable naming an extra font folder, searched before the system's folders.
  static constexpr const char* kFolderVariable = "CAPSHOT_FONTS_DIR";
  // The folder named by CAPSHOT_FONTS_DIR (when set), then /usr/local/share/fonts and /usr/share/fonts.
  static std::vector<std::string> DefaultFolders();

  explicit LocalizationFonts(std::vector<std::string> folders = DefaultFolders());

  // Puts a folder in front of the others (the game's shipped fonts win over the system's).
  void AddFolderFirst(std::string folder);
  const std::vector<std::string>& Folders() const { return folders_; }

  // Full path of the family's first file found, folders in order; empty when none is there.
  std::string Find(const Family& family) const;
  // The first family of the list that is installed, as Find gives it; empty when none is.
  std::string FindFirst(std::span<const Family* const> families) const;

 private:
  // File name (lower case) -> full path, per folder, scanned once.
  using Index = std::map<std::string, std::string>;
  const Index& IndexOf(size_t folder) const;

  std::vector<std::string> folders_;
  mutable std::vector<std::shared_ptr<const Index>> indexes_;
};

}  // namespace capshot
