// The social screens at 9:16 and 9:19.5, written as PNG files (into $CAPSHOT_SHOTS_DIR, or a temporary
// folder) for a person to look at: the send tab (logged in and out), the inbox (full and empty), the
// end screen's Facebook offers and the desktop network's login and invite dialog. Each shot's buttons
// stay on the screen without two of them overlapping.
#include <gtest/gtest.h>

#include "SocialBackendKit.h"
#include "engine/ui/Button.h"
#include "game/play/InGameManager.h"
#include "game/screens/SocialScreens.h"
#include "game/social/FacebookManager.h"
#include "game/social/GiftingTab.h"
#include "game/social/SocialMenu.h"
#include "levelcheck/LevelSession.h"
#include "platform/social/DesktopSocialCard.h"
#include "platform/social/DesktopSocialSdk.h"
#include "support/ShotAspects.h"

namespace capshot::test {
namespace {

using Size = ShotAspect;

// The null check has to come before activeInHierarchy() is called. A fatal assertion leaves only
// the function it stands in, so after a failure here the test is marked failed but its body still
// goes on to the next shot.
void CheckButtons(engine::GameObject* top) {
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->activeInHierarchy()) << top->name();
  ExpectButtonsOnScreenApart(top);
}

// Builds one gift message as JSON text. dump() escapes quotes and line breaks, so a text holding
// both, as g2's does, can be joined into the hand-written array of the server's reply and still
// parse.
std::string Gift(const std::string& id, const std::string& from, const std::string& text) {
  nlohmann::json j{{"messageId", id},       {"fromFacebookId", from},   {"message", "1 heart"},
                   {"messageType", "gift"}, {"messageState", "unread"}, {"expiredAt", 1800000000000},
                   {"text", text}};
  return j.dump();
}

class SocialScreensScreenshots : public ::testing::TestWithParam<Size> {
 protected:
  // The picture is written before the buttons are checked, so a layout that fails still leaves its
  // PNG to look at. The file name joins the shot and the aspect, for example social_send_9x16.png.
  void Shot(engine::World& world, const std::string& name, engine::GameObject* top) {
    SCOPED_TRACE(name);
    SaveShot(world, ShotsDir("capshot-social-shots") / (name + "_" + GetParam().name + ".png"));
    CheckButtons(top);
  }
  // An empty base keeps the address from the settings. `loggedIn` has an effect only together with
  // `scripted`: without the scripted network nothing is installed, and the scene's `social`
  // pointer stays null.
  std::unique_ptr<SocialTestScene> Scene(const std::string& base, bool loggedIn, bool scripted = true) {
    SocialSceneOptions options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.backendBase = base;
    options.startLoggedIn = loggedIn;
    options.scriptedSocial = scripted;
    options.user = kAlex;
    auto scene = std::make_unique<SocialTestScene>(
        dirs.emplace_back(std::make_unique<TempDir>())->File("data"), options);
    return scene;
  }
  // Data folders of the scenes made by Scene(). They belong to the fixture, so they outlive the
  // scene, which is a local of the test body and is destroyed first.
  std::vector<std::unique_ptr<TempDir>> dirs;
};

TEST_P(SocialScreensScreenshots, TheSendTabAndTheInbox) {
  // Two replies in order: three gifts for the first look at the inbox, then an empty list for the
  // look after the refresh at the end of the test.
  RecordingServer server(
      {{200, "[" + Gift("g1", "1002", "Robin sent you a gift! Check it out!") + "," +
                 Gift("g2", "1003", "<sprite name=\"gem\"> Sam sent you\na gift and a very long note") + "," +
                 Gift("g3", "1004", "Kai sent you a gift! Check it out!") + "]"},
       {200, "[]"}});
  auto scene = Scene(server.Base(), true);
  // Five friends but only four picture addresses: Noor has none, so that row shows what a friend
  // without a picture looks like.
  scene->social->script.friendList = {{"1002", "Robin Fizz", server.PictureUrl(1)},
                                      {"1003", "Sam Bubbles", server.PictureUrl(2)},
                                      {"1004", "Kai Popper", server.PictureUrl(3)},
                                      {"1005", "Mia Sparkle-Longname-Fizzypop", server.PictureUrl(4)},
                                      {"1006", "Noor", ""}};
  SocialMenu* menu = SocialScreens::Open(scene->world());
  ASSERT_NE(menu, nullptr);
  const GiftRowPool& send = menu->sendTab->pool();
  // Pictures arrive from a server, so the test waits for a state and not for a fixed time. A row
  // whose Initial is switched off counts as having its picture; Noor's keeps its initial, hence
  // five rows and four pictures.
  ASSERT_TRUE(PumpUntil(scene->world(), [&] {
    int pictures = 0;
    for (const auto& row : send.items()) pictures += row && !row->Initial->gameObject().activeSelf();
    return send.ShownCount() == 5 && pictures == 4;
  }));
  scene->Settle(0.6);
  GiftFriendItem* sam = nullptr;
  for (const auto& row : send.items())
    if (row->itemID == "1003") sam = row.get();
  ASSERT_NE(sam, nullptr);
  // The state is set on the row itself, without a tap or a request, so one shot shows a sent row
  // beside unsent ones.
  sam->SetState(GiftFriendItem::State::Sent);  // one gift gone out already
  Shot(scene->world(), "social_send", menu->sendTab->gameObject().parent());

  menu->ShowTab(SocialMenu::Tab::Inbox);
  const GiftRowPool& inbox = menu->inboxTab->pool();
  ASSERT_TRUE(PumpUntil(scene->world(), [&] { return inbox.ShownCount() == 3; }));
  scene->Settle(0.6);
  // Sam's words are shown as plain text: the tag cannot draw a gem.
  for (const auto& row : inbox.items())
    if (row->itemID == "g2") {
      // rfind with position 0 tests for a prefix. The three bytes are the full-width less-than
      // sign in UTF-8, which takes the place of the plain one and so keeps the tag from being read
      // as markup.
      EXPECT_EQ(row->Detail->text().rfind("\xEF\xBC\x9Csprite", 0), 0u);
    }
  Shot(scene->world(), "social_inbox", menu->inboxTab->gameObject().parent());

  // The inbox is left and entered again after the refresh call. The wait then ends only when the
  // tab's empty notice is active, which needs the three earlier gifts to be gone.
  Messenger::Instance()->ForceRefreshGifts();
  menu->ShowTab(SocialMenu::Tab::Send);
  menu->ShowTab(SocialMenu::Tab::Inbox);
  ASSERT_TRUE(PumpUntil(scene->world(), [&] { return menu->inboxTab->EmptyObject->activeSelf(); }));
  scene->Settle(0.3);
  Shot(scene->world(), "social_inbox_empty", menu->inboxTab->gameObject().parent());
}

TEST_P(SocialScreensScreenshots, LoggedOutAndTheDesktopLoginDialog) {
  // No scripted network here: the test needs the desktop SDK, and the cast further down yields
  // null for a different one.
  auto scene = Scene("", false, false);
  SocialMenu* menu = SocialScreens::Open(scene->world());
  ASSERT_NE(menu, nullptr);
  scene->Settle(0.6);
  EXPECT_TRUE(menu->sendTab->NotLoginContent->activeSelf());
  Shot(scene->world(), "social_logged_out", menu->gameObject().parent());

  scene->Tap(menu->loginButton);
  scene->Settle(0.3);
  auto* sdk = dynamic_cast<platform::DesktopSocialSdk*>(&platform::SocialSdk::Get());
  ASSERT_NE(sdk, nullptr);
  ASSERT_TRUE(sdk->card() && sdk->card()->IsOpen());
  Shot(scene->world(), "desktop_social_login", &sdk->card()->gameObject());
  scene->Tap(&sdk->card()->acceptButton()->gameObject());
  scene->Settle(0.6);
  ASSERT_TRUE(FBManager::Instance()->HasAccessToken());

  // The invite goes straight to the SDK with an empty list of recipients. It needs the login made
  // just before, and it opens the same card that asked for the login.
  FBManager::Sdk().AppRequest(FacebookManager::INVITE_MESSAGE, {});
  scene->Settle(0.3);
  ASSERT_TRUE(sdk->card()->IsOpen());
  Shot(scene->world(), "desktop_social_invite", &sdk->card()->gameObject());
}

TEST_P(SocialScreensScreenshots, TheEndScreensFacebookOffers) {
  levelcheck::LevelSession session{CAPSHOT_SOURCE_DIR "/assets/streaming",
                                   CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  // LevelSession is given only its two paths, so the screen size is set by hand, before the level
  // is played and the end screen comes up.
  session.world().screen() = {GetParam().width, GetParam().height};
  ASSERT_TRUE(session.Attempt(1, {{0, 0.3}}).passed);
  InGameManager* manager = InGameManager::Instance();
  ASSERT_TRUE(session.world().RunUntil([&] { return manager->endScreen.resultPanel->activeSelf(); }, 3));
  session.world().RunSeconds(2);
  // The offers are switched by hand, so the shots do not depend on which one the game picked for
  // this result. Connect and invite are shown in turn, never together.
  for (engine::GameObject* offer : {manager->endScreen.btnSpin, manager->endScreen.btnFacebookInvite})
    offer->SetActive(false);
  manager->endScreen.btnFacebookConnect->SetActive(true);
  session.world().RunSeconds(0.5);
  Shot(session.world(), "result_facebook_connect", manager->endScreen.resultPanel);
  manager->endScreen.btnFacebookConnect->SetActive(false);
  manager->endScreen.btnFacebookInvite->SetActive(true);
  session.world().RunSeconds(0.5);
  Shot(session.world(), "result_facebook_invite", manager->endScreen.resultPanel);
}

INSTANTIATE_TEST_SUITE_P(Aspects, SocialScreensScreenshots,
                         ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           // GoogleTest allows no dot in a test name, so "9x19.5" cannot be used
                           // here. Each height other than 960 becomes Tall19; a third size needs a
                           // name of its own, since duplicate names are rejected.
                           return std::string(info.param.height == 960 ? "Tall16" : "Tall19");
                         });

}  // namespace
}  // namespace capshot::test
