/*
 * Drives the desktop social SDK through an account file on disk, a card that is tapped as a player
 * would tap it, signed sessions, graph answers and invites. The fixture builds a headless world
 * and installs an SDK whose clock and account file belong to the test. Time can therefore be moved
 * on, and a new run is played by installing another SDK on the same file. Initialize loads the
 * account and comes before any login. Answers arrive through callbacks on later frames, so the
 * tests run the world before they look at them.
 */
#include "platform/social/DesktopSocialSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/crypto/SignedToken.h"
#include "engine/files/WholeFile.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/social/DesktopSocialCard.h"
#include "platform/social/SocialAnalytics.h"
#include "platform/social/SocialSdk.h"
#include "support/TempDir.h"

namespace platform {
namespace {

constexpr const char* kSigningKey = "desktop-test-key";
// A fixed time in seconds, so that expiry times can be compared exactly.
constexpr std::int64_t kSdkNow = 1'800'000'000;

class DesktopSocialTest : public ::testing::Test {
 protected:
  DesktopSocialTest() {
    world.screen() = {540, 960};
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
    engine::GraphicsSystems g = engine::InstallHeadlessGraphics(world);
    input = &g.input;
    world.scene().CreateObject("Main Camera")->AddComponent<engine::Camera>();
    sdk = &MakeSdk();
  }

  // Installs an SDK in place of the one before it, so the caller has to store the new address in
  // sdk. The clock reads the fixture's now on each call, which means that changing now moves the
  // SDK's time without making it again.
  DesktopSocialSdk& MakeSdk(std::string key = kSigningKey) {
    auto made = std::make_unique<DesktopSocialSdk>(DesktopSocialSettings{std::move(key), accountFile()});
    made->SetClock([this] { return now; });
    return SocialSdk::Install(std::move(made));
  }
  std::string accountFile() const { return dir.File("account.json"); }

  // Sends the press and the release in separate frames at the button's centre, then runs three
  // more frames so that the answer can arrive. A null button fails the test but returns from this
  // helper only, and the caller goes on.
  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    world.RunFrame(1.0 / 60);
    auto& rt = *button->gameObject().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt.gameObject().GetComponentInParent<engine::Canvas>();
    // The centre starts in the button's own space, is moved into canvas space by its transform,
    // and is then turned into the screen position that pointer events use.
    const engine::Vec2 at = canvas->CanvasToScreen(rt.transform().TransformPoint(rt.rect().Center()));
    world.input().PushPointer({engine::RawPointerEvent::Type::Down, 0, at});
    world.RunFrame(1.0 / 60);
    world.input().PushPointer({engine::RawPointerEvent::Type::Up, 0, at});
    world.RunFrames(3);
  }

  // Logs in through the card, as a player would.
  SocialLoginResult LogIn() {
    std::optional<SocialLoginResult> got;
    sdk->LogInWithReadPermissions({"public_profile", "user_friends"},
                                  [&](const SocialLoginResult& r) { got = r; });
    world.RunFrames(2);
    EXPECT_TRUE(sdk->card() && sdk->card()->IsOpen());
    Tap(sdk->card()->acceptButton());
    EXPECT_TRUE(got.has_value());
    // A login without an answer becomes an error result, so a caller that asserts an empty error
    // stops there instead of reading an empty optional.
    return got.value_or(SocialLoginResult{false, "no answer"});
  }

  // Makes one request and gives it two frames to be answered. It also holds the SDK to the rule
  // that the callback does not run inside GraphGet itself.
  SocialGraphResult Graph(const std::string& path) {
    std::optional<SocialGraphResult> got;
    sdk->GraphGet(path, [&](const SocialGraphResult& r) { got = r; });
    EXPECT_FALSE(got.has_value()) << "answered inside the call";
    world.RunFrames(2);
    EXPECT_TRUE(got.has_value());
    return got.value_or(SocialGraphResult{"no answer", ""});
  }

  capshot::test::TempDir dir;
  engine::World world;
  engine::InputRouter* input = nullptr;
  DesktopSocialSdk* sdk = nullptr;
  std::int64_t now = kSdkNow;
};

TEST_F(DesktopSocialTest, AMissingAccountFileIsMadeWithTheDefaultAccount) {
  bool initialised = false;
  sdk->Initialize([&] { initialised = true; });
  EXPECT_FALSE(initialised);  // never inside the call
  world.RunFrames(2);
  EXPECT_TRUE(initialised);
  const auto text = engine::ReadWholeFile(accountFile());
  ASSERT_TRUE(text.has_value());
  const auto account = DesktopSocialAccount::Parse(*text);
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(account->me.id, DesktopSocialAccount::Default().me.id);
  EXPECT_EQ(account->friends.size(), 3u);
  EXPECT_FALSE(sdk->IsLoggedIn());
}

TEST_F(DesktopSocialTest, AnEditedAccountKeepsOnlyFriendsWithDigitIdsAndAName) {
  // The SDK already exists here, but the file is read in Initialize, so it has to be written
  // before that call.
  std::ofstream(accountFile()) << R"({"id":"555","name":"Dev","avatar":"","friends":[
      {"id":"556","name":"Ok"},{"id":"../x","name":"Bad"},{"id":"557"},{"id":"556","name":"Twice"}]})";
  sdk->Initialize();
  ASSERT_TRUE(LogIn().error.empty());
  const auto friends = nlohmann::json::parse(Graph("/me/friends?fields=picture{url},name").rawResult);
  // One of four entries is left: "../x" is not made of digits, 557 has no name, and the second 556
  // repeats an id already taken. The total count follows the kept list, not the file.
  ASSERT_EQ(friends["data"].size(), 1u);
  EXPECT_EQ(friends["data"][0]["id"], "556");
  EXPECT_EQ(friends["summary"]["total_count"], 1);
}

TEST_F(DesktopSocialTest, AnUnreadableAccountFileIsSetAsideAndReplaced) {
  std::ofstream(accountFile()) << "{not json";
  sdk->Initialize();
  EXPECT_EQ(sdk->account().me.id, DesktopSocialAccount::Default().me.id);
  // The old text is kept under a new name, so a hand-edited file with a typing error is not lost.
  EXPECT_EQ(engine::ReadWholeFile(accountFile() + ".unreadable").value_or(""), "{not json");
}

TEST_F(DesktopSocialTest, AcceptingTheCardIssuesASignedSessionForTheAccount) {
  sdk->Initialize();
  world.RunFrames(2);
  const SocialLoginResult result = LogIn();
  EXPECT_FALSE(result.cancelled);
  EXPECT_TRUE(result.error.empty());
  ASSERT_TRUE(sdk->IsLoggedIn());
  const auto token = sdk->CurrentAccessToken();
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(token->userId, sdk->account().me.id);
  EXPECT_EQ(token->permissions, (std::vector<std::string>{"public_profile", "user_friends"}));
  EXPECT_EQ(token->expiresAt, kSdkNow + DesktopSocialSdk::kTokenLifetimeSeconds);
  // The token is checked against the test's fixed time, not the real one, and with the key the SDK
  // was given. A different key must reject the same token.
  const auto claims = engine::VerifyClaimsToken(kSigningKey, token->tokenString, kSdkNow);
  ASSERT_TRUE(claims.has_value());
  EXPECT_EQ(claims->subject, token->userId);
  EXPECT_FALSE(engine::VerifyClaimsToken("another-key", token->tokenString, kSdkNow).has_value());
  EXPECT_FALSE(sdk->card()->IsOpen());
  // The file keeps that the player stayed logged in, never the session itself.
  const std::string file = engine::ReadWholeFile(accountFile()).value_or("");
  EXPECT_EQ(file.find(token->tokenString), std::string::npos);
  // This matches the exact spacing of the written JSON, so a change in how the file is printed
  // breaks the check.
  EXPECT_NE(file.find("\"loggedIn\": true"), std::string::npos);
}

TEST_F(DesktopSocialTest, TheNextRunIsLoggedInWithAFreshSessionAndLogOutEndsIt) {
  sdk->Initialize();
  ASSERT_TRUE(LogIn().error.empty());
  const std::string first = sdk->CurrentAccessToken()->tokenString;
  // Moving the clock gives the second session a later expiry: 1,800,000,100 plus the lifetime.
  now += 100;
  sdk = &MakeSdk();  // a new run on the same account file
  // A saved login takes effect in Initialize, not when the SDK is made, and it needs no card.
  EXPECT_FALSE(sdk->IsLoggedIn());
  sdk->Initialize();
  ASSERT_TRUE(sdk->IsLoggedIn());
  EXPECT_NE(sdk->CurrentAccessToken()->tokenString, first);
  EXPECT_EQ(sdk->CurrentAccessToken()->expiresAt, kSdkNow + 100 + DesktopSocialSdk::kTokenLifetimeSeconds);
  sdk->LogOut();
  EXPECT_FALSE(sdk->IsLoggedIn());
  EXPECT_FALSE(sdk->CurrentAccessToken().has_value());
  // A third run on the same file shows that logging out was saved as well.
  sdk = &MakeSdk();
  sdk->Initialize();
  EXPECT_FALSE(sdk->IsLoggedIn());
}

TEST_F(DesktopSocialTest, CancellingOrTheBackKeyAnswersCancelledAndStaysLoggedOut) {
  sdk->Initialize();
  // The first round taps cancel and the second uses the back key. The second also shows that a
  // cancelled login does not block the next one.
  for (bool backKey : {false, true}) {
    std::optional<SocialLoginResult> got;
    sdk->LogInWithReadPermissions({"public_profile"}, [&](const SocialLoginResult& r) { got = r; });
    world.RunFrames(2);
    ASSERT_TRUE(sdk->card()->IsOpen());
    if (backKey)
      EXPECT_TRUE(sdk->card()->TakeBackKey());
    else
      Tap(sdk->card()->cancelButton());
    world.RunFrames(2);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->cancelled);
    EXPECT_FALSE(sdk->IsLoggedIn());
    EXPECT_FALSE(sdk->card()->IsOpen());
  }
}

TEST_F(DesktopSocialTest, WithoutASigningKeyNoSessionIsIssued) {
  sdk = &MakeSdk("");
  sdk->Initialize();
  // The card still opens and can be accepted; the failure comes back as an error in the answer.
  const SocialLoginResult result = LogIn();
  EXPECT_FALSE(result.error.empty());
  EXPECT_FALSE(sdk->IsLoggedIn());
}

TEST_F(DesktopSocialTest, GraphAnswersHaveTheNetworksShapes) {
  sdk->Initialize();
  // Without a session the request is still answered, with an error rather than silence.
  EXPECT_FALSE(Graph("me?fields=id,name,picture{url}").error.empty());  // logged out
  ASSERT_TRUE(LogIn().error.empty());
  const auto me = nlohmann::json::parse(Graph("me?fields=id,name,picture{url}").rawResult);
  EXPECT_EQ(me["id"], sdk->account().me.id);
  EXPECT_EQ(me["name"], sdk->account().me.name);
  EXPECT_TRUE(me["picture"]["data"]["url"].is_string());
  const auto friends = nlohmann::json::parse(Graph("/me/friends?fields=picture{url},name").rawResult);
  ASSERT_EQ(friends["data"].size(), 3u);
  EXPECT_EQ(friends["data"][1]["id"], "100000000000003");
  EXPECT_TRUE(friends["data"][1]["picture"]["data"]["url"].is_string());
  EXPECT_TRUE(friends["paging"].is_object());
  EXPECT_EQ(friends["summary"]["total_count"], 3);
  EXPECT_FALSE(Graph("me/photos").error.empty());
  // One second past the lifetime. The clock has not moved since the login, so the session ran from
  // kSdkNow.
  now += DesktopSocialSdk::kTokenLifetimeSeconds + 1;
  EXPECT_NE(Graph("me?fields=id,name,picture{url}").error.find("expired"), std::string::npos);
}

TEST_F(DesktopSocialTest, AnInviteGoesToTheFriendsOrIsCancelled) {
  sdk->Initialize();
  ASSERT_TRUE(LogIn().error.empty());
  std::optional<SocialAppRequestResult> got;
  sdk->AppRequest("Come and play", [&](const SocialAppRequestResult& r) { got = r; });
  world.RunFrames(2);
  ASSERT_TRUE(sdk->card()->IsOpen());
  EXPECT_EQ(sdk->card()->mode(), DesktopSocialCard::Mode::Invite);
  EXPECT_NE(sdk->card()->bodyLabel()->text().find("Come and play"), std::string::npos);
  Tap(sdk->card()->acceptButton());
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->cancelled);
  // Accepting invites all three friends of the default account, in the account's order, without a
  // choice among them.
  EXPECT_EQ(got->to, (std::vector<std::string>{"100000000000002", "100000000000003", "100000000000004"}));
  EXPECT_EQ(nlohmann::json::parse(got->rawResult)["to"].size(), 3u);

  // Cleared so that the first invite's answer cannot pass for the second one's.
  got.reset();
  sdk->AppRequest("Again", [&](const SocialAppRequestResult& r) { got = r; });
  world.RunFrames(2);
  Tap(sdk->card()->cancelButton());
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->cancelled);
  EXPECT_TRUE(got->to.empty());
}

TEST_F(DesktopSocialTest, NothingIsAnsweredOnceTheSdkIsGone) {
  sdk->Initialize();
  int answers = 0;
  // No frame runs before the next line replaces the SDK, so this answer is still waiting at that
  // point. A logged-out request would be answered too, with an error, so a count of zero means the
  // answer was dropped.
  sdk->GraphGet("me", [&](const SocialGraphResult&) { ++answers; });
  SocialSdk::Install(std::make_unique<DesktopSocialSdk>());
  world.RunFrames(3);
  EXPECT_EQ(answers, 0);
}

TEST_F(DesktopSocialTest, TheSdkIsTheWorldsSocialAnalyticsUnlessOthersAreInstalled) {
  // The cast gives the address of the SDK's analytics base, which may differ from the address of
  // the whole object. No analytics were installed here, so Get has to find the SDK itself.
  EXPECT_EQ(&SocialAnalytics::Get(), static_cast<ISocialAnalytics*>(sdk));
}

}  // namespace
}  // namespace platform
