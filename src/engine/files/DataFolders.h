#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The two folders the game reads and writes, set once by the runner at start-up:
// - the persistent data folder (SDL's preference path for the game, or --data-dir): preferences database
//   and private files; always a plain local path;
// - the streaming assets folder (assets/streaming beside the binary, or --assets): read-only game data,
//   given as a plain path or as a URL ("file:///...", "http://...", "https://...").
// Names joined to a folder are relative: an absolute name or one with a ".." part is refused (logged,
// empty result) so no caller can reach outside the folder by accident.
class DataFolders {
 public:
  void SetPersistentDataPath(std::string path) { persistent_ = std::move(path); }
  const std::string& PersistentDataPath() const { return persistent_; }
  // Creates the persistent data folder (and its parents) when missing; false and a logged error if it
  // cannot be made.
  bool EnsurePersistentDataFolder() const;
  // The persistent data folder joined with a relative file name ("save.bin", "CrossPromoData/data.bin").
  std::string PersistentFile(std::string_view name) const;

  void SetStreamingAssetsPath(std::string pathOrUrl) { streaming_ = std::move(pathOrUrl); }
  const std::string& StreamingAssetsPath() const { return streaming_; }
  // The streaming assets folder joined with a relative name, in the folder's own form (path or URL).
  std::string StreamingAsset(std::string_view name) const;
  // The same, always as a URL the HTTP client reads (a plain folder becomes a file:// URL).
  std::string StreamingAssetUrl(std::string_view name) const;

  // True for "scheme://..." (file, http, https or any other scheme).
  static bool IsUrl(std::string_view path);
  // "file://" + the absolute, normalised path with every byte outside [A-Za-z0-9-._~/] percent-encoded.
  static std::string ToFileUrl(std::string_view path);
  // The local path of a "file://" URL (host empty or "localhost"); nullopt for anything else.
  static std::optional<std::string> FileUrlToPath(std::string_view url);
  // Relative-name joins without the folder checks of the members above; a URL base gets "/" and the name
  // percent-encoded, a plain base the platform's separator.
  static std::string Join(std::string_view base, std::string_view name);
  // False (with a logged error) for an empty or absolute name or one holding a ".." part.
  static bool IsSafeRelativeName(std::string_view name);

 private:
  std::string persistent_;
  std::string streaming_;
};

}  // namespace engine
