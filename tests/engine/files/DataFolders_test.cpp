/*
 * Covers a persistent data folder, a streaming assets base that may be a plain path or a URL, and
 * the conversions between paths and file URLs. Names are joined to whichever form the base has,
 * and a refused name gives an empty string plus a logged error. Apart from the last test, the
 * folders are made up and need not exist.
 */
#include "engine/files/DataFolders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using capshot::test::LogCapture;
using engine::DataFolders;

TEST(DataFolders, TellsUrlsFromPaths) {
  const std::pair<const char*, bool> cases[] = {
      {"file:///opt/game/streaming", true},
      {"http://127.0.0.1:8080/assets", true},
      {"HTTPS://cdn.example/x", true},
      {"jar:file:///app.apk!/assets", false},
      {"/opt/game/streaming", false},
      {"assets/streaming", false},
      {"c:/games", false},
      {"", false},
      {"://nothing", false},
      {"my folder://x", false},
  };
  for (const auto& [text, url] : cases) EXPECT_EQ(DataFolders::IsUrl(text), url) << text;
}

TEST(DataFolders, FileUrlsEncodeAndDecodeThePath) {
  // Each character here tests one rule: "é" becomes its two UTF-8 bytes, "%" must be escaped or
  // decoding would take it for an escape, and "#" and "?" would otherwise end the path. Slashes
  // stay as they are.
  const std::string path = "/opt/My Game/données/100%/a#b?.txt";
  const std::string url = DataFolders::ToFileUrl(path);
  EXPECT_EQ(url, "file:///opt/My%20Game/donn%C3%A9es/100%25/a%23b%3F.txt");
  EXPECT_EQ(DataFolders::FileUrlToPath(url), path);
  // "localhost" counts as this machine; another host is refused, not dropped.
  EXPECT_EQ(DataFolders::FileUrlToPath("file://localhost/etc/hosts"), "/etc/hosts");
  EXPECT_EQ(DataFolders::FileUrlToPath("http://host/etc/hosts"), std::nullopt);
  EXPECT_EQ(DataFolders::FileUrlToPath("file://otherhost/etc/hosts"), std::nullopt);
  // An escape cut short makes the whole URL invalid.
  EXPECT_EQ(DataFolders::FileUrlToPath("file:///bad%2"), std::nullopt);

  // A relative path is taken from the working folder.
  const std::string relative = DataFolders::ToFileUrl("assets/streaming");
  EXPECT_EQ(relative, DataFolders::ToFileUrl((fs::current_path() / "assets/streaming").string()));
  EXPECT_EQ(DataFolders::ToFileUrl("/a/./b/../c"), "file:///a/c");
}

TEST(DataFolders, JoinsNamesToEitherForm) {
  DataFolders folders;
  folders.SetPersistentDataPath("/data/capshot");
  EXPECT_EQ(folders.PersistentFile("save.bin"), "/data/capshot/save.bin");
  EXPECT_EQ(folders.PersistentFile("CrossPromoData/data.bin"), "/data/capshot/CrossPromoData/data.bin");

  const std::pair<const char*, const char*> streaming[] = {
      {"/opt/game/streaming", "/opt/game/streaming/Localizations/en.txt"},
      {"/opt/game/streaming/", "/opt/game/streaming/Localizations/en.txt"},
      {"file:///opt/game/streaming", "file:///opt/game/streaming/Localizations/en.txt"},
      {"http://127.0.0.1:9/streaming/", "http://127.0.0.1:9/streaming/Localizations/en.txt"},
  };
  // With or without a trailing slash on the base, exactly one slash joins the two parts.
  for (const auto& [base, joined] : streaming) {
    folders.SetStreamingAssetsPath(base);
    EXPECT_EQ(folders.StreamingAsset("Localizations/en.txt"), joined) << base;
  }
  folders.SetStreamingAssetsPath("/opt/my game");
  EXPECT_EQ(folders.StreamingAsset("level 1.txt"), "/opt/my game/level 1.txt");
  EXPECT_EQ(folders.StreamingAssetUrl("level 1.txt"), "file:///opt/my%20game/level%201.txt");
  // This base is already encoded, so only the name is escaped; escaping both would turn %20 into
  // %2520.
  folders.SetStreamingAssetsPath("file:///opt/my%20game");
  EXPECT_EQ(folders.StreamingAssetUrl("level 1.txt"), "file:///opt/my%20game/level%201.txt");
}

TEST(DataFolders, NamesThatLeaveTheFolderAreRefused) {
  DataFolders folders;
  folders.SetPersistentDataPath("/data/capshot");
  folders.SetStreamingAssetsPath("http://127.0.0.1:9/streaming");
  // "CrossPromoData/../../x" goes down one level and up two, so it ends outside the folder.
  // Backslashes are tried as separators too.
  for (const char* name : {"", "/etc/passwd", "../outside.bin", "CrossPromoData/../../x", "a\\..\\..\\b"}) {
    // A new capture for each name keeps an earlier error from satisfying the check.
    LogCapture capture;
    EXPECT_EQ(folders.PersistentFile(name), "") << name;
    EXPECT_EQ(folders.StreamingAsset(name), "") << name;
    EXPECT_TRUE(capture.ContainsError("refused")) << name;
  }
  // Two dots are refused only as a whole path part, not as the start of a name.
  EXPECT_EQ(folders.PersistentFile("..hidden"), "/data/capshot/..hidden");
}

TEST(DataFolders, PersistentFolderIsCreatedWhenMissing) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/capshot-folders-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  DataFolders folders;
  folders.SetPersistentDataPath((root / "a" / "b").string());
  // Neither "a" nor "b" exists, so both levels are made; the later call finds them there and still
  // succeeds.
  EXPECT_TRUE(folders.EnsurePersistentDataFolder());
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  EXPECT_TRUE(folders.EnsurePersistentDataFolder());

  // A regular file where a parent folder should be makes creation fail even for a user whom
  // permissions would not stop.
  std::ofstream(root / "file") << "x";
  folders.SetPersistentDataPath((root / "file" / "sub").string());
  LogCapture capture;
  EXPECT_FALSE(folders.EnsurePersistentDataFolder());
  EXPECT_TRUE(capture.ContainsError("persistent data folder"));
  folders.SetPersistentDataPath("");
  EXPECT_FALSE(folders.EnsurePersistentDataFolder());
  fs::remove_all(root);
}

}  // namespace
