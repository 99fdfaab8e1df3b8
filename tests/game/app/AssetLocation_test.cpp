/*
 * Checks how the program's own folder leads to the game's assets, how the command line overrides
 * that, and how the window icon is loaded from the art folder. The folder tests build a small tree
 * under a temp root and pass the program folder in explicitly, so the result does not depend on
 * where the test binary lives. Found paths are mostly compared with fs::equivalent, which asks
 * whether two paths name the same existing entry, not whether their text matches.
 */
#include "game/app/AssetLocation.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/app/GameApp.h"
#include "game/app/WindowIcon.h"
#include "support/AppTestRun.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace capshot {
namespace {

namespace fs = std::filesystem;
using test::SourcePath;
using test::TempDir;

void MakeFolder(const fs::path& p) { fs::create_directories(p); }

// The parent folders come first because ofstream does not create them. The stream is a temporary,
// so the file is flushed and closed by the end of that statement.
void MakeFile(const fs::path& p, const std::string& text = "{}") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Under one temp root: an installed prefix (usr/bin + usr/share/capshot), a source tree with a build
// folder inside it, a prefix inside a source tree, and folders with nothing to find.
struct Trees {
  // Must stay declared before root: members are initialised in declaration order, and root reads
  // dir.path().
  TempDir dir;
  fs::path root = dir.path();
  Trees() {
    MakeFolder(root / "usr/bin");
    MakeFolder(root / "usr/share/capshot/streaming");
    MakeFolder(root / "src/assets/streaming");
    MakeFolder(root / "src/build/tests");
    MakeFolder(root / "src/stage/bin");
    MakeFolder(root / "src/stage/share/capshot/streaming");
    MakeFolder(root / "bare/bin");
    MakeFolder(root / "bare/share/capshot/art");  // a share/capshot without streaming assets is no install
    // Five levels below "deep", whose assets must stay out of reach, while "src/build/tests" is
    // only two below "src" and must find them.
    MakeFolder(root / "deep/a/b/c/d/e");
    MakeFolder(root / "deep/assets/streaming");
  }
};

TEST(FindAssetRoot, InstalledLayoutFirstThenTheSourceTreeElseNothing) {
  Trees t;
  const struct {
    const char* name;
    fs::path program;
    // nullopt means no root may be found; the loop then skips the case and its installed value is
    // not compared.
    std::optional<fs::path> expected;
    bool installed;
  } cases[] = {
      {"installed prefix", t.root / "usr/bin", t.root / "usr/share/capshot", true},
      {"trailing separator", t.root / "usr/bin/", t.root / "usr/share/capshot", true},
      {"build folder in the source tree", t.root / "src/build", t.root / "src/assets", false},
      {"test folder two below", t.root / "src/build/tests", t.root / "src/assets", false},
      {"a prefix inside a source tree uses its own", t.root / "src/stage/bin",
       t.root / "src/stage/share/capshot", true},
      {"share/capshot without streaming", t.root / "bare/bin", std::nullopt, false},
      {"source tree too far up", t.root / "deep/a/b/c/d/e", std::nullopt, false},
      {"no program folder", fs::path(), std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<AssetRoot> found = FindAssetRoot(c.program);
    // Stops the test on a mismatch, so past the next line both optionals hold a value and can be
    // dereferenced.
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << (found ? found->folder.string() : "");
    if (!found) continue;
    EXPECT_TRUE(fs::equivalent(found->folder, *c.expected)) << found->folder;
    EXPECT_EQ(found->installed, c.installed);
  }
}

TEST(ResolveAppFolders, AnInstalledProgramUsesItsOwnAssetsArtAndSettings) {
  Trees t;
  const fs::path share = t.root / "usr/share/capshot";
  // Trees gives the installed prefix only its streaming folder, so the art and settings this test
  // expects are added here.
  MakeFolder(share / "art");
  MakeFile(share / "config/settings.json");
  engine::CommandLine cl;
  cl.dataDir = (t.root / "data").string();
  AppFolders folders;
  std::string error;
  ASSERT_TRUE(ResolveAppFolders(cl, t.root / "usr/bin/", folders, error)) << error;
  EXPECT_TRUE(fs::equivalent(folders.streamingAssets, share / "streaming")) << folders.streamingAssets;
  EXPECT_TRUE(fs::equivalent(folders.art, share / "art")) << folders.art;
  // Checked with ASSERT first, because fs::equivalent reports an error for a missing file instead
  // of answering false.
  ASSERT_TRUE(fs::is_regular_file(folders.settingsFile)) << folders.settingsFile;
  EXPECT_TRUE(fs::equivalent(folders.settingsFile, share / "config/settings.json"));

  // --assets still wins over the installed folder, and the art and settings follow it.
  cl.assetsDir = SourcePath("assets/streaming");
  // The same AppFolders is passed again, so these checks also show that a second call replaces the
  // installed paths left by the first.
  ASSERT_TRUE(ResolveAppFolders(cl, t.root / "usr/bin", folders, error)) << error;
  EXPECT_TRUE(fs::equivalent(folders.streamingAssets, SourcePath("assets/streaming")));
  EXPECT_TRUE(fs::equivalent(folders.art, SourcePath("assets/art")));
  EXPECT_TRUE(fs::equivalent(folders.settingsFile, SourcePath("assets/config/settings.json")));
}

TEST(ResolveAppFolders, NoAssetsAnywhereIsAClearError) {
  Trees t;
  engine::CommandLine cl;
  cl.dataDir = (t.root / "data").string();
  AppFolders folders;
  // A marker value: it must survive the failed call, which shows that an error leaves the caller's
  // streaming folder as it was.
  folders.streamingAssets = "untouched";
  std::string error;
  // The "bare" prefix has art but no streaming folder, and no source tree lies above it, so both
  // searches come up empty. The message must name the folder looked for and the flag that sets
  // one.
  EXPECT_FALSE(ResolveAppFolders(cl, t.root / "bare/bin", folders, error));
  EXPECT_NE(error.find("share/capshot/streaming"), std::string::npos) << error;
  EXPECT_NE(error.find("--assets DIR"), std::string::npos) << error;
  EXPECT_EQ(folders.streamingAssets, "untouched");
}

TEST(WindowIcon, TheShippedIconRasterisesToAnOpaqueSquareAndAMissingOneIsLogged) {
  SDL_Surface* icon = LoadWindowIcon(SourcePath("assets/art"), 64);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->w, 64);
  EXPECT_EQ(icon->h, 64);
  // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which the alpha lookup
  // below relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  // The tile fills the middle; the rounded corners stay clear.
  const auto alphaAt = [rgba](int x, int y) {
    // Rows are pitch bytes apart, which may be more than width * 4 because of padding. With a
    // pitch of 256, pixel (32, 32) has its alpha at 32 * 256 + 32 * 4 + 3 = 8323.
    return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
  };
  EXPECT_EQ(alphaAt(32, 32), 255);
  EXPECT_EQ(alphaAt(0, 0), 0);
  SDL_FreeSurface(rgba);
  // LoadWindowIcon hands the surface to its caller, and the conversion made a second one, so each
  // is freed.
  SDL_FreeSurface(icon);

  TempDir dir;
  test::LogCapture log;
  // An empty folder holds no icon: the result is null and an error is logged, and the caller has
  // to cope with having no surface.
  EXPECT_EQ(LoadWindowIcon(dir.path().string()), nullptr);
  EXPECT_TRUE(log.ContainsError("no window icon from"));
}

}  // namespace
}  // namespace capshot
