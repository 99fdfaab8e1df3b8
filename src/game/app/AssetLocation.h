#pragma once

#include <filesystem>
#include <optional>

namespace capshot {

// The folder that holds the shipped assets: streaming/, art/, sounds/ and config/settings.json.
struct AssetRoot {
  std::filesystem::path folder;
  bool installed = false;  // the program's own share/capshot, not a source tree
};

// Where an install puts the assets, seen from the program's folder (bin/capshot beside
// share/capshot/), so a package unpacked under any root, or a DESTDIR or --prefix install, still
// finds its own.
inline constexpr const char* kInstalledAssetsFromProgram = "../share/capshot";
// How far up from the program the source tree's assets/ is looked for (build/, build/tests/, ...).
inline constexpr int kSourceTreeLevels = 4;

// The installed layout first (<program folder>/../share/capshot/streaming), then assets/streaming
// beside the program or in a folder up to kSourceTreeLevels above it. Nothing when neither exists.
std::optional<AssetRoot> FindAssetRoot(const std::filesystem::path& programFolder);

// The folder the running program's binary sits in (empty when the system cannot tell).
std::filesystem::path ProgramFolder();

}  // namespace capshot
