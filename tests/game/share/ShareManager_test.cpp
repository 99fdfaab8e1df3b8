// Capturing and sharing in the real scene, with the scripted share sheet: nothing without a capture,
// the picture at the frame's size, overwritten in place, written in full before the sheet is called;
// and the share popup the end screen opens.
#include "game/share/ShareManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/UIManager.h"
#include "game/play/PlayScene.h"
#include "game/screens/SharePopup.h"
#include "game/share/ShareFunction.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
namespace fs = std::filesystem;

// Capturing and sharing both take several frames, so the helpers start one and run the world until
// it ends, within a limit. `dir` is declared before `scene` because the scene's data path comes
// from it, and so the directory also outlives the scene. What reaches the share sheet is read from
// scene.sheet.
class ShareManagerTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::PlayScene scene{dir.File("data")};
  ShareManager* share() { return ShareManager::Instance(); }
  // True only if the capture ended within the limit and left a picture. The end of capturing alone
  // would not prove there is one.
  bool Capture() {
    share()->DelayTakeScreenShot(0.1);
    return scene.world().RunUntil([this] { return !share()->IsCapturing(); }, 2) && share()->screenShot();
  }
  // True means the share was started and has ended, not that it succeeded: a sheet that fails to
  // open gives true as well. Tests that care about success check isShare().
  bool ShareNow() {
    if (!share()->Share()) return false;
    return scene.world().RunUntil([this] { return !share()->IsSharing(); }, 2);
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ShareManagerTest, SharingWithNoCaptureDoesNothing) {
  ASSERT_NE(share(), nullptr);
  EXPECT_EQ(share()->screenShot(), nullptr);
  EXPECT_FALSE(share()->Share());
  // Share() has already refused. The frames are run to catch a sheet call or a file that would
  // come later.
  scene.world().RunFrames(5);
  EXPECT_TRUE(scene.sheet->shared.empty());
  EXPECT_FALSE(fs::exists(ShareManager::ShareFilePath()));
  EXPECT_FALSE(share()->isShare());
}

TEST_F(ShareManagerTest, TheSheetGetsThePictureAsCapturedOnceItIsWrittenInFull) {
  ASSERT_TRUE(Capture());
  const engine::RgbaImage& shot = *share()->screenShot();
  // The size comes from the scene's frame and not from a fixed picture size; the next test changes
  // the frame and expects the picture to follow.
  EXPECT_EQ(shot.width(), 540);
  EXPECT_EQ(shot.height(), 960);
  EXPECT_EQ(shot.At(10, 10).a, 255);
  ASSERT_TRUE(ShareNow());
  ASSERT_EQ(scene.sheet->shared.size(), 1u);
  const auto& sent = scene.sheet->shared[0];
  EXPECT_EQ(sent.path, ShareManager::ShareFilePath());
  EXPECT_EQ(fs::path(sent.path).filename(), "shareImage.png");
  EXPECT_EQ(sent.text, "https://tarvock.link/capshot");  // the settings' share link
  EXPECT_EQ(sent.mimeType, "image/png");
  EXPECT_EQ(sent.chooserTitle, "Share with your friends");
  // What the sheet read is the whole file, and the file is the captured picture.
  EXPECT_EQ(sent.pictureHash, platform::PictureHashOfBytes(Read(sent.path)));
  std::optional<engine::RgbaImage> written = engine::RgbaImage::LoadFile(sent.path);
  ASSERT_TRUE(written);
  // PNG is lossless, so the decoded pixels can be compared exactly.
  EXPECT_EQ(written->pixels(), shot.pixels());
  EXPECT_TRUE(share()->isShare());
  // The shared flag stays set after the share ends, until it is reset here.
  share()->ResetShare();
  EXPECT_FALSE(share()->isShare());
}

TEST_F(ShareManagerTest, ACaptureOverwritesThePictureInPlaceAtTheFramesNewSize) {
  ASSERT_TRUE(Capture());
  // The bare address is kept to show that the second capture reuses the same picture object. It is
  // also read through after that capture.
  const engine::RgbaImage* picture = share()->screenShot().get();
  ASSERT_TRUE(ShareNow());
  // Copied as a string, because the next share appends to `shared` and a reference to its last
  // entry could dangle.
  const std::string firstHash = scene.sheet->shared.back().pictureHash;
  scene.world().screen() = {540, 1170};
  // Lets the world run at the new screen size before the picture is taken.
  scene.world().RunFrames(2);
  ASSERT_TRUE(Capture());
  EXPECT_EQ(share()->screenShot().get(), picture);  // the same picture, whatever shows it follows
  EXPECT_EQ(picture->width(), 540);
  EXPECT_EQ(picture->height(), 1170);
  ASSERT_TRUE(ShareNow());
  ASSERT_EQ(scene.sheet->shared.size(), 2u);
  EXPECT_NE(scene.sheet->shared[1].pictureHash, firstHash);  // the newest capture was shared
  // The path is the same for both shares, so a height of 1170 instead of 960 shows that the second
  // share replaced the file.
  std::optional<engine::RgbaImage> written = engine::RgbaImage::LoadFile(ShareManager::ShareFilePath());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->height(), 1170);
}

TEST_F(ShareManagerTest, ASheetThatDoesNotOpenIsLoggedAndNothingCountsAsShared) {
  test::LogCapture log;
  scene.sheet->fail = true;
  ASSERT_TRUE(Capture());
  ASSERT_TRUE(ShareNow());
  // The sheet records the attempt even when it fails, so one entry here together with a false
  // isShare() means it was called but did not count.
  EXPECT_EQ(scene.sheet->shared.size(), 1u);
  EXPECT_FALSE(share()->isShare());
  EXPECT_TRUE(log.ContainsError("the share sheet did not open"));
}

TEST_F(ShareManagerTest, TheEndScreensShareOfferOpensThePopupWithThePictureAndItsButtonShares) {
  // A seed whose share draw offers the share button on level 3.
  uint64_t seed = 1;
  while (engine::RandomStream(engine::Random::Derive(seed, 3, "share")).Range(0, 10) <= 6) ++seed;
  // Must use the level and seed tried in the loop above. Another level derives another stream,
  // whose draw might not offer the button.
  scene.Load(3, seed);
  scene.Pass();
  ASSERT_TRUE(scene.RunToOffer());
  engine::GameObject* offer = scene.manager()->endScreen.btnShare;
  ASSERT_TRUE(offer->activeInHierarchy());
  // This test never calls Capture(): the picture was taken by the game on the way to the end
  // screen.
  ASSERT_NE(share()->screenShot(), nullptr);
  offer->GetComponent<engine::Button>()->onClick().Invoke();
  scene.world().RunSeconds(0.6);
  engine::GameObject* popup = scene.world().scene().Find("SharePopup");
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->activeInHierarchy());
  auto* function = popup->GetComponent<ShareFunction>();
  ASSERT_NE(function, nullptr);
  EXPECT_TRUE(function->objData->activeSelf());
  EXPECT_FALSE(function->objSharing->activeSelf());
  // The picture keeps the frame's shape.
  const engine::Vec2 size = function->image->rectTransform()->sizeDelta();
  // Only the ratio is compared, 540 / 960 = 0.5625, since the popup may show the picture at
  // another scale.
  EXPECT_NEAR(size.x / size.y, 540.0f / 960.0f, 0.01f);
  // Marks the position in the tracked events before the click, so the search below cannot match an
  // earlier one.
  const size_t sent = scene.Sent();
  popup->FindDeep("Share")->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_TRUE(scene.Tracked("endgame_btn_share_clicked", sent));
  scene.world().RunSeconds(0.3);
  ASSERT_EQ(scene.sheet->shared.size(), 1u);
  EXPECT_EQ(scene.sheet->shared[0].pictureHash,
            platform::PictureHashOfBytes(Read(ShareManager::ShareFilePath())));
  // Hidden again once the share has ended, so the popup is not left in its sharing state.
  EXPECT_FALSE(function->objSharing->activeSelf());
}

}  // namespace
