// Messenger: its mends against a recording server, and gifts between two players through the
// development backend.
#include "game/social/Messenger.h"

#include <gtest/gtest.h>

#include "SocialBackendKit.h"
#include "engine/crypto/SignedToken.h"

namespace capshot::test {
namespace {

// One gift as the backend words it. `extra` lands just before the closing brace, so it has to
// begin with a comma.
std::string Message(const std::string& id, const std::string& from = "1002", const std::string& extra = "") {
  return R"({"messageId":")" + id + R"(","fromFacebookId":")" + from +
         R"(","message":"1 heart","messageType":"gift","messageState":"unread","expiredAt":1800000000000)" +
         extra + "}";
}

class MessengerTest : public ::testing::Test {
 protected:
  // The server comes first because its address goes into the scene's options. Call this before
  // anything else in a test: `messenger` is null until then.
  void Start(std::vector<RecordingServer::Answer> answers, bool loggedIn = true) {
    server = std::make_unique<RecordingServer>(std::move(answers));
    SocialSceneOptions options;
    options.backendBase = server->Base();
    options.startLoggedIn = loggedIn;
    options.user = kAlex;
    scene = std::make_unique<SocialTestScene>(dir.File("data"), options);
    messenger = Messenger::Instance();
    ASSERT_NE(messenger, nullptr);
  }
  // Fetches and waits for the answer.
  std::optional<bool> Fetch(const std::string& id = "1001") {
    // Three results: empty means no answer came in time, false a reported failure, true a success.
    // Comparing with true or false therefore also fails on a missing callback.
    std::optional<bool> outcome;
    messenger->FetchGifts(id, [&](bool ok) { outcome = ok; });
    PumpUntil(
        scene->world(), [&] { return outcome.has_value(); }, 5);
    return outcome;
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    messenger->ForEachGift([&](const MessageInfo& m) { ids.push_back(m.messageId); });
    return ids;
  }

  // Reverse destruction ends the scene, and with it the game's requests, before the server and the
  // directory go.
  SafeLog log;
  TempDir dir;
  std::unique_ptr<RecordingServer> server;
  std::unique_ptr<SocialTestScene> scene;
  Messenger* messenger = nullptr;
};

TEST_F(MessengerTest, EveryRequestCarriesBothTokensAndTheRecordsMembersInOrder) {
  // The first answer is for the fetch. Send and mark run at the same time and may arrive in either
  // order, so both get the same "{}".
  Start({{200, "[" + Message("m1") + "]"}, {200, "{}"}, {200, "{}"}});
  ASSERT_EQ(Fetch(), true) << log.All();
  bool sent = false, marked = false;
  messenger->SendMessage("1001", "1002", "Alex sent you a gift! Check it out!", "1 heart", "gift",
                         [&](bool ok) { sent = ok; });
  messenger->MarkRead("m1", [&](bool ok) { marked = ok; });
  ASSERT_TRUE(PumpUntil(
      scene->world(), [&] { return sent && marked; }, 5));
  const auto seen = server->Requests();
  ASSERT_EQ(seen.size(), 3u);
  const std::string token = FBManager::Instance()->GetAccessToken();
  // Checks that the token is signed with the game's key and valid at the manager's own time; the
  // comparisons below would accept any equal strings.
  ASSERT_TRUE(engine::VerifyClaimsToken(GameApp::Instance().gameInfo.socialSigningKey, token,
                                        FBManager::Instance()->Now())
                  .has_value());
  for (const auto& r : seen) {
    EXPECT_EQ(r.headers.find("Social-Token")->second, token) << r.path;
    EXPECT_EQ(r.headers.find("Tarvock-Token")->second, GameApp::Instance().gameInfo.tarvockToken);
  }
  // The fetch was waited for before the others began, so its place is certain. Bodies are compared
  // as text, which makes the order of the members part of the check.
  EXPECT_EQ(seen[0].path, "/player/messages");
  EXPECT_EQ(seen[0].body, R"({"bundleId":"co.tarvock.capshot","facebookId":"1001","messageType":"gift"})");
  // A set, since which of the two arrives first is open.
  const std::set<std::string> sendAndMark{seen[1].path, seen[2].path};
  EXPECT_TRUE(sendAndMark.count("/player/messages/send") && sendAndMark.count("/player/messages/mark"));
  for (const auto& r : seen) {
    if (r.path == "/player/messages/send") {
      EXPECT_EQ(r.body,
                R"({"bundleId":"co.tarvock.capshot","fromFacebookId":"1001","toFacebookId":"1002",)"
                R"("message":"1 heart","messageType":"gift","text":"Alex sent you a gift! Check it out!"})");
    }
    if (r.path == "/player/messages/mark") {
      EXPECT_EQ(r.body, R"({"bundleId":"co.tarvock.capshot","messageId":"m1"})");
    }
  }
  // The token never reaches the log.
  EXPECT_EQ(log.All().find(token), std::string::npos);
}

TEST_F(MessengerTest, ASecondFetchWhileOneRunsIsAnsweredWhenTheFirstEnds) {
  Start({{200, "[" + Message("m1") + "]"}});
  // Holds the first answer back for 300 ms, long enough for the second call to find the fetch
  // still running.
  server->delayMs = 300;
  std::vector<bool> answers;
  messenger->FetchGifts("1001", [&](bool ok) { answers.push_back(ok); });
  messenger->FetchGifts("1001", [&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(messenger->IsFetchingMessages());
  ASSERT_TRUE(PumpUntil(
      scene->world(), [&] { return answers.size() == 2; }, 5));
  // The extra frames would bring out a callback that is called twice.
  scene->world().RunFrames(5);
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_EQ(server->Count(), 1u);
  // Fetched: the next call answers from memory.
  EXPECT_EQ(Fetch(), true);
  // Still one request: the third call succeeded without reaching the server.
  EXPECT_EQ(server->Count(), 1u);
}

TEST_F(MessengerTest, AMalformedAnswerKeepsTheMessagesHeldAndReportsFailure) {
  // Not JSON, an object where an array belongs, a good gift followed by a number, a gift without
  // expiredAt, and one whose expiredAt is text. The third matters most: its valid m9 must be
  // dropped with the rest, so an answer is taken whole or not at all.
  const std::vector<std::string> malformed = {
      "{not json", R"({"messageId":"m9"})", "[" + Message("m9") + ",42]",
      R"([{"messageId":"m9","fromFacebookId":"1002","message":"x","messageType":"gift","messageState":"unread"}])",
      "[" + Message("m9").replace(Message("m9").find("1800000000000"), 13, "\"soon\"") + "]"};
  std::vector<RecordingServer::Answer> answers{{200, "[" + Message("m1") + "," + Message("m2") + "]"}};
  for (const auto& body : malformed) answers.push_back({200, body});
  answers.push_back({500, "{}"});
  Start(answers);
  ASSERT_EQ(Fetch(), true);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"m1", "m2"}));
  // Runs one round more than there are malformed bodies: five of them, then the 500.
  for (size_t i = 0; i <= malformed.size(); ++i) {
    // Without this the fetch would be answered from the messages held and never meet the bad body.
    messenger->ForceRefreshGifts();
    EXPECT_EQ(Fetch(), false) << i;
    EXPECT_EQ(Ids(), (std::vector<std::string>{"m1", "m2"})) << i;
  }
  // One good answer, five malformed and one 500 make 7 requests, so no failure was retried in
  // between.
  EXPECT_EQ(server->Count(), malformed.size() + 2);
}

TEST_F(MessengerTest, ItemsOfAnAnswerKeepTheFirstOfAnIdAndAnEmptyArrayIsNoGifts) {
  Start({{200, "[" + Message("m1", "1002") + "," + Message("m1", "1003") + "," + Message("m2") + "]"},
         {200, "[]"}});
  ASSERT_EQ(Fetch(), true);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"m1", "m2"}));
  // Two gifts share the id m1, from 1002 and 1003; the earlier one wins and the later is dropped.
  EXPECT_EQ(messenger->FindGift("m1")->fromFacebookId, "1002");
  // Too large for 32 bits, so a narrower type anywhere on the way would change it.
  EXPECT_EQ(messenger->FindGift("m2")->expiredAt, 1800000000000);
  messenger->OnMessageNotify("You got a GIFT!");  // stale again
  EXPECT_EQ(Fetch(), true);
  // An empty array is a valid answer and clears what was held, unlike a malformed one, which keeps
  // it.
  EXPECT_EQ(messenger->GiftCount(), 0u);
}

TEST_F(MessengerTest, LoggingOutForgetsTheMessagesAndDropsAFetchUnderWay) {
  Start({{200, "[" + Message("m1") + "]"}});
  ASSERT_EQ(Fetch(), true);
  ASSERT_EQ(messenger->GiftCount(), 1u);
  FBManager::Instance()->onFacebookLogoutRequest();
  EXPECT_EQ(messenger->GiftCount(), 0u);
  // Not fetched any more, so the next login asks the server instead of seeing an empty list as
  // current.
  EXPECT_FALSE(messenger->AreMessagesFetched());

  scene->social->StartLoggedIn();
  // Keeps the second fetch open across the logout. The server repeats its last answer, so a gift
  // does come back, and the final count of 0 shows it was discarded.
  server->delayMs = 300;
  std::optional<bool> outcome;
  messenger->FetchGifts("1001", [&](bool ok) { outcome = ok; });
  FBManager::Instance()->onFacebookLogoutRequest();
  ASSERT_TRUE(PumpUntil(
      scene->world(), [&] { return outcome.has_value(); }, 5));
  // The caller is still told, with false, so nobody is left waiting after a logout.
  EXPECT_EQ(outcome, false);
  EXPECT_EQ(messenger->GiftCount(), 0u);
}

TEST_F(MessengerTest, WithoutAnIdNothingIsAsked) {
  Start({{200, "[" + Message("m1") + "]"}}, false);
  // False and not empty: the callback is called even though no request is made.
  EXPECT_EQ(Fetch(""), false);
  EXPECT_EQ(server->Count(), 0u);
}

// ---- Two players through the development backend ----

class GiftsBetweenPlayersTest : public SocialBackendTest {};

TEST_F(GiftsBetweenPlayersTest, AGiftSentByOneAccountArrivesInTheOthersInboxAndCollectingMarksItRead) {
  Play(kAlex, {kRobin, kSam});
  bool sent = false;
  Messenger::Instance()->SendMessage("1001", "1002", "Alex sent you a gift! Check it out!", "1 heart", "gift",
                                     [&](bool ok) { sent = ok; });
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return sent; }, 5));
  EXPECT_EQ(Count("to_facebook_id = '1002' AND state = 'unread'"), 1);

  // Ends Alex's game and starts Robin's on a fresh installation, so the gift can come only from
  // the backend.
  Play(kRobin, {kAlex});
  std::optional<bool> fetched;
  Messenger::Instance()->FetchGifts("1002", [&](bool ok) { fetched = ok; });
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return fetched.has_value(); }, 5));
  ASSERT_EQ(fetched, true);
  // Asserted before the loop below, which would leave `gift` blank with no messages and keep just
  // the last of several.
  ASSERT_EQ(Messenger::Instance()->GiftCount(), 1u);
  MessageInfo gift;
  Messenger::Instance()->ForEachGift([&](const MessageInfo& m) { gift = m; });
  EXPECT_EQ(gift.fromFacebookId, "1001");
  EXPECT_EQ(gift.message, "1 heart");
  EXPECT_EQ(gift.text, "Alex sent you a gift! Check it out!");
  bool marked = false;
  Messenger::Instance()->MarkRead(gift.messageId, [&](bool ok) { marked = ok; });
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return marked; }, 5));
  EXPECT_EQ(Count("message_id = '" + gift.messageId + "' AND state = 'read'"), 1);
  // Marked: the next fetch asks the backend again, which holds nothing unread now.
  fetched.reset();
  // `fetched` was reset first; with the old value still in it the wait would end at once and the
  // count would be read too early.
  Messenger::Instance()->FetchGifts("1002", [&](bool ok) { fetched = ok; });
  ASSERT_TRUE(PumpUntil(
      world(), [&] { return fetched.has_value(); }, 5));
  EXPECT_EQ(Messenger::Instance()->GiftCount(), 0u);
}

}  // namespace
}  // namespace capshot::test
