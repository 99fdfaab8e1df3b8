// FBManager through the real scene and a scripted social network.
#include "game/social/FBManager.h"

#include <gtest/gtest.h>

#include "SocialTestScene.h"
#include "game/core/TextureDownloadPolicy.h"
#include "game/social/SocialChannels.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace capshot::test {
namespace {

using Outcome = platform::ScriptedSocialSdk::Outcome;

// SetUp builds the scene and then fills the scripted network with one user and two friends, whose
// pictures come from the PictureServer. `social` and `fb` are plain pointers to objects the
// fixture does not own. The log, server and directory are declared before the scene, so they
// outlive it.
class FBManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<SocialTestScene>(dir.File("data"));
    social = scene->social;
    fb = FBManager::Instance();
    ASSERT_NE(fb, nullptr);
    social->script.user = {"1001", "Alex", pictures.Url(1)};
    social->script.friendList = {{"2001", "Robin", pictures.Url(2)}, {"2002", "Sam", pictures.Url(3)}};
    // The avatar addresses point to the test's own server, so its base is given to the download
    // policy before any profile is fetched.
    TextureDownloadPolicy::Instance().trustedBackend = pictures.Base();
  }
  engine::World& world() { return scene->world(); }
  // A listener on `channel` that counts into `out`.
  void Listen(BasicEvent* channel, std::function<void()> response) {
    engine::GameObject* o = world().scene().CreateObject("Listener");
    // Kept inactive until the channel and the response are set, so activation finds the listener
    // fully wired.
    o->SetActive(false);
    auto* listener = o->AddComponent<BasicEventListener>();
    listener->Event = channel;
    listener->Response.push_back(std::move(response));
    o->SetActive(true);
  }
  // Logs in through the login request, as the game's login button does.
  void LogIn() {
    fb->onFacebookLoginRequest();
    world().RunFrames(3);
  }
  std::vector<std::string> FriendIds() {
    std::vector<std::string> ids;
    // Tells an empty list from a callback that never ran; both would leave `ids` empty.
    bool answered = false;
    fb->RequestFriendList([&](const std::vector<UserProfilePtr>& list) {
      answered = true;
      for (const auto& p : list) ids.push_back(p->Id);
    });
    // The callback writes to locals of this method, so the answer has to come within these frames.
    // A test that delays answers cannot use this helper.
    world().RunFrames(3);
    EXPECT_TRUE(answered);
    return ids;
  }

  LogCapture log;
  PictureServer pictures;
  TempDir dir;
  std::unique_ptr<SocialTestScene> scene;
  platform::ScriptedSocialSdk* social = nullptr;
  FBManager* fb = nullptr;
};

TEST_F(FBManagerTest, ALoginRaisesTheChannelAndFetchesTheUserWithThePictureOnce) {
  int logins = 0;
  // Attached before the login, because the channel is raised during it.
  Listen(fb->LoginSuccessEvent, [&] { ++logins; });
  EXPECT_FALSE(fb->HasAccessToken());
  EXPECT_EQ(fb->GetUserID(), "");
  LogIn();
  EXPECT_EQ(logins, 1);
  EXPECT_TRUE(fb->HasAccessToken());
  EXPECT_EQ(fb->GetUserID(), "1001");
  EXPECT_EQ(fb->GetUserName(), "Alex");
  EXPECT_EQ(social->loginPermissions.back(), (std::vector<std::string>{"public_profile", "user_friends"}));
  ASSERT_NE(fb->currentUser(), nullptr);
  int delivered = 0;
  fb->currentUser()->RequestAvatar([&](Texture2D t) {
    ++delivered;
    EXPECT_EQ(t->width(), PictureServer::kSide);
  });
  // The picture is downloaded, so the wait is for a condition and not for a fixed number of
  // frames. The lambda runs only on failure and adds the captured log to the message.
  ASSERT_TRUE(PumpUntil(world(), [&] { return delivered > 0; })) << [&] {
    std::string all;
    for (const auto& l : log.Lines()) all += l.tag + l.message + "\n";
    return all;
  }();
  // More frames after the delivery, to catch a second run of the same callback.
  world().RunFrames(5);
  EXPECT_EQ(delivered, 1);
  // From the cache from now on: a forced refresh downloads nothing.
  const int hits = pictures.Hits();
  // The callback may be left empty; here only the refresh matters. It fetches the user again, but
  // the avatar must come without another hit on the server.
  fb->RequestCurrentUser({}, true);
  world().RunFrames(5);
  EXPECT_TRUE(fb->currentUser()->avatar() != nullptr);
  EXPECT_EQ(pictures.Hits(), hits);
  // The session's token never reaches the log.
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.message.find(fb->GetAccessToken()), std::string::npos) << line.message;
  // An empty token would be found at position 0 of each line and fail the loop above, so this
  // check tells that case from a token that was really logged.
  EXPECT_FALSE(fb->GetAccessToken().empty());
}

TEST_F(FBManagerTest, AvatarCallbacksWaitForThePictureAndRunOnceEach) {
  UserProfile profile("5", "Pat", "");
  std::vector<int> calls;
  profile.RequestAvatar([&](Texture2D) { calls.push_back(1); });
  profile.RequestAvatar([&](Texture2D) { calls.push_back(2); });
  // The pointer is held to the end of the test, so it is the cleared `alive` flag that silences
  // callback 3, not the destruction of the object.
  auto gone = std::make_shared<engine::Life>();
  profile.RequestAvatar([&](Texture2D) { calls.push_back(3); }, gone);
  gone->alive = false;  // its row went away meanwhile
  EXPECT_TRUE(calls.empty());
  auto picture = std::make_shared<engine::RgbaImage>(2, 2);
  profile.SetAvatar(picture);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // The first SetAvatar used up the waiting callbacks, so setting a picture again calls nobody.
  profile.SetAvatar(picture);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  profile.RequestAvatar([&](Texture2D) { calls.push_back(4); });  // here already: at once
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));
}

TEST_F(FBManagerTest, AGraphAnswerWithMissingMembersIsAFailure) {
  // The login itself still succeeds; only the profile answer is unusable. That leaves a session
  // with an id but no user and no name.
  social->script.me = Outcome::MissingMembers;
  LogIn();
  EXPECT_EQ(fb->currentUser(), nullptr);
  EXPECT_EQ(fb->GetUserName(), "");
  EXPECT_EQ(fb->GetUserID(), "1001");  // the session's own id still
  bool failed = false;
  // A failed request still answers its caller, with a null profile, so callers must check before
  // using it.
  fb->RequestCurrentUser([&](UserProfilePtr p) { failed = p == nullptr; });
  world().RunFrames(3);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(log.ContainsError("missing name"));

  social->script.friends = Outcome::MissingMembers;
  EXPECT_TRUE(FriendIds().empty());
  EXPECT_TRUE(log.ContainsError("the friend list answer is unusable"));
}

TEST_F(FBManagerTest, AProfileOfAnotherAccountThanTheSessionIsRefused) {
  social->StartLoggedIn();
  // Changed after StartLoggedIn, so the session belongs to 1001 while the profile answer says
  // 9999. In the other order both would carry the same id.
  social->script.user.id = "9999";  // the answer speaks for someone else than the token
  bool failed = false;
  fb->RequestCurrentUser([&](UserProfilePtr p) { failed = p == nullptr; });
  world().RunFrames(3);
  EXPECT_TRUE(failed);
  EXPECT_EQ(fb->currentUser(), nullptr);
}

TEST_F(FBManagerTest, FriendListFailuresGiveAnEmptyListAndNeverThrow) {
  // The caller gets an empty list in both failing cases, logged out and failed request. The reason
  // is found only in the log.
  EXPECT_TRUE(FriendIds().empty());  // logged out
  EXPECT_TRUE(log.ContainsError(FBManager::LOGIN_FIRST));
  social->StartLoggedIn();
  social->script.friends = Outcome::Fail;
  EXPECT_TRUE(FriendIds().empty());
  social->script.friends = Outcome::Succeed;
  // Works straight after the failure, so the empty result was not kept as if it were the player's
  // real list.
  EXPECT_EQ(FriendIds(), (std::vector<std::string>{"2001", "2002"}));
  EXPECT_EQ(fb->GetFriend("2002")->Name, "Sam");
}

TEST_F(FBManagerTest, ACallWhileTheFriendListIsOnItsWayIsAnsweredWhenItArrives) {
  social->StartLoggedIn();
  // Keeps the first request open for half a second, so the second call finds it still running.
  social->script.answerSeconds = 0.5;
  std::vector<size_t> answers;
  fb->RequestFriendList([&](const std::vector<UserProfilePtr>& l) { answers.push_back(l.size()); });
  // Even a forced refresh joins the running request: both callers get the two friends, and the
  // network sees a single graph call.
  fb->RequestFriendList([&](const std::vector<UserProfilePtr>& l) { answers.push_back(l.size()); }, true);
  EXPECT_TRUE(fb->IsFetchingFriends());
  world().RunSeconds(1);
  EXPECT_EQ(answers, (std::vector<size_t>{2, 2}));
  EXPECT_EQ(social->graphPaths.size(), 1u);
}

TEST_F(FBManagerTest, AnExpiredSessionHasNoUserId) {
  social->StartLoggedIn();
  // Only the clock moves; nobody logs out. The getters therefore have to compare the expiry with
  // the clock when asked, and not trust that a session was once opened.
  fb->clock = [] { return std::int64_t{4'000'000'000}; };  // long after the token's expiry
  EXPECT_FALSE(fb->HasAccessToken());
  EXPECT_EQ(fb->GetUserID(), "");
  EXPECT_EQ(fb->GetAccessToken(), "");
}

TEST_F(FBManagerTest, LogoutCallsTheCloudSaveFirstThenForgetsTheAccount) {
  LogIn();
  EXPECT_EQ(FriendIds().size(), 2u);
  std::vector<std::string> order;
  // Records whether the token still works at the moment the hook runs. A cloud save called after
  // the session was closed would be noted as too late.
  fb->beforeLogout = [&] {
    order.push_back(fb->HasAccessToken() ? "sync while logged in" : "sync too late");
  };
  Listen(fb->LogoutSuccessEvent, [&] { order.push_back("logged out"); });
  fb->onFacebookLogoutRequest();
  EXPECT_EQ(order, (std::vector<std::string>{"sync while logged in", "logged out"}));
  EXPECT_EQ(fb->currentUser(), nullptr);
  EXPECT_TRUE(fb->friends().empty());
  EXPECT_EQ(fb->GetUserID(), "");
  // Without a session neither the hook nor the channel fires, so `order` keeps its two entries.
  fb->onFacebookLogoutRequest();  // logged out already: nothing more
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(FBManagerTest, AnAnswerForASessionThatEndedIsDropped) {
  social->StartLoggedIn();
  social->script.answerSeconds = 0.5;
  fb->RequestCurrentUser();
  fb->onFacebookLogoutRequest();
  // The new session belongs to the same account, so checking for a login or comparing user ids
  // would let the old answer through. It has to be matched to the session that asked. Nothing
  // fetches the user for the new session, so currentUser stays null.
  social->StartLoggedIn();
  world().RunSeconds(1);
  EXPECT_EQ(fb->currentUser(), nullptr);
}

// A login kept from an earlier run: the scene reports it once the SDK is up and fetches the user.
TEST(FBManagerStartTest, AStoredLoginIsReportedAtStart) {
  TempDir dir;
  SocialSceneOptions options;
  // Set before the scene is built, because the stored login is reported while it starts. This is
  // why the test does not use the fixture, whose SetUp builds the scene without options.
  options.startLoggedIn = true;
  SocialTestScene scene(dir.File("data"), options);
  FBManager* fb = FBManager::Instance();
  ASSERT_TRUE(fb->HasAccessToken());
  ASSERT_NE(fb->currentUser(), nullptr);
  // No user is scripted in this test, so this is the name the scripted network gives by default.
  EXPECT_EQ(fb->GetUserName(), "Scripted Player");
}

}  // namespace
}  // namespace capshot::test
