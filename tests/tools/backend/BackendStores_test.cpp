// What holds on either store: the social endpoints act only for the player whose access token
// came with the request, several servers on one database serve the same players, and a send or
// save a client repeats is stored once. Every test runs on SQLite and on a throwaway PostgreSQL.
#include <atomic>
#include <thread>
#include <vector>

#include "BackendTestEnv.h"
#include "backend/BackendServer.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Test parameter: SetUp picks the database by it, and the instantiation at the end of the tests
// names each run after it.
enum class Store { SQLite, PostgreSQL };
// GoogleTest finds this by argument-dependent lookup and prints the store's name in failure
// messages instead of the enum's raw value.
void PrintTo(Store store, std::ostream* out) { *out << (store == Store::SQLite ? "SQLite" : "PostgreSQL"); }

class BackendStoresTest : public BackendTest, public ::testing::WithParamInterface<Store> {
 protected:
  void SetUp() override {
    if (GetParam() == Store::PostgreSQL) {
      const PostgresCluster::Access pg = PostgresCluster::Shared();
      // A machine without PostgreSQL skips the test, while an installed PostgreSQL with no cluster
      // behind it fails on the next line. GoogleTest still calls TearDown after a skip, which is
      // why the base class checks server_ for null.
      if (!pg.installed) GTEST_SKIP() << pg.why;
      ASSERT_NE(pg.cluster, nullptr) << pg.why;
      // A new database per test keeps the row counts below exact, although the cluster itself is
      // shared.
      options_.dbPath = pg.cluster->NewDatabase();
      ASSERT_FALSE(options_.dbPath.empty()) << "cannot create a database in the test cluster";
    }
    // An ASSERT inside StartServer leaves only that helper. That is enough here because it is the
    // last step, and GoogleTest does not run the body after a fatal failure in SetUp.
    StartServer();
  }

  // A second server on the same database, as another process of the same deployment.
  int StartSecond() {
    // Built from the same options_, so both servers share the database, the backend token and the
    // signing key. A token signed for one is therefore accepted by the other.
    second_ = std::make_unique<backend::BackendServer>(options_);
    const int port = second_->Start();
    // ASSERT needs a function returning void, so this only records the failure. Callers check the
    // port themselves before they use it.
    EXPECT_GT(port, 0) << second_->LastError();
    return port;
  }

  // Stops the second server first, then lets the base class stop the one it owns. second_ stays
  // null in tests that never call StartSecond.
  void TearDown() override {
    if (second_) second_->Stop();
    BackendTest::TearDown();
  }

  // Runs `call` against the server on `port`.
  template <typename Call>
  auto On(int port, Call call) {
    // The request helpers build their client from port_ at the moment of the call, so swapping
    // port_ redirects whatever `call` sends, Authenticate included. port_ is shared by the whole
    // fixture, so this is for the test's own thread; the racing test makes its clients itself.
    const int saved = port_;
    port_ = port;
    auto result = call();
    port_ = saved;
    return result;
  }

  // Reads the first row without a WHERE, so it is meaningful only while the table holds a single
  // save. A failed query or an empty table gives an empty string.
  std::string Save() const { return QueryText(options_.dbPath, "SELECT data FROM saves"); }

  // Set by StartSecond and null otherwise.
  std::unique_ptr<backend::BackendServer> second_;
};

TEST_P(BackendStoresTest, ABodyNamingAnotherPlayerGets403AndChangesNothing) {
  const std::string tkuid = Authenticate();
  // Post signs for the player the body names, so these setup requests come from 1002, 1001, 1003
  // and 1002 in turn, each with a fitting token.
  ASSERT_EQ(Post("player/data/save", SyncBody(tkuid, "1002", R"({"Currency":5})"))->status, 200);
  ASSERT_EQ(Post("player/messages/send", SendBody("1001", "1002"))->status, 200);
  ASSERT_EQ(Post("player/messages/send", SendBody("1003", "1001"))->status, 200);
  ASSERT_EQ(Post("player/messages", MessagesBody("1002"))->status, 200);  // delivers 1001's gift
  // Exactly one message goes to 1002, so the first row is the gift wanted here.
  const std::string toBob =
      QueryText(options_.dbPath, "SELECT message_id FROM messages WHERE to_facebook_id = '1002'");
  ASSERT_FALSE(toBob.empty());
  // A mark request normally names no player, so the server can only compare the caller with the
  // gift's recipient. This variant adds a name that does match the recipient but not the token.
  ordered_json markNamingBob = MarkBody(toBob);
  markNamingBob["facebookId"] = "1002";

  // Player 1001 (Alice) with her own genuine token, naming Bob (1002) in every body.
  struct Case {
    const char* name;
    const char* path;
    ordered_json body;
  };
  // The bodies are well formed and refer to records that exist, apart from the send, which would
  // create one. The caller is what is wrong in them.
  const Case cases[] = {
      {"fetch Bob's gifts", "player/messages", MessagesBody("1002")},
      {"send as Bob", "player/messages/send", SendBody("1002", "1003")},
      {"collect Bob's gift", "player/messages/mark", MarkBody(toBob)},
      {"collect naming Bob", "player/messages/mark", markNamingBob},
      {"read Bob's cloud save", "player/data/fetch", FetchBody(tkuid, "1002")},
      {"overwrite Bob's cloud save", "player/data/save", SyncBody(tkuid, "1002", R"({"Currency":999})")},
  };
  // Two gifts exist at this point; "send as Bob" would make it three if it got through.
  const long long messages = Count("messages");
  for (const Case& c : cases) {
    // PostAs signs for 1001 whatever the body says, which is how token and body come to disagree.
    auto res = PostAs("1001", c.path, c.body);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, 403) << c.name << ": " << res->body;
    EXPECT_TRUE(json::parse(res->body).contains("error")) << c.name;
  }
  EXPECT_EQ(Count("messages"), messages);
  EXPECT_EQ(Count("messages", "state = 'read'"), 0);
  // Alice's fetch naming Bob delivered nothing: her own gift from 1003 is still undelivered.
  EXPECT_EQ(Count("messages", "to_facebook_id = '1001' AND delivered_at_ms IS NOT NULL"), 0);
  EXPECT_EQ(Count("saves"), 1);
  EXPECT_EQ(Save(), R"({"Currency":5})");
  // A first save has revision 1 and a changed one moves to 2, so 1 shows that the overwrite did
  // not reach the row, not even to be undone later.
  EXPECT_EQ(QueryInt(options_.dbPath, "SELECT revision FROM saves"), 1);

  // Bob himself is served.
  EXPECT_EQ(PostAs("1002", "player/messages/mark", MarkBody(toBob))->status, 200);
  // The same id that was refused above now works, so the 403 was about the caller and not about
  // the gift.
  EXPECT_EQ(Count("messages", "state = 'read'"), 1);
}

TEST_P(BackendStoresTest, AMissingForgedOrExpiredAccessTokenGets401AndStoresNothing) {
  LogCapture log;
  const std::string tkuid = Authenticate();
  ASSERT_EQ(Post("player/messages/send", SendBody("1002", "1001"))->status, 200);
  ASSERT_EQ(Post("player/messages", MessagesBody("1001"))->status, 200);
  const std::string id = QueryText(options_.dbPath, "SELECT message_id FROM messages");
  // Token expiry is in seconds while SetClock works in milliseconds: 1'700'000'000 s is
  // 1'700'000'000'000 ms. The two literals must be changed together.
  const std::int64_t now = 1'700'000'000;
  server_->SetClock([] { return 1'700'000'000'000LL; });

  // Valid for another 60 seconds on the fixed clock, which does not advance during the test.
  std::string genuine = SocialToken("1001", now + 60);
  std::string tampered = genuine;
  // Swaps one character for 'A', or for 'B' if it already was 'A', so the token differs from the
  // genuine one and keeps its length.
  tampered[tampered.size() / 3] = tampered[tampered.size() / 3] == 'A' ? 'B' : 'A';
  struct Token {
    const char* name;
    std::string value;
  };
  // The empty value makes PostRaw leave the header out altogether. "expired" carries exactly the
  // current second, which pins the boundary: a token is no longer valid at its expiry time.
  const Token tokens[] = {
      {"none", ""},
      {"not a token", "1001"},
      {"signed with another key", SocialToken("1001", now + 60, "some-other-key")},
      {"tampered", tampered},
      {"expired", SocialToken("1001", now)},
      {"long expired", SocialToken("1001", now - 3600)},
  };
  // Each body is one that 1001 may send, and the marked gift is addressed to 1001, so the token
  // alone decides between 401 and another answer.
  const std::pair<const char*, ordered_json> requests[] = {
      {"player/messages", MessagesBody("1001")},
      {"player/messages/send", SendBody("1001", "1002")},
      {"player/messages/mark", MarkBody(id)},
      {"player/data/fetch", FetchBody(tkuid, "1001")},
      {"player/data/save", SyncBody(tkuid, "1001", R"({"Currency":3})")},
  };
  for (const auto& [path, body] : requests) {
    // The refused tokens go first and the genuine one last, because the genuine request may change
    // the stored data.
    for (const Token& t : tokens) {
      auto res = PostRaw(path, body.dump(), kBackendToken, t.value);
      ASSERT_TRUE(res) << path;
      EXPECT_EQ(res->status, 401) << path << " with " << t.name << " token";
    }
    // The genuine token is served, so the 401s above were the token's doing.
    auto res = PostRaw(path, body.dump(), kBackendToken, genuine);
    ASSERT_TRUE(res);
    // Not compared with 200, since the fetch comes before the save in the list and finds nothing
    // stored for 1001 yet.
    EXPECT_NE(res->status, 401) << path;
  }
  // Stopped here so that the requests are over when the log is read. TearDown calls Stop once more
  // on the same server, so Stop has to accept a second call.
  server_->Stop();
  EXPECT_TRUE(log.Contains("rejected /player/data/save: missing, forged or expired Social-Token"));
  for (const engine::LogLine& line : log.Lines()) {
    // Looking for the first 20 characters also catches a line that logs a shortened token, not
    // just the full one.
    EXPECT_EQ(line.message.find(genuine.substr(0, 20)), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(kSocialKey), std::string::npos) << line.message;
  }
}

TEST_P(BackendStoresTest, ARefusedTokenChangesNothing) {
  const std::string tkuid = Authenticate();
  ASSERT_EQ(Post("player/data/save", SyncBody(tkuid, "1001", R"({"Currency":5})"))->status, 200);
  ASSERT_EQ(Post("player/messages/send", SendBody("1002", "1001"))->status, 200);
  // Right player and a far expiry: the signing key is the one thing wrong with it.
  const std::string forged = SocialToken("1001", kFarFutureSeconds, "forger-key");
  EXPECT_EQ(
      PostRaw("player/data/save", SyncBody(tkuid, "1001", R"({"Currency":0})").dump(), kBackendToken, forged)
          ->status,
      401);
  EXPECT_EQ(PostRaw("player/messages/send", SendBody("1001", "1002").dump(), kBackendToken, forged)->status,
            401);
  EXPECT_EQ(PostRaw("player/messages", MessagesBody("1001").dump(), kBackendToken, forged)->status, 401);
  // The refused save carried 0, so the 5 from the setup must still be there.
  EXPECT_EQ(Save(), R"({"Currency":5})");
  EXPECT_EQ(Count("messages"), 1);
  // Fetching an inbox stamps its gifts as delivered, so a refused fetch has to leave this column
  // null.
  EXPECT_EQ(Count("messages", "delivered_at_ms IS NOT NULL"), 0);
}

TEST_P(BackendStoresTest, TwoServersOnOneDatabaseSeeEachOthersSavesAndGifts) {
  // On needs both ports by value, because it changes port_ while a call runs.
  const int a = port_;
  const int b = StartSecond();
  ASSERT_GT(b, 0);
  // Two devices give two identities. The save below is stored with the phone's and fetched with
  // the tablet's, so it follows the player's id and not the device.
  const std::string phone = On(a, [&] { return Authenticate("phone"); });
  const std::string tablet = On(b, [&] { return Authenticate("tablet"); });

  // An identity issued by one server is known to the other.
  EXPECT_EQ(On(b,
               [&] {
                 return Post("player/tracking",
                             TrackingBody(phone, ordered_json::array({TrackingEvent("open")})));
               })
                ->status,
            200);
  ASSERT_EQ(
      On(a, [&] { return Post("player/data/save", SyncBody(phone, "1001", R"({"Currency":5})")); })->status,
      200);
  auto fetched = On(b, [&] { return Post("player/data/fetch", FetchBody(tablet, "1001")); });
  ASSERT_TRUE(fetched);
  ASSERT_EQ(fetched->status, 200);
  // The save travels as a string holding JSON, not as a nested object, so it is compared character
  // for character.
  EXPECT_EQ(json::parse(fetched->body)["data"], R"({"Currency":5})");

  ASSERT_EQ(On(a, [&] { return Post("player/messages/send", SendBody("1001", "1002", "1 heart")); })->status,
            200);
  auto inbox = On(b, [&] { return Post("player/messages", MessagesBody("1002")); });
  ASSERT_TRUE(inbox);
  const json gifts = json::parse(inbox->body);
  // Fatal on purpose: gifts is const, and indexing a const json array past its end is undefined.
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_EQ(gifts[0]["fromFacebookId"], "1001");
  // Delivered through one server, collected through the other.
  EXPECT_EQ(
      On(a, [&] { return PostAs("1002", "player/messages/mark", MarkBody(gifts[0]["messageId"])); })->status,
      200);
  // A collected gift leaves the inbox as an empty array, while its row stays in the table with
  // state 'read', as the count below shows.
  EXPECT_EQ(json::parse(On(b, [&] { return Post("player/messages", MessagesBody("1002")); })->body),
            json::array());
  EXPECT_EQ(Count("messages", "state = 'read'"), 1);
}

TEST_P(BackendStoresTest, ARepeatedSendOrSaveIsStoredOnce) {
  // Atomic because server threads read the clock while the test moves it forward.
  std::atomic<long long> nowMs{1'700'000'000'000LL};
  server_->SetClock([&] { return nowMs.load(); });
  const std::string tkuid = Authenticate();

  // The answer got lost, so the client sends again: one gift.
  ASSERT_EQ(Post("player/messages/send", SendBody("1001", "1002", "1 heart"))->status, 200);
  // 1.5 seconds later, which has to lie inside options_.sendRepeatWindowMs for the next send to
  // count as a repeat.
  nowMs += 1500;
  ASSERT_EQ(Post("player/messages/send", SendBody("1001", "1002", "1 heart"))->status, 200);
  // The repeat is answered with 200 like the first, so only the row count tells that nothing was
  // added.
  EXPECT_EQ(Count("messages"), 1);
  // Another gift, or the same one to someone else, is a send of its own.
  ASSERT_EQ(Post("player/messages/send", SendBody("1001", "1002", "2 hearts"))->status, 200);
  ASSERT_EQ(Post("player/messages/send", SendBody("1001", "1003", "1 heart"))->status, 200);
  // One from the repeated send, one with another message and one to another player make three.
  EXPECT_EQ(Count("messages"), 3);
  // After the repeat window, or once the first was collected, the same gift is a new one.
  nowMs += options_.sendRepeatWindowMs;
  // The clock now stands a full window past the repeat as well as past the first send, so this one
  // is stored as a second row.
  ASSERT_EQ(Post("player/messages/send", SendBody("1001", "1002", "1 heart"))->status, 200);
  EXPECT_EQ(Count("messages", "to_facebook_id = '1002' AND message = '1 heart'"), 2);
  const json inbox = json::parse(Post("player/messages", MessagesBody("1003"))->body);
  ASSERT_EQ(inbox.size(), 1u);
  // The gift's id is taken from the recipient's inbox, and the mark body names no player, so the
  // caller is given explicitly.
  ASSERT_EQ(PostAs("1003", "player/messages/mark", MarkBody(inbox[0]["messageId"]))->status, 200);
  ASSERT_EQ(Post("player/messages/send", SendBody("1001", "1003", "1 heart"))->status, 200);
  EXPECT_EQ(Count("messages", "to_facebook_id = '1003'"), 2);

  // Saves: the same data again leaves one record at its revision; new data moves it on.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Post("player/data/save", SyncBody(tkuid, "1001", R"({"Currency":5})"))->status, 200);
  }
  EXPECT_EQ(Count("saves"), 1);
  // Three identical saves leave revision 1; a counter raised on each request would stand at 3.
  EXPECT_EQ(QueryInt(options_.dbPath, "SELECT revision FROM saves"), 1);
  ASSERT_EQ(Post("player/data/save", SyncBody(tkuid, "1001", R"({"Currency":6})"))->status, 200);
  EXPECT_EQ(QueryInt(options_.dbPath, "SELECT revision FROM saves"), 2);
  EXPECT_EQ(Save(), R"({"Currency":6})");
}

TEST_P(BackendStoresTest, RepeatsRacingOnTwoServersStoreOneGift) {
  // Element 0 is the fixture's own server and element 1 the second; the senders alternate between
  // them.
  const int ports[] = {port_, StartSecond()};
  ASSERT_GT(ports[1], 0);
  const std::string token = SocialToken("1001");
  constexpr int kRounds = 4;
  constexpr int kSenders = 8;
  for (int round = 0; round < kRounds; ++round) {
    // The round number makes the text differ, so a round is not taken for a repeat of an earlier
    // one. Within a round the eight threads send identical bytes.
    const std::string body = SendBody("1001", "1002", std::to_string(round) + " hearts").dump();
    std::atomic<int> ok{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
      // `i` is copied because the loop changes it while threads start. The rest is captured by
      // reference, which holds because the threads are joined before body and ok go out of scope.
      senders.emplace_back([&, i] {
        // One client per thread, with i % 2 sending four of the eight requests to each server, so
        // the repeats meet in the database and not merely inside one process.
        httplib::Client client("127.0.0.1", ports[i % 2]);
        client.set_read_timeout(10, 0);
        httplib::Headers headers{{"Tarvock-Token", kBackendToken}, {"Social-Token", token}};
        auto res = client.Post("/player/messages/send", headers, body, "application/json");
        if (res && res->status == 200) ++ok;
      });
    }
    for (std::thread& t : senders) t.join();
    EXPECT_EQ(ok.load(), kSenders) << "round " << round;  // every repeat is answered as a success
  }
  // 4 rounds of 8 sends are 32 requests and must leave 4 rows.
  EXPECT_EQ(Count("messages"), kRounds);
  for (int round = 0; round < kRounds; ++round) {
    // Checked per round too, because the total alone would also fit two rows from one round and
    // none from another.
    EXPECT_EQ(Count("messages", "message = '" + std::to_string(round) + " hearts'"), 1) << round;
  }
}

// Another check of the access token (as a real provider's would be) takes the key's place.
TEST(BackendIdentity, AVerifierHandedInDecidesWhoTheCallerIs) {
  // Accepts "provider-ok:<id>" and returns the id as the caller; nullopt means the token proves
  // nobody, which the server answers with 401. The time argument is ignored, so these tokens do
  // not expire.
  class ProviderCheck final : public backend::IdentityVerifier {
   public:
    std::optional<std::string> Verify(std::string_view token, std::int64_t) const override {
      // rfind with position 0 is a prefix test: it looks at the start of the token and does not
      // search further.
      if (token.rfind("provider-ok:", 0) != 0) return std::nullopt;
      // 12 is the length of "provider-ok:", so "provider-ok:1001" yields "1001".
      return std::string(token.substr(12));
    }
  };
  capshot::test::TempDir dir;
  backend::BackendOptions options;
  options.dbPath = (dir.path() / "backend.db").string();
  options.token = kBackendToken;
  // The key is set as well, so the last check can show that the verifier takes precedence over it.
  options.socialSigningKey = kSocialKey;
  options.identityVerifier = std::make_shared<ProviderCheck>();
  backend::BackendServer server(options);
  const int port = server.Start();
  ASSERT_GT(port, 0) << server.LastError();
  httplib::Client client("127.0.0.1", port);
  // The body names 1001 in each call, so a changed status can come from the token alone.
  auto inbox = [&](const std::string& token) {
    const httplib::Headers headers{{"Tarvock-Token", kBackendToken}, {"Social-Token", token}};
    return client.Post("/player/messages", headers, MessagesBody("1001").dump(), "application/json")->status;
  };
  EXPECT_EQ(inbox("provider-ok:1001"), 200);
  EXPECT_EQ(inbox("provider-ok:1002"), 403);   // the provider says it is someone else
  EXPECT_EQ(inbox(SocialToken("1001")), 401);  // the key no longer decides
  server.Stop();
}

// A file made before saves counted revisions: the server opens it, adds the column and loses nothing.
TEST(BackendSqliteStore, AnOlderFileKeepsItsRecordsAndGainsRevisions) {
  capshot::test::TempDir dir;
  const std::string path = (dir.path() / "old.db").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Builds the table without a revision column and sets user_version to 1, the mark by which an
  // older layout is recognised. The single row lets the later queries do without a WHERE.
  ASSERT_EQ(sqlite3_exec(
                db,
                "CREATE TABLE saves (bundle_id TEXT NOT NULL, facebook_id TEXT NOT NULL, data TEXT NOT NULL, "
                "tkuid TEXT NOT NULL, updated_at_ms INTEGER NOT NULL, PRIMARY KEY (bundle_id, facebook_id));"
                "INSERT INTO saves VALUES ('com.capshot.test', '1001', '{\"Currency\":7}', 't', 1);"
                "PRAGMA user_version = 1;",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the server opens the file, so the test holds no connection while the table is
  // altered.
  sqlite3_close(db);

  backend::BackendOptions options;
  options.dbPath = path;
  options.token = kBackendToken;
  options.socialSigningKey = kSocialKey;
  backend::BackendServer server(options);
  ASSERT_GT(server.Start(), 0) << server.LastError();
  server.Stop();
  EXPECT_EQ(QueryText(path, "SELECT data FROM saves"), R"({"Currency":7})");
  // A record from before the column existed counts as its first revision.
  EXPECT_EQ(QueryInt(path, "SELECT revision FROM saves"), 1);
  EXPECT_EQ(QueryInt(path, "PRAGMA user_version"), 2);
  // And a second start finds nothing more to do.
  ASSERT_GT(server.Start(), 0) << server.LastError();
  server.Stop();
  EXPECT_EQ(QueryInt(path, "SELECT COUNT(*) FROM saves"), 1);
}

// The database drops the server's connections (a restart, a failover): the requests caught in it
// fail as 500, never as a success, and the next ones are served on new connections.
TEST(BackendPostgresStore, ComesBackAfterItsConnectionsAreCut) {
  const PostgresCluster::Access pg = PostgresCluster::Shared();
  if (!pg.installed) GTEST_SKIP() << pg.why;
  ASSERT_NE(pg.cluster, nullptr) << pg.why;
  backend::BackendOptions options;
  options.dbPath = pg.cluster->NewDatabase();
  options.token = kBackendToken;
  options.socialSigningKey = kSocialKey;
  // The pool size sets the bound below: with two connections, at most two requests can run into a
  // dead one.
  options.dbConnections = 2;
  backend::BackendServer server(options);
  const int port = server.Start();
  ASSERT_GT(port, 0) << server.LastError();
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10, 0);
  // Authentication is not a social endpoint, so the backend token is enough.
  const httplib::Headers headers{{"Tarvock-Token", kBackendToken}};
  auto auth = [&] { return client.Post("/player/auth", headers, AuthBody().dump(), "application/json"); };
  // Four successes first, so that there are open connections to cut. Each one stores a device row,
  // which the final count relies on.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(auth()->status, 200);

  // Ends the sessions on this test's database except the one running the query; other databases in
  // the shared cluster are left alone.
  ASSERT_TRUE(
      PgExec(options.dbPath,
             "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
             "AND pid <> pg_backend_pid()"));
  int served = 0;
  for (int i = 0; i < 6; ++i) {
    auto res = auth();
    ASSERT_TRUE(res);
    // Either answer is allowed, because which requests meet a dead connection is up to the pool.
    ASSERT_TRUE(res->status == 200 || res->status == 500) << res->status;
    if (res->status == 200) ++served;
  }
  // 6 requests less 2 possible failures leave at least 4.
  EXPECT_GE(served, 4);  // at most one failure for each connection that was cut
  EXPECT_EQ(auth()->status, 200);
  server.Stop();
  // A 200 must have stored one device and a 500 none. With two failures that is 4 + 4 + 1 = 9
  // rows.
  EXPECT_EQ(QueryInt(options.dbPath, "SELECT COUNT(*) FROM devices"), 4 + served + 1);
}

// The suffix from the lambda makes names such as Stores/BackendStoresTest.<test>/SQLite, which
// lets a filter choose one store. GoogleTest requires these suffixes to be unique and free of
// punctuation.
INSTANTIATE_TEST_SUITE_P(Stores, BackendStoresTest, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         [](const ::testing::TestParamInfo<Store>& info) {
                           return info.param == Store::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
}  // namespace capshot::test
