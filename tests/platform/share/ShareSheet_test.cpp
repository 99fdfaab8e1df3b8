/*
 * Checks sharing a picture through two share sheets: the desktop one, which copies the file into a
 * pictures folder and shows a notice with the path, and a scripted one, which records each request
 * and can be told to refuse. The fixture writes a small picture file into a temp folder of the
 * test's own. Desktop tests first point the environment at that folder, so that copies do not land
 * among the user's own pictures. Requests go through the installed instance, and the typed
 * reference from Install is used to inspect the outcome.
 */
#include "platform/share/ShareSheet.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "platform/share/DesktopShareSheet.h"
#include "platform/share/ScriptedShareSheet.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads byte for byte; a file that cannot be opened gives an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets an environment variable for the test's length.
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, as that call may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  // Empty when the variable was not set at all, which is not the same as set to an empty string.
  // The destructor needs the difference to choose between unsetting and restoring.
  std::optional<std::string> old_;
};

class ShareSheetTest : public ::testing::Test {
 protected:
  ShareSheetTest() {
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
    // 8 signature bytes and 14 characters make the 22 given as length. Binary mode keeps the
    // line-end bytes unchanged.
    std::ofstream(picture(), std::ios::binary) << std::string("\x89PNG\r\n\x1a\n-picture-bytes", 22);
  }
  fs::path picture() const { return dir.path() / "shareImage.png"; }
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.RunFrame(1.0 / 60);
  }
  capshot::test::TempDir dir;
  engine::World world;
  capshot::test::LogCapture log;
};

TEST_F(ShareSheetTest, DesktopCopiesThePictureIntoThePicturesFolderAndSaysWhere) {
  EnvVar pictures("XDG_PICTURES_DIR", (dir.path() / "Pictures").string());
  auto& sheet = ShareSheet::Install(std::make_unique<DesktopShareSheet>());
  EXPECT_EQ(DesktopShareSheet::PicturesFolder(), dir.path() / "Pictures" / "Capshot");
  ASSERT_TRUE(ShareSheet::Get().Share({picture().string(), "image/png", "", "https://tarvock.link/capshot"}));
  const fs::path first = sheet.lastCopy();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.parent_path(), dir.path() / "Pictures" / "Capshot");
  EXPECT_EQ(first.extension(), ".png");
  EXPECT_EQ(Read(first), Read(picture()));
  ASSERT_NE(sheet.notice(), nullptr);
  EXPECT_TRUE(sheet.notice()->IsShown());
  EXPECT_EQ(sheet.notice()->shownTitle(), DefaultDesktopShareText(DesktopShareText::Title));
  EXPECT_EQ(sheet.notice()->shownPath().substr(sheet.notice()->shownPath().size() - 4), ".png");
  EXPECT_LE(sheet.notice()->shownPath().size(), DesktopShareNotice::kMaxShownChars);
  Frames(DesktopShareNotice::kShowSeconds + 0.5);
  EXPECT_FALSE(sheet.notice()->IsShown());
  // A second share in the same second keeps the first copy.
  ASSERT_TRUE(ShareSheet::Get().Share({picture().string(), "image/png", "", ""}));
  EXPECT_NE(sheet.lastCopy(), first);
  EXPECT_TRUE(fs::exists(first));
  EXPECT_TRUE(sheet.notice()->IsShown());
}

TEST_F(ShareSheetTest, DesktopTakesOnlyAbsoluteFoldersFromTheEnvironment) {
  // A relative folder is passed over in favour of Pictures under HOME. HOME is set as well, so the
  // expected path does not depend on the machine.
  EnvVar pictures("XDG_PICTURES_DIR", "relative/Pictures");
  EnvVar home("HOME", (dir.path() / "home").string());
  EXPECT_EQ(DesktopShareSheet::PicturesFolder(), dir.path() / "home" / "Pictures" / "Capshot");
}

TEST_F(ShareSheetTest, DesktopReportsAPictureItCannotCopy) {
  EnvVar pictures("XDG_PICTURES_DIR", (dir.path() / "Pictures").string());
  auto& sheet = ShareSheet::Install(std::make_unique<DesktopShareSheet>());
  EXPECT_FALSE(ShareSheet::Get().Share({(dir.path() / "missing.png").string(), "image/png", "", ""}));
  // A failed copy leaves no path and creates no notice; the error in the log is what remains.
  EXPECT_TRUE(sheet.lastCopy().empty());
  EXPECT_EQ(sheet.notice(), nullptr);
  EXPECT_TRUE(log.ContainsError("cannot copy the shared picture"));
}

TEST_F(ShareSheetTest, ScriptedRecordsWhatItWasHandedAndCanRefuse) {
  auto& sheet = ShareSheet::Install(std::make_unique<ScriptedShareSheet>());
  EXPECT_TRUE(ShareSheet::Get().Share({picture().string(), "image/png", "", "link"}));
  sheet.fail = true;
  EXPECT_FALSE(ShareSheet::Get().Share({(dir.path() / "missing.png").string(), "image/png", "", "link"}));
  // The refused request is recorded too, so both calls are counted.
  ASSERT_EQ(sheet.shared.size(), 2u);
  EXPECT_EQ(sheet.shared[0].path, picture().string());
  EXPECT_EQ(sheet.shared[0].text, "link");
  EXPECT_EQ(sheet.shared[0].mimeType, "image/png");
  EXPECT_EQ(sheet.shared[0].pictureHash, PictureHashOfBytes(Read(picture())));
  EXPECT_EQ(sheet.shared[0].pictureHash.size(), 16u);
  EXPECT_TRUE(sheet.shared[1].pictureHash.empty());  // nothing on disk
  EXPECT_NE(PictureHashOfBytes("a"), PictureHashOfBytes("b"));
}

}  // namespace
}  // namespace platform
