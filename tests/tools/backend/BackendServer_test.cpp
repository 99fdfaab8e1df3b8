/*
 * Drives a running backend over HTTP and checks both its answers and the rows it leaves in the
 * database, which the tests query directly through options_.dbPath. Each test gets its own started
 * server. Tracking and cloud saves need an identity issued by player/auth first, while messages go
 * by the social player and follow a fixed path of send, fetch and mark. Tests of refusals end by
 * checking that nothing was stored or changed.
 */
#include "backend/BackendServer.h"

#include <fstream>
#include <sstream>

#include "BackendTestEnv.h"

namespace capshot::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Binary mode keeps the bytes as they are, which the comparison with the PNG depends on. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class BackendEndpointsTest : public BackendTest {
 protected:
  // The server is already up when a test body begins, so these tests run on the environment's
  // options as they are. What they adjust, such as the clock, is set on the running server.
  void SetUp() override { StartServer(); }
};

TEST_F(BackendEndpointsTest, AuthenticationAnswersTheIdentityAsItsOnlyMember) {
  auto res = Post("player/auth", AuthBody());
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const json body = json::parse(res->body);
  ASSERT_TRUE(body.is_object());
  // A second member would be a change for the game, which splits this text instead of parsing it
  // as JSON.
  EXPECT_EQ(body.size(), 1u);
  const std::string tkuid = GameReadsTkuid(res->body);
  ASSERT_FALSE(tkuid.empty());
  EXPECT_EQ(body["tkuid"], tkuid);  // the game's split reading gets the whole identity

  EXPECT_EQ(Count("devices", "tkuid = '" + tkuid + "'"), 1);
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT country FROM devices"), "DE");
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT developer_device_id FROM devices"), "device-1");
}

// A sent identity is kept only if the server issued it to the same bundle. One it never issued, or
// one that belongs to another game, is answered with a new identity and not with an error.
TEST_F(BackendEndpointsTest, AuthenticationKeepsAKnownIdentityAndNeverAdoptsAMadeUpOne) {
  const std::string first = Authenticate();
  ASSERT_FALSE(first.empty());

  auto again = Post("player/auth", AuthBody(first));
  ASSERT_TRUE(again);
  EXPECT_EQ(GameReadsTkuid(again->body), first);

  auto madeUp = Post("player/auth", AuthBody("chosen-by-the-client"));
  ASSERT_TRUE(madeUp);
  const std::string issued = GameReadsTkuid(madeUp->body);
  EXPECT_NE(issued, "chosen-by-the-client");
  EXPECT_NE(issued, first);
  EXPECT_EQ(Count("devices", "tkuid = 'chosen-by-the-client'"), 0);

  // Another game cannot take over this game's identity.
  auto otherGame = Post("player/auth", AuthBody(first, "device-1", "com.other.game"));
  ASSERT_TRUE(otherGame);
  EXPECT_NE(GameReadsTkuid(otherGame->body), first);
  // The answer alone is not enough: the stored row must also still belong to the first game and
  // not have been moved to the other bundle.
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT bundle_id FROM devices WHERE tkuid = '" + first + "'"),
            kBundle);
}

TEST_F(BackendEndpointsTest, AuthenticationNeedsTheBundle) {
  ordered_json body = AuthBody();
  body["bundleId"] = "";
  auto res = Post("player/auth", body);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  // The request is refused before a device is recorded, so no identity without a bundle is left
  // behind.
  EXPECT_EQ(Count("devices"), 0);
}

TEST_F(BackendEndpointsTest, ConfigurationNamesADocumentThatServesTheConfig) {
  auto res = Post("game/config", ConfigBody());
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const json answer = json::parse(res->body);
  const std::string address = answer["message"];
  EXPECT_NE(address.find("http"), std::string::npos);
  EXPECT_EQ(address.find('?'), std::string::npos);  // the proxy form may carry it unescaped
  // The address must begin with the server's own base URL, so that the document is fetched from
  // this same server.
  EXPECT_EQ(address.rfind(server_->BaseUrl(), 0), 0u);

  auto doc = Get(TargetOf(address));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->status, 200);
  // Both sides are parsed before comparing, so spacing and member order do not matter, only the
  // content.
  EXPECT_EQ(json::parse(doc->body), json::parse(ReadFile(FixturePath("config/config.json"))));
  EXPECT_EQ(json::parse(doc->body)["cfgId"], "backend-fixture-1");
}

TEST_F(BackendEndpointsTest, ConfigurationPrefersTheBundlesOwnDocument) {
  // The identity is left empty, so the bundle in the body is all the server has to choose the
  // document by. Without a document of its own, a bundle gets the one whose cfgId is
  // "backend-fixture-1".
  auto res = Post("game/config", ConfigBody("", "com.capshot.special"));
  ASSERT_TRUE(res);
  const std::string address = json::parse(res->body)["message"];
  auto doc = Get(TargetOf(address));
  ASSERT_TRUE(doc);
  EXPECT_EQ(json::parse(doc->body)["cfgId"], "special-bundle");
}

TEST_F(BackendEndpointsTest, ConfigurationRejectsANonIntegerBuildNumber) {
  ordered_json body = ConfigBody();
  // Text that looks like a number is not converted: 12 is accepted, "12" is not.
  body["buildNumber"] = "12";
  auto res = Post("game/config", body);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
}

TEST_F(BackendEndpointsTest, DocumentNamesCannotLeaveTheConfigFolder) {
  // "..%2F" decodes to "../" and "%2e%2e" to "..", so the name has to be judged after decoding.
  // The other two are a name with a leading dot and a path with too many parts.
  for (const char* target :
       {"/config/..%2Fsettings.json", "/config/.hidden", "/config/%2e%2e", "/config/a/b/c"}) {
    auto res = Get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 404) << target;
  }
}

TEST_F(BackendEndpointsTest, TrackingStoresTheBatchForTheDevice) {
  const std::string tkuid = Authenticate();
  ordered_json events = ordered_json::array({TrackingEvent("open"), TrackingEvent("loading_end", "2.5")});
  auto res = Post("player/tracking", TrackingBody(tkuid, events));
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  EXPECT_EQ(Count("events", "tkuid = '" + tkuid + "'"), 2);
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT value FROM events WHERE event_name = 'loading_end'"), "2.5");
  // This time does not fit in 32 bits, whose signed maximum is 2147483647, so it must stay a
  // 64-bit value from the JSON through to the column.
  EXPECT_EQ(QueryInt(options_.dbPath, "SELECT time_in_ms FROM events WHERE event_name = 'open'"),
            1700000000123LL);
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT sdk_version FROM events LIMIT 1"), "0.1.2");
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT app_version FROM events LIMIT 1"), "1.0-12");
}

TEST_F(BackendEndpointsTest, TrackingRefusesBadBatchesWhole) {
  const std::string tkuid = Authenticate();
  ordered_json six = ordered_json::array();
  // Six events are more than one batch may hold, though each of them is fine by itself.
  for (int i = 0; i < 6; ++i) six.push_back(TrackingEvent("e" + std::to_string(i)));
  // The good event comes first on purpose. If events were stored as they are read, "fine" would
  // already be in the table when "bad" is refused.
  ordered_json badTime = ordered_json::array({TrackingEvent("fine"), TrackingEvent("bad")});
  badTime[1]["timeInMs"] = "soon";
  ordered_json noName = ordered_json::array({TrackingEvent("")});
  ordered_json notArray = TrackingBody(tkuid, ordered_json::array());
  notArray["subMessages"] = "open";

  struct Case {
    const char* name;
    ordered_json body;
    int status;
  };
  // 400 means that the request itself is wrong, including one with no identity at all. 403 means
  // that it is well formed but its identity was not issued by this server.
  const Case cases[] = {
      {"six events", TrackingBody(tkuid, six), 400},
      {"time as text", TrackingBody(tkuid, badTime), 400},
      {"event without a name", TrackingBody(tkuid, noName), 400},
      {"subMessages not an array", notArray, 400},
      {"identity we never issued",
       TrackingBody("f00df00df00df00df00df00df00df00d", ordered_json::array({TrackingEvent("x")})), 403},
      {"no identity", TrackingBody("", ordered_json::array({TrackingEvent("x")})), 400},
  };
  for (const Case& c : cases) {
    auto res = Post("player/tracking", c.body);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name;
  }
  // One count after the loop covers all the cases, since a row left by any of them would still be
  // there.
  EXPECT_EQ(Count("events"), 0);

  // The identity is genuine here and only the bundle differs, so the server has to compare it with
  // the one the identity was issued for.
  ordered_json otherBundle = TrackingBody(tkuid, ordered_json::array({TrackingEvent("x")}));
  otherBundle["bundleId"] = "com.other.game";
  auto res = Post("player/tracking", otherBundle);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  EXPECT_EQ(Count("events"), 0);
}

TEST_F(BackendEndpointsTest, PromotionAdvertisesAnotherGameWithWorkingLinks) {
  const std::string tkuid = Authenticate();
  auto res = Post("player/promo/fetch", PromoBody(tkuid));
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const json promo = json::parse(res->body);
  for (const char* member :
       {"imageLink", "impressionLink", "clickedLink", "name", "appId", "bundleId", "campaignId"}) {
    ASSERT_TRUE(promo.contains(member) && promo[member].is_string()) << member;
  }
  EXPECT_EQ(promo["bundleId"], "com.tarvock.lidrunner");  // never the asking game itself
  EXPECT_EQ(promo["campaignId"], "spring-7");
  EXPECT_EQ(promo["name"], "Lid Runner");

  auto image = Get(TargetOf(promo["imageLink"]));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->status, 200);
  // The link must serve the very bytes of the fixture, not merely some image.
  EXPECT_EQ(image->body, ReadFile(FixturePath("config/promo/sheet.png")));
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");

  auto impression = Get(TargetOf(promo["impressionLink"]));
  auto click = Get(TargetOf(promo["clickedLink"]));
  // The impression link is fetched twice and the click link once, so the counts of 2 and 1 show
  // that repeats add up and that the two kinds are kept apart.
  auto impressionAgain = Get(TargetOf(promo["impressionLink"]));
  ASSERT_TRUE(impression && click && impressionAgain);
  EXPECT_EQ(impression->status, 200);
  EXPECT_EQ(QueryInt(options_.dbPath,
                     "SELECT count FROM promo_hits WHERE campaign_id = 'spring-7' AND kind = 'impression'"),
            2);
  EXPECT_EQ(QueryInt(options_.dbPath,
                     "SELECT count FROM promo_hits WHERE campaign_id = 'spring-7' AND kind = 'click'"),
            1);

  auto unknown = Get("/promo/impression?campaign=nobody");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  // A campaign that is not known gets no counter row, so made-up names cannot fill the table.
  EXPECT_EQ(Count("promo_hits", "campaign_id = 'nobody'"), 0);
}

TEST_F(BackendEndpointsTest, PromotionBeforeTheIdentityIsKnownUsesTheBodysBundle) {
  // With no identity, only the body can tell which game is asking. Here it is the game that
  // spring-7 advertises, so that campaign is passed over and self-1 is the answer.
  auto res = Post("player/promo/fetch", PromoBody("", "com.tarvock.lidrunner"));
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  EXPECT_EQ(json::parse(res->body)["campaignId"], "self-1");
}

TEST_F(BackendEndpointsTest, MessagesGoFromSenderToAddresseeUntilMarked) {
  auto sent = Post("player/messages/send", SendBody("fb-alice", "fb-bob", "25"));
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->status, 200);
  EXPECT_EQ(sent->body.find("messageId"), std::string::npos);  // the sender never learns the id

  auto forAlice = Post("player/messages", MessagesBody("fb-alice"));
  ASSERT_TRUE(forAlice);
  // The sender's own list stays empty: a message is listed for its addressee only.
  EXPECT_EQ(json::parse(forAlice->body), json::array());

  auto forBob = Post("player/messages", MessagesBody("fb-bob"));
  ASSERT_TRUE(forBob);
  ASSERT_EQ(forBob->status, 200);
  const json list = json::parse(forBob->body);
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 1u);
  const json& gift = list[0];
  EXPECT_TRUE(gift["messageId"].is_string());
  EXPECT_EQ(gift["fromFacebookId"], "fb-alice");
  EXPECT_EQ(gift["message"], "25");
  EXPECT_EQ(gift["messageType"], "gift");
  EXPECT_TRUE(gift["messageState"].is_string());
  ASSERT_TRUE(gift["expiredAt"].is_number_integer());
  EXPECT_GT(gift["expiredAt"].get<long long>(), 0);

  // The list is filtered by type, so the waiting gift does not appear when invites are asked for.
  auto otherType = Post("player/messages", MessagesBody("fb-bob", "invite"));
  ASSERT_TRUE(otherType);
  EXPECT_EQ(json::parse(otherType->body), json::array());

  // The mark body names no player, so the request has to be posted explicitly as Bob. The id comes
  // from the fetched list, the way the game gets it.
  auto mark = PostAs("fb-bob", "player/messages/mark", MarkBody(gift["messageId"]));
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->status, 200);
  auto afterMark = Post("player/messages", MessagesBody("fb-bob"));
  ASSERT_TRUE(afterMark);
  EXPECT_EQ(json::parse(afterMark->body), json::array());
}

// Walks one message through the refusals in order, before delivery, by the wrong player, for the
// wrong game and with an unknown id, and only then marks it for real.
TEST_F(BackendEndpointsTest, MarkOnlyTouchesADeliveredMessageOfItsAddressee) {
  ASSERT_EQ(Post("player/messages/send", SendBody("fb-alice", "fb-bob"))->status, 200);
  const std::string id = QueryText(options_.dbPath, "SELECT message_id FROM messages");
  ASSERT_FALSE(id.empty());

  // Not yet fetched by Bob: nobody else could know the id.
  auto early = PostAs("fb-bob", "player/messages/mark", MarkBody(id));
  ASSERT_TRUE(early);
  EXPECT_EQ(early->status, 404);

  ASSERT_EQ(Post("player/messages", MessagesBody("fb-bob"))->status, 200);
  auto byAlice = PostAs("fb-alice", "player/messages/mark", MarkBody(id));
  ASSERT_TRUE(byAlice);
  EXPECT_EQ(byAlice->status, 403);
  ordered_json namingAlice = MarkBody(id);
  namingAlice["facebookId"] = "fb-alice";
  // The caller is Bob, but the body names Alice. A player named in the body must match the caller,
  // even when the caller is the right one.
  EXPECT_EQ(PostAs("fb-bob", "player/messages/mark", namingAlice)->status, 403);
  ordered_json otherGame = MarkBody(id);
  otherGame["bundleId"] = "com.other.game";
  // Another game gets the same 404 as for an id that does not exist, so the answer does not reveal
  // that the message is there.
  EXPECT_EQ(PostAs("fb-bob", "player/messages/mark", otherGame)->status, 404);
  EXPECT_EQ(PostAs("fb-bob", "player/messages/mark", MarkBody("no-such-id"))->status, 404);
  // Checked before the valid mark, to show that none of the refused ones changed the state.
  EXPECT_EQ(Count("messages", "state = 'unread'"), 1);

  ordered_json byBob = MarkBody(id);
  byBob["facebookId"] = "fb-bob";
  EXPECT_EQ(PostAs("fb-bob", "player/messages/mark", byBob)->status, 200);
  EXPECT_EQ(PostAs("fb-bob", "player/messages/mark", MarkBody(id))->status, 200);  // a repeat is fine
  EXPECT_EQ(Count("messages", "state = 'read'"), 1);
}

TEST_F(BackendEndpointsTest, SendingChecksItsParties) {
  struct Case {
    const char* name;
    ordered_json body;
  };
  ordered_json noType = SendBody("fb-alice", "fb-bob");
  noType["messageType"] = "";
  const Case cases[] = {
      {"to oneself", SendBody("fb-alice", "fb-alice")},
      {"no sender", SendBody("", "fb-bob")},
      {"no addressee", SendBody("fb-alice", "")},
      {"no type", noType},
  };
  for (const Case& c : cases) {
    // Posted as fb-alice in every case, because the body without a sender could not supply a
    // caller. That leaves the body as the only thing wrong.
    auto res = PostAs("fb-alice", "player/messages/send", c.body);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, 400) << c.name;
  }
  EXPECT_EQ(Count("messages"), 0);
}

TEST_F(BackendEndpointsTest, ExpiredMessagesAreNotDelivered) {
  // Atomic because the server's threads read the clock while the test moves it forward.
  std::atomic<long long> now{1'000'000};
  server_->SetClock([&] { return now.load(); });
  ASSERT_EQ(Post("player/messages/send", SendBody("fb-alice", "fb-bob"))->status, 200);
  // Sent at 1000000, the message expires at 1000000 plus its lifetime. One millisecond before that
  // it is still delivered; at exactly that moment it no longer is.
  now += options_.messageLifetimeMs - 1;
  EXPECT_EQ(json::parse(Post("player/messages", MessagesBody("fb-bob"))->body).size(), 1u);
  now += 1;
  EXPECT_EQ(json::parse(Post("player/messages", MessagesBody("fb-bob"))->body).size(), 0u);
}

TEST_F(BackendEndpointsTest, CloudSaveFollowsThePlayerToAnotherDevice) {
  const std::string phone = Authenticate("phone");
  const std::string tablet = Authenticate("tablet");
  // Two devices have two identities, so what they share below can only come from the player,
  // fb-carol.
  ASSERT_NE(phone, tablet);

  auto empty = Post("player/data/fetch", FetchBody(phone, "fb-carol"));
  ASSERT_TRUE(empty);
  ASSERT_EQ(empty->status, 200);
  // A player with no save gets the text "{}" and not an error or an empty string, so the game can
  // parse the member in either case.
  EXPECT_EQ(json::parse(empty->body)["data"], "{}");

  auto saved = Post("player/data/save", SyncBody(phone, "fb-carol", R"({"Currency":5})"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 200);

  auto onTablet = Post("player/data/fetch", FetchBody(tablet, "fb-carol"));
  ASSERT_TRUE(onTablet);
  ASSERT_EQ(onTablet->status, 200);
  const json answer = json::parse(onTablet->body);
  ASSERT_TRUE(answer["data"].is_string());
  // The save travels as text inside the JSON answer, so it takes a second parse to reach Currency.
  EXPECT_EQ(json::parse(answer["data"].get<std::string>())["Currency"], 5);

  auto otherPlayer = Post("player/data/fetch", FetchBody(tablet, "fb-dave"));
  ASSERT_TRUE(otherPlayer);
  EXPECT_EQ(json::parse(otherPlayer->body)["data"], "{}");

  ASSERT_EQ(Post("player/data/save", SyncBody(tablet, "fb-carol", R"({"Currency":9})"))->status, 200);
  // The save from the second device replaces the whole record. There is one row for the player,
  // not one for each device.
  EXPECT_EQ(Count("saves"), 1);
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT data FROM saves"), R"({"Currency":9})");
}

TEST_F(BackendEndpointsTest, CloudSaveOnlyTouchesTheCallersRecord) {
  const std::string tkuid = Authenticate();
  ASSERT_EQ(Post("player/data/save", SyncBody(tkuid, "fb-carol", R"({"Currency":5})"))->status, 200);
  // A genuine identity of the other game, for the last check. The cases in the table use either
  // this game's identity or one that was never issued.
  const std::string otherGame = Authenticate("device-9", "com.other.game");

  struct Case {
    const char* name;
    std::string path;
    ordered_json body;
    int status;
  };
  // The first three are refused with 403 for an identity that is unknown or does not fit the
  // bundle, the rest with 400 for their content.
  const Case cases[] = {
      {"save under an identity we never issued", "player/data/save",
       SyncBody("f00df00df00df00df00df00df00df00d", "fb-carol", R"({"Currency":0})"), 403},
      {"save claiming another game", "player/data/save",
       SyncBody(tkuid, "fb-carol", R"({"Currency":0})", "com.other.game"), 403},
      {"fetch claiming another game", "player/data/fetch", FetchBody(tkuid, "fb-carol", "com.other.game"),
       403},
      {"save that is not JSON", "player/data/save", SyncBody(tkuid, "fb-carol", "Currency=0"), 400},
      {"save of a JSON array", "player/data/save", SyncBody(tkuid, "fb-carol", "[0]"), 400},
      {"save without a player", "player/data/save", SyncBody(tkuid, "", R"({"Currency":0})"), 400},
  };
  for (const Case& c : cases) {
    auto res = PostAs("fb-carol", c.path, c.body);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name;
  }
  EXPECT_EQ(Count("saves"), 1);
  // The refused saves that carry an amount all say 0, so the 5 still being there shows that none
  // of them got through.
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT data FROM saves"), R"({"Currency":5})");

  // Another game's device reads its own game's records, not this game's.
  auto crossGame = Post("player/data/fetch", FetchBody(otherGame, "fb-carol", "com.other.game"));
  ASSERT_TRUE(crossGame);
  // The player is the same and the identity is valid, yet nothing is found: a record belongs to a
  // game and a player together.
  EXPECT_EQ(json::parse(crossGame->body)["data"], "{}");
}

TEST_F(BackendEndpointsTest, StrangeTextIsStoredAsDataNeverAsSql) {
  // Pasted into a statement, the quote and bracket would close the value, the DROP would run next,
  // and the dashes would hide whatever follows.
  const std::string tricky = "x'); DROP TABLE saves; --";
  const std::string tkuid = Authenticate();
  ASSERT_EQ(Post("player/data/save", SyncBody(tkuid, tricky, R"({"Currency":1})"))->status, 200);
  ASSERT_EQ(Post("player/messages/send", SendBody(tricky, "fb-bob", tricky))->status, 200);
  EXPECT_EQ(Count("saves"), 1);
  // The text must come back character for character, which also rules out storing an escaped or
  // shortened form.
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT facebook_id FROM saves"), tricky);
  auto list = json::parse(Post("player/messages", MessagesBody("fb-bob"))->body);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["message"], tricky);
}

}  // namespace
}  // namespace capshot::test
