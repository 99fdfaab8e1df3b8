/*
 * Tests how a link leaves the game: an address handed to Links::Open is checked first, and only an
 * accepted one reaches the installed opener. The fixture gives each test a fresh world and a log
 * capture. The tests install the desktop opener, which logs the address and shows a notice, or a
 * scripted one that records what reaches it. Install returns a reference to the concrete opener,
 * so a test can act through the static Open and then look inside the object.
 */
#include "platform/links/DesktopLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "platform/links/Links.h"
#include "platform/links/ScriptedLinks.h"
#include "support/LogCapture.h"

namespace platform {
namespace {

class LinksTest : public ::testing::Test {
 protected:
  LinksTest() { engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art"); }
  void Frames(double seconds) {
    // The count is cut to whole frames, so half a second runs 30 of them.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.RunFrame(1.0 / 60);
  }
  engine::World world;
  capshot::test::LogCapture log;
};

TEST_F(LinksTest, DesktopLogsTheAddressAndShowsANoticeThatGoesAway) {
  auto& links = Links::Install(std::make_unique<DesktopLinks>());
  ASSERT_TRUE(Links::Open("market://details?id=com.tarvock.lidrunner&referrer=campaign_id%253Dhouse-1"));
  EXPECT_TRUE(
      log.Contains("would open market://details?id=com.tarvock.lidrunner&referrer=campaign_id%253Dhouse-1"));
  ASSERT_NE(links.notice(), nullptr);
  EXPECT_TRUE(links.notice()->IsShown());
  EXPECT_EQ(links.notice()->shownAddress(), "com.tarvock.lidrunner");  // a store page names its package
  EXPECT_EQ(links.notice()->shownTitle(), DefaultDesktopLinkText(DesktopLinkText::StorePage));

  // Stops half a second short of the limit, then goes half a second past it, so the check does not
  // depend on the exact closing frame.
  Frames(DesktopLinkNotice::kShowSeconds - 0.5);
  EXPECT_TRUE(links.notice()->IsShown());
  Frames(1);
  EXPECT_FALSE(links.notice()->IsShown());

  // A second address reuses the same notice, shortened when long.
  DesktopLinkNotice* notice = links.notice();
  // 20 + 200 + 4 = 224 characters. The checks on both ends below show that the cut falls in the
  // middle.
  const std::string longPage = "https://example.com/" + std::string(200, 'a') + "/end";
  ASSERT_TRUE(Links::Open(longPage));
  EXPECT_EQ(links.notice(), notice);
  EXPECT_TRUE(notice->IsShown());
  EXPECT_LE(notice->shownAddress().size(), DesktopLinkNotice::kMaxShownChars);
  EXPECT_EQ(notice->shownAddress().substr(0, 20), "https://example.com/");
  EXPECT_EQ(notice->shownAddress().substr(notice->shownAddress().size() - 4), "/end");
}

TEST_F(LinksTest, RefusedAddressesNeverReachTheOpener) {
  auto& links = Links::Install(std::make_unique<ScriptedLinks>());
  for (const char* url : {"market://details?id=com.evil;reboot", "market://details?id=com.a.b&referrer=a b",
                          "http://example.com/", "file:///etc/passwd", "intent://scan/#Intent;end"})
    EXPECT_FALSE(Links::Open(url)) << url;
  EXPECT_TRUE(links.opened.empty());
  EXPECT_TRUE(log.ContainsError("refused to open"));
  EXPECT_FALSE(log.Contains("com.evil"));  // an address from outside is not echoed into the log

  EXPECT_TRUE(Links::Open("https://example.com/community"));
  // The address passes the check and is still recorded by the opener; only the result of Open
  // turns false.
  links.fail = true;
  EXPECT_FALSE(Links::Open("market://details?id=com.a.b"));
  EXPECT_EQ(links.opened,
            (std::vector<std::string>{"https://example.com/community", "market://details?id=com.a.b"}));
}

TEST_F(LinksTest, EveryWorldStartsWithTheDesktopOpener) {
  EXPECT_FALSE(Links::HasInstance());
  // Get makes the opener on first use, so HasInstance has to be asked before this call as well as
  // after it.
  EXPECT_NE(dynamic_cast<DesktopLinks*>(&Links::Get()), nullptr);
  EXPECT_TRUE(Links::HasInstance());
}

}  // namespace
}  // namespace platform
