// The promotion's start-up check, picture and tap against a loopback host whose answers each test sets.
#include <gtest/gtest.h>

#include "CrossPromoTestKit.h"
#include "engine/core/Engine.h"
#include "game/services/CrossPromoSheet.h"
#include "platform/device/DesktopDeviceFacts.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/ScriptedDeviceFacts.h"

namespace capshot::test {
namespace {

// Gives each test its own host, data folder and game world. The two pictures differ in their grid,
// so GridSize alone tells whether the stored or the downloaded one is in use.
class CrossPromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<PromoWorld>(dataDir.path());
    // InfoFor also makes this host the trusted backend. That is why its plain http links are
    // accepted while those of a second PromoHost, on another port, are refused.
    info = game->InfoFor(host.Url("/"));
    oldSheet = MakePng(scratch.path(), 512, 768);
    goodSheet = MakePng(scratch.path(), 768, 256);
  }
  // The world goes first, while the host, the folders and the log it uses still exist.
  void TearDown() override { game.reset(); }

  // A complete answer, with the tracking links on this test's host. An empty imageLink asks for no
  // download, which suits tests that are about the other members.
  nlohmann::json Answer(const std::string& imageLink) {
    return {{"imageLink", imageLink},
            {"impressionLink", host.Url("/track/impression")},
            {"clickedLink", host.Url("/track/click")},
            {"name", "Lid Runner"},
            {"appId", "207"},
            {"bundleId", "com.tarvock.lidrunner"},
            {"campaignId", "spring-7"}};
  }
  std::filesystem::path sheetFile() const { return SheetFile(dataDir.path()); }

  SafeLog log;
  PromoHost host;
  TempDir dataDir;
  TempDir scratch;
  std::unique_ptr<PromoWorld> game;
  GameInfo info;
  // 512x768, which is two frames across and three down.
  std::string oldSheet;
  // 768x256, which is three frames across and one down.
  std::string goodSheet;
};

TEST_F(CrossPromoTest, ANewPictureReplacesTheStoredOneOnceItDecodes) {
  WriteSheet(dataDir.path(), oldSheet);
  host.SetPicture(goodSheet);
  host.SetAnswer(Answer(host.Url("/pic/sheet.png")));
  ASSERT_TRUE(game->Check(info));
  EXPECT_EQ(host.TokenSeen(), info.tarvockToken);
  EXPECT_EQ(ReadBytes(sheetFile()), goodSheet);
  EXPECT_TRUE(game->promo->IsCrossPromoReady());
  EXPECT_EQ(game->promo->GridSize(), (CrossPromoGrid{3, 1}));
  // The download has its own path, apart from the stored picture, and nothing may stay behind
  // there.
  EXPECT_FALSE(std::filesystem::exists(CrossPromo::DownloadPath()));
}

// Every bad answer keeps the stored picture, byte for byte, and the promotion shows it.
struct BadPicture {
  const char* name;
  std::string route;   // where imageLink points
  std::string bytes;   // what the host serves there
  const char* logged;  // part of the logged reason
};

TEST_F(CrossPromoTest, ABadPictureKeepsTheStoredOne) {
  PromoHost foreign;  // plain http on another port: neither https nor our backend
  foreign.SetPicture(goodSheet);
  // A valid picture with filler after it, over the limit by the picture's own size. It starts like
  // a good file, so its length is what gets it refused.
  std::string oversized = goodSheet + std::string(CrossPromoSheet::kMaxBytes, 'x');
  // Each expected text names the stage that must fail. The /cut/ route breaks the transfer itself,
  // while "cut picture" arrives complete and fails only in decoding. The 8192x8192 case is just a
  // header, so its size must be judged before any decoding. The 200 pixel width is below one 256
  // pixel frame although the height is enough. The file link names a picture that SetUp really
  // wrote, so a missing file cannot be the reason.
  const std::vector<BadPicture> cases = {
      {"oversized", host.Url("/pic/big.png"), oversized, "response larger than"},
      {"truncated", host.Url("/cut/sheet.png"), goodSheet, "remaining"},
      {"cut picture", host.Url("/pic/cut.png"), goodSheet.substr(0, goodSheet.size() / 2),
       "could not be decoded"},
      {"not a picture", host.Url("/pic/page.png"), "<html>captive portal</html>", "not a PNG or JPEG"},
      {"too many pixels", host.Url("/pic/huge.png"), PngHeaderOnly(8192, 8192), "more than 2048 a side"},
      {"smaller than a frame", host.Url("/pic/tiny.png"), MakePng(scratch.path(), 200, 900),
       "smaller than one"},
      {"non-https link", foreign.Url("/pic/sheet.png"), goodSheet, "neither https nor from our backend"},
      {"local file", "file://" + (scratch.path() / "made-768x256.png").string(), goodSheet,
       "neither https nor from our backend"},
  };
  for (const BadPicture& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so a picture wrongly replaced in one cannot spoil the next.
    WriteSheet(dataDir.path(), oldSheet);
    host.SetPicture(c.bytes);
    host.SetAnswer(Answer(c.route));
    // Two cases expect the same text, so the log must gain a line in this round; one left by an
    // earlier case does not count.
    const size_t errorsBefore = log.Count(c.logged);
    ASSERT_TRUE(game->Check(info));
    EXPECT_EQ(ReadBytes(sheetFile()), oldSheet);
    EXPECT_FALSE(std::filesystem::exists(CrossPromo::DownloadPath()));
    EXPECT_TRUE(game->promo->IsCrossPromoReady());
    EXPECT_EQ(game->promo->GridSize(), (CrossPromoGrid{2, 3}));
    EXPECT_GT(log.Count(c.logged), errorsBefore);
    // The rest of the answer is still taken.
    EXPECT_EQ(game->promo->GetGameName(), "Lid Runner");
  }
  // No request arrived at all, so the link was refused before anything was fetched.
  EXPECT_EQ(foreign.Hits("/pic/sheet.png"), 0);
}

// With nothing stored there is no picture to fall back on, so the promotion must not report itself
// ready even though the answer itself was fine.
TEST_F(CrossPromoTest, AFailedFirstDownloadLeavesNoPromotion) {
  host.SetPicture("not a picture");
  host.SetAnswer(Answer(host.Url("/pic/sheet.png")));
  ASSERT_TRUE(game->Check(info));
  EXPECT_FALSE(std::filesystem::exists(sheetFile()));
  EXPECT_FALSE(game->promo->IsCrossPromoReady());
}

TEST_F(CrossPromoTest, GridSizeIsWholeFramesAcrossAndDown) {
  struct Case {
    int width, height;
    CrossPromoGrid grid;
  };
  // Frames are 256 pixels square and leftovers are ignored: 600x300 gives 600 / 256 = 2 and 300 /
  // 256 = 1. A side of 2048 is the largest accepted and gives 8 frames.
  for (const Case& c :
       {Case{512, 768, {2, 3}}, Case{600, 300, {2, 1}}, Case{256, 256, {1, 1}}, Case{2048, 300, {8, 1}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The backend is unreachable: the stored picture is used all the same.
    WriteSheet(dataDir.path(), MakePng(scratch.path(), c.width, c.height));
    ASSERT_TRUE(game->Check(game->InfoFor("http://127.0.0.1:" + std::to_string(DeadPort()) + "/")));
    EXPECT_TRUE(game->promo->IsCrossPromoReady());
    EXPECT_EQ(game->promo->GridSize(), c.grid);
  }
  EXPECT_TRUE(log.Contains("Error: "));
}

TEST_F(CrossPromoTest, AnUnreadableStoredPictureIsNotShown) {
  WriteSheet(dataDir.path(), "garbage");
  // The empty object is a valid answer with no image link, so whether the promotion is ready
  // depends on the stored file alone.
  host.SetAnswer(nlohmann::json::object());
  ASSERT_TRUE(game->Check(info));
  EXPECT_FALSE(game->promo->IsCrossPromoReady());
  EXPECT_TRUE(log.Contains("ready error: not a PNG or JPEG picture"));
}

TEST_F(CrossPromoTest, EmptyMembersKeepWhatWasKnown) {
  WriteSheet(dataDir.path(), oldSheet);
  host.SetAnswer(Answer(""));
  ASSERT_TRUE(game->Check(info));
  EXPECT_EQ(ReadBytes(sheetFile()), oldSheet);  // an empty imageLink downloads nothing
  EXPECT_EQ(game->promo->GetGameName(), "Lid Runner");
  EXPECT_EQ(game->promo->BundleID(), "com.tarvock.lidrunner");
  EXPECT_EQ(game->promo->ImpressionLink(), host.Url("/track/impression"));
  EXPECT_TRUE(game->promo->IsCrossPromoReady());

  // Only the name has a new value. The ids and the tap link are empty, and impressionLink and
  // appId are missing altogether; both forms must leave the earlier values alone.
  host.SetAnswer(
      {{"imageLink", ""}, {"name", "Cap Quest"}, {"bundleId", ""}, {"campaignId", ""}, {"clickedLink", ""}});
  ASSERT_TRUE(game->Check(info));
  EXPECT_EQ(game->promo->GetGameName(), "Cap Quest");
  EXPECT_EQ(game->promo->BundleID(), "com.tarvock.lidrunner");
  EXPECT_EQ(game->promo->CampaignId(), "spring-7");
  EXPECT_EQ(game->promo->ClickedLink(), host.Url("/track/click"));
  EXPECT_EQ(game->promo->AppId(), "207");
  EXPECT_EQ(ReadBytes(sheetFile()), oldSheet);
}

TEST_F(CrossPromoTest, HostileMembersAreRefusedAndTheRestTaken) {
  WriteSheet(dataDir.path(), oldSheet);
  // A good answer goes first, so there are known values for the refused members to fall back to.
  host.SetAnswer(Answer(""));
  ASSERT_TRUE(game->Check(info));

  PromoHost foreign;
  // Each member is judged by itself. The links fail for pointing at another host and at a local
  // file, and the package id for characters that would add parameters to the store address, while
  // the name and campaign are accepted.
  host.SetAnswer({{"imageLink", ""},
                  {"impressionLink", foreign.Url("/track/impression")},
                  {"clickedLink", "file:///etc/passwd"},
                  {"name", "Evil Game"},
                  {"bundleId", "com.evil&referrer=x;reboot"},
                  {"campaignId", "c2"}});
  ASSERT_TRUE(game->Check(info));
  EXPECT_EQ(game->promo->BundleID(), "com.tarvock.lidrunner");
  EXPECT_EQ(game->promo->ImpressionLink(), host.Url("/track/impression"));
  EXPECT_EQ(game->promo->ClickedLink(), host.Url("/track/click"));
  EXPECT_EQ(game->promo->GetGameName(), "Evil Game");
  EXPECT_TRUE(log.ContainsError("refused a promoted package id"));
  EXPECT_TRUE(log.ContainsError("refused a promotion impression link"));
  EXPECT_TRUE(log.ContainsError("refused a promotion tap link"));

  game->promo->OnCrossImpression();
  game->promo->OnCrossPromoTap();
  // Waiting for the tap call gives the impression call, sent just before it, time to go out before
  // the other host's count is read.
  ASSERT_TRUE(PumpUntil(game->world(), [&] { return host.Hits("/track/click") == 1; }));
  EXPECT_EQ(foreign.Hits("/track/impression"), 0);
  // The page joins the package kept from the first answer with the campaign c2 taken from the
  // second.
  EXPECT_EQ(
      game->links->opened,
      (std::vector<std::string>{"market://details?id=com.tarvock.lidrunner&referrer=campaign_id%253Dc2"}));
}

TEST_F(CrossPromoTest, AHostilePackageWithNothingBeforeOpensNoStorePage) {
  // "evil" is refused as a package id, and no earlier one is known, so BundleID stays empty and a
  // tap has no page to open.
  host.SetAnswer({{"name", "Evil Game"}, {"bundleId", "evil"}, {"clickedLink", host.Url("/track/click")}});
  ASSERT_TRUE(game->Check(info));
  EXPECT_TRUE(game->promo->BundleID().empty());
  game->promo->OnCrossPromoTap();
  EXPECT_TRUE(game->links->opened.empty());
  EXPECT_TRUE(log.ContainsError("no promoted game to open"));
}

TEST_F(CrossPromoTest, TapOpensTheStorePageWithOrWithoutCampaign) {
  struct Case {
    const char* name;
    nlohmann::json answer;
    std::string page;
    int clickCalls;
  };
  // The referrer is encoded twice. In "a&b=c d" the "&" becomes %26 and then %2526, "=" becomes
  // %3D and then %253D, and the space becomes %20 and then %2520. Without a campaign the referrer
  // is left out entirely.
  const std::vector<Case> cases = {
      {"with campaign",
       {{"bundleId", "com.tarvock.lidrunner"},
        {"campaignId", "spring-7"},
        {"clickedLink", host.Url("/track/click")}},
       "market://details?id=com.tarvock.lidrunner&referrer=campaign_id%253Dspring-7",
       1},
      {"campaign needing encoding",
       {{"bundleId", "com.a.b"}, {"campaignId", "a&b=c d"}, {"clickedLink", host.Url("/track/click")}},
       "market://details?id=com.a.b&referrer=campaign_id%253Da%2526b%253Dc%2520d",
       1},
      {"without campaign",
       {{"bundleId", "com.tarvock.lidrunner"}, {"clickedLink", host.Url("/track/click")}},
       "market://details?id=com.tarvock.lidrunner",
       1},
      {"without tap link",
       {{"bundleId", "com.tarvock.lidrunner"}, {"campaignId", "spring-7"}},
       "market://details?id=com.tarvock.lidrunner&referrer=campaign_id%253Dspring-7",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run each time: members once known are kept for the process.
    game.reset();
    // The new world also installs a new links recorder, so its list holds only the page opened by
    // this case.
    game = std::make_unique<PromoWorld>(dataDir.path());
    info = game->InfoFor(host.Url("/"));
    host.SetAnswer(c.answer);
    ASSERT_TRUE(game->Check(info));
    // The host outlives the worlds and keeps counting across cases, so only the increase is
    // checked.
    const int clicksBefore = host.Hits("/track/click");
    game->promo->OnCrossPromoTap();
    EXPECT_EQ(game->links->opened, std::vector<std::string>{c.page});
    // Each case must have a bundleId, because operator[] on a const json object requires the key
    // to exist.
    EXPECT_EQ(game->QueuedEvents("clicked_cross_promo"), std::vector<std::string>{c.answer["bundleId"]});
    if (c.clickCalls > 0) {
      EXPECT_TRUE(
          PumpUntil(game->world(), [&] { return host.Hits("/track/click") == clicksBefore + c.clickCalls; }));
    } else {
      EXPECT_EQ(engine::Http::Client()->Pending(), 0u);  // no tracking call went out
    }
  }
}

TEST_F(CrossPromoTest, ABrokenAnswerKeepsEverything) {
  WriteSheet(dataDir.path(), oldSheet);
  host.SetAnswer(Answer(""));
  ASSERT_TRUE(game->Check(info));
  // The text stops in the middle of the object. It fails to parse as a whole, so no member is
  // updated.
  host.SetRawAnswer("{\"imageLink\": ");
  ASSERT_TRUE(game->Check(info));
  EXPECT_EQ(game->promo->GetGameName(), "Lid Runner");
  EXPECT_TRUE(game->promo->IsCrossPromoReady());
  EXPECT_TRUE(log.ContainsError("the promotion answer is not a JSON object"));
}

TEST_F(CrossPromoTest, OneCheckAtATime) {
  // The slow answer keeps the first check running when the second call comes, which must then be
  // ignored and not queued.
  host.delayMs = 300;
  host.SetAnswer(Answer(""));
  game->promo->CheckCrossPromoLink(info);
  game->promo->CheckCrossPromoLink(info);
  ASSERT_TRUE(PumpUntil(game->world(), [&] { return !game->promo->IsChecking(); }));
  EXPECT_EQ(host.Hits("/player/promo/fetch"), 1);
}

TEST_F(CrossPromoTest, DestroyedBeforeTheAnswerNothingRuns) {
  WriteSheet(dataDir.path(), oldSheet);
  // Longer than the single frame run below, so the request is still waiting when its owner is
  // destroyed.
  host.delayMs = 400;
  host.SetPicture(goodSheet);
  host.SetAnswer(Answer(host.Url("/pic/sheet.png")));
  game->promo->CheckCrossPromoLink(info);
  game->world().RunFrame(1.0 / 60);
  engine::HttpClient* client = engine::Http::Client();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->Pending(), 1u);
  game->world().scene().Destroy(&game->promo->gameObject());
  // The component is gone with its object, so the pointer must not be used from here on.
  game->promo = nullptr;
  EXPECT_EQ(client->Pending(), 0u);  // the request went with its owner
  // Frames while the answer would have come.
  for (int i = 0; i < 60; ++i) {
    // Sixty rounds of at least 10 ms are 600 ms or more, past the 400 ms at which the host would
    // have answered.
    game->world().RunFrame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A picture request would mean that the answer was still handled after the owner was destroyed.
  EXPECT_EQ(host.Hits("/pic/sheet.png"), 0);
  EXPECT_EQ(ReadBytes(sheetFile()), oldSheet);
}

TEST_F(CrossPromoTest, DestroyedDuringTheDownloadTheStoredPictureStays) {
  WriteSheet(dataDir.path(), oldSheet);
  host.pictureDelayMs = 400;
  host.SetPicture(goodSheet);
  host.SetAnswer(Answer(host.Url("/pic/sheet.png")));
  game->promo->CheckCrossPromoLink(info);
  // The host counts a request before it waits, so one hit means that the picture was asked for but
  // is still up to 400 ms away. Destroying the object now falls in the middle of the download.
  ASSERT_TRUE(PumpUntil(game->world(), [&] { return host.Hits("/pic/sheet.png") == 1; }));
  game->world().scene().Destroy(&game->promo->gameObject());
  game->promo = nullptr;
  for (int i = 0; i < 60; ++i) {
    game->world().RunFrame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadBytes(sheetFile()), oldSheet);
  EXPECT_FALSE(std::filesystem::exists(CrossPromo::DownloadPath()));
  EXPECT_EQ(engine::Http::Client()->Pending(), 0u);
}

TEST_F(CrossPromoTest, DestroyedWhileATrackingCallIsOut) {
  host.SetAnswer(Answer(""));
  ASSERT_TRUE(game->Check(info));
  game->promo->OnCrossImpression();
  game->promo->OnCrossImpression();  // replaces the first
  // One request and not two: a second impression cancels the call that is still out.
  EXPECT_EQ(engine::Http::Client()->Pending(), 1u);
  game->world().scene().Destroy(&game->promo->gameObject());
  game->promo = nullptr;
  EXPECT_EQ(engine::Http::Client()->Pending(), 0u);
  // These frames give a late callback the chance to run; none may reach the destroyed component.
  for (int i = 0; i < 10; ++i) game->world().RunFrame(1.0 / 60);
}

// Offline nothing is asked for: the stored picture shows on the check's own frame, whatever the
// machine's speed (a headless replay must come out the same on every machine).
TEST_F(CrossPromoTest, OfflineTheStoredPictureShowsAtOnceWithoutARequest) {
  auto& facts = platform::DeviceFacts::Install(std::make_unique<platform::ScriptedDeviceFacts>());
  // The device facts are shared by the whole process, so the desktop ones are put back when the
  // test's scope ends, or later tests would run offline.
  struct RestoreFacts {
    ~RestoreFacts() { platform::DeviceFacts::Install(std::make_unique<platform::DesktopDeviceFacts>()); }
  } restore;
  facts.networkReachable = false;
  WriteSheet(dataDir.path(), oldSheet);
  host.SetPicture(goodSheet);
  // The host has a newer picture ready. Had it been asked, the grid would be 3 by 1 and not the
  // stored 2 by 3.
  host.SetAnswer(Answer(host.Url("/pic/sheet.png")));

  game->promo->CheckCrossPromoLink(info);
  // No frame has run since the call, so the check must have finished inside it.
  EXPECT_FALSE(game->promo->IsChecking());
  EXPECT_TRUE(game->promo->IsCrossPromoReady());
  EXPECT_EQ(game->promo->GridSize(), (CrossPromoGrid{2, 3}));
  // Frames in which a request put off until later would still go out and be counted by the host.
  for (int i = 0; i < 10; ++i) game->world().RunFrame(1.0 / 60);
  EXPECT_EQ(host.Hits("/player/promo/fetch"), 0);
  EXPECT_EQ(host.Hits("/pic/sheet.png"), 0);
  EXPECT_EQ(ReadBytes(sheetFile()), oldSheet);
}

}  // namespace
}  // namespace capshot::test
