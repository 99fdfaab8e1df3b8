/*
 * Finds the shipped assets by probing disk for a "streaming" subfolder; ProgramFolder's empty
 * result on failure makes FindAssetRoot return nothing.
 */
#include "game/app/AssetLocation.h"

#include <SDL.h>

#include <string>
#include <system_error>

namespace capshot {

namespace fs = std::filesystem;

namespace {

bool HoldsStreamingAssets(const fs::path& folder) {
  // With the error code, a missing or unreadable folder counts as false instead of throwing.
  std::error_code ec;
  return fs::is_directory(folder / "streaming", ec);
}

}  // namespace

std::optional<AssetRoot> FindAssetRoot(const fs::path& programFolder) {
  if (programFolder.empty()) return std::nullopt;
  // "bin/" and "bin" name the same folder, but only the second has "." above it as parent_path().
  fs::path dir = programFolder.lexically_normal();
  if (!dir.has_filename() && dir.has_parent_path() && dir != dir.root_path()) dir = dir.parent_path();

  // Folds ".." textually: /opt/bin gives /opt/share/capshot.
  const fs::path installed = (dir / kInstalledAssetsFromProgram).lexically_normal();
  if (HoldsStreamingAssets(installed)) return AssetRoot{installed, true};

  for (int level = 0; level <= kSourceTreeLevels; ++level) {
    if (HoldsStreamingAssets(dir / "assets")) return AssetRoot{dir / "assets", false};
    // The root is its own parent, and a relative "bin" has none, so the climb ends early there.
    if (!dir.has_parent_path() || dir.parent_path() == dir) break;
    dir = dir.parent_path();
  }
  return std::nullopt;
}

fs::path ProgramFolder() {
  char* base = SDL_GetBasePath();
  fs::path folder = base ? fs::path(base) : fs::path();
  // SDL hands over ownership of the string, so it is freed once copied.
  SDL_free(base);
  return folder;
}

}  // namespace capshot
