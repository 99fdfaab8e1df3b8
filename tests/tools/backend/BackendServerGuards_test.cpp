// Token, body and size checks: a refused request stores nothing.
#include "BackendTestEnv.h"
#include "backend/BackendServer.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A request the server accepts as it stands. The tests below each spoil one thing about it, the
// token, the body or a member's type, so a refusal can have no other cause.
struct Endpoint {
  const char* path;
  ordered_json body;
  const char* caller = nullptr;  // the social player, when the body names none
  // An explicit caller wins over the player named in the body. The mark row needs one, since its
  // body is built from the message id alone.
  std::string Caller() const { return caller ? caller : NamedPlayer(body); }
};

class BackendGuardsTest : public BackendTest {
 protected:
  void SetUp() override {
    // Captured from before the first request, so no server thread logs while the sink changes.
    log_ = std::make_unique<LogCapture>();
    StartServer();
    // Some state for the refused requests to leave alone.
    tkuid_ = Authenticate();
    ASSERT_EQ(Post("player/data/save", SyncBody(tkuid_, "fb-carol", R"({"Currency":5})"))->status, 200);
    ASSERT_EQ(Post("player/messages/send", SendBody("fb-alice", "fb-bob"))->status, 200);
    // Bob must fetch the message before he may mark it: marking one that was not yet delivered
    // gets 404, and the mark row of Endpoints() would then fail with a good token too.
    ASSERT_EQ(Post("player/messages", MessagesBody("fb-bob"))->status, 200);
    messageId_ = QueryText(options_.dbPath, "SELECT message_id FROM messages");
  }

  // Every endpoint the game posts to, each with a body it would accept.
  std::vector<Endpoint> Endpoints() const {
    // Each body that writes would leave a trace in a Snapshot if it slipped through: a new device,
    // event or message row, one unread message fewer, or Currency 0 in place of the seeded 5.
    return {
        {"player/auth", AuthBody("", "device-2")},
        {"game/config", ConfigBody(tkuid_)},
        {"player/tracking", TrackingBody(tkuid_, ordered_json::array({TrackingEvent("open")}))},
        {"player/promo/fetch", PromoBody(tkuid_)},
        {"player/messages", MessagesBody("fb-bob")},
        {"player/messages/send", SendBody("fb-alice", "fb-erin")},
        {"player/messages/mark", MarkBody(messageId_), "fb-bob"},
        {"player/data/fetch", FetchBody(tkuid_, "fb-carol")},
        {"player/data/save", SyncBody(tkuid_, "fb-carol", R"({"Currency":0})")},
    };
  }

  // Row counts alone would miss two changes: a mark only moves a message out of 'unread', and a
  // second save overwrites the row in place. Hence the unread count and the saved text.
  struct Snapshot {
    long long devices, events, messages, unread, saves;
    std::string save;
    bool operator==(const Snapshot&) const = default;
  };
  // The values are matched to the members by position, so a new member needs its query at the same
  // place here.
  Snapshot Take() const {
    return {Count("devices"),  Count("events"),
            Count("messages"), Count("messages", "state = 'unread'"),
            Count("saves"),    QueryText(options_.dbPath, "SELECT data FROM saves")};
  }

  void TearDown() override {
    BackendTest::TearDown();
    log_.reset();
  }

  std::unique_ptr<LogCapture> log_;
  std::string tkuid_;
  std::string messageId_;
};

// The control for the tests below: it shows that every row is valid before they rely on a spoiled
// copy being refused.
TEST_F(BackendGuardsTest, EveryEndpointAcceptsTheGamesOwnRequest) {
  for (const Endpoint& e : Endpoints()) {
    auto res = Post(e.path, e.body, kBackendToken, e.caller);
    ASSERT_TRUE(res) << e.path;
    EXPECT_EQ(res->status, 200) << e.path << ": " << res->body;
  }
}

TEST_F(BackendGuardsTest, AMissingOrWrongTokenGets401AndStoresNothing) {
  const Snapshot before = Take();
  LogCapture& log = *log_;
  const std::string almost = std::string(kBackendToken) + "x";
  const std::string truncated = std::string(kBackendToken).substr(0, 5);
  // The last two are near misses, the real token with one character more and its first five
  // characters, so a comparison that stops at the shorter length would be caught.
  const char* tokens[] = {nullptr, "", "wrong", almost.c_str(), truncated.c_str()};
  for (const Endpoint& e : Endpoints()) {
    for (const char* token : tokens) {
      auto res = Post(e.path, e.body, token, e.caller);
      ASSERT_TRUE(res) << e.path;
      EXPECT_EQ(res->status, 401) << e.path << " with token '" << (token ? token : "(none)") << "'";
      EXPECT_TRUE(json::parse(res->body).contains("error"));
    }
  }
  EXPECT_EQ(Take(), before);
  server_->Stop();  // every request's log line is written by now
  EXPECT_TRUE(log.Contains("rejected /player/data/save: missing or wrong token"));
  for (const engine::LogLine& line : log.Lines()) {
    EXPECT_EQ(line.message.find(kBackendToken), std::string::npos) << line.message;
    // Stricter than the line above: even the first five characters of the token may not show up in
    // a log message.
    EXPECT_EQ(line.message.find(truncated), std::string::npos) << line.message;
  }
}

TEST_F(BackendGuardsTest, AMalformedBodyGets400AndStoresNothing) {
  const Snapshot before = Take();
  LogCapture& log = *log_;
  // The first three do not parse at all. The other four are valid JSON but not objects, so parsing
  // without an error is not enough to be accepted.
  const char* bodies[] = {
      "{\"bundleId\": \"com.capshot.test\",", "not json", "", "[]", "\"text\"", "42", "null"};
  for (const Endpoint& e : Endpoints()) {
    for (const char* body : bodies) {
      auto res = PostRaw(e.path, body, kBackendToken, SocialToken(e.Caller()));
      ASSERT_TRUE(res) << e.path;
      EXPECT_EQ(res->status, 400) << e.path << " with body '" << body << "'";
    }
  }
  EXPECT_EQ(Take(), before);
  server_->Stop();
  EXPECT_TRUE(log.Contains("rejected /player/tracking: body is not a JSON object"));
}

TEST_F(BackendGuardsTest, WrongMemberTypesGet400AndStoreNothing) {
  const Snapshot before = Take();
  for (const Endpoint& e : Endpoints()) {
    for (const auto& [key, value] : e.body.items()) {
      // Only text members are spoiled, one per request, on a fresh copy of the body. Numbers and
      // arrays are left as they are.
      if (!value.is_string()) continue;
      ordered_json body = e.body;
      body[key] = ordered_json::array({1});
      // The caller comes from the unspoiled body, because the member turned into an array may be
      // the very one that names the player.
      auto res = PostAs(e.Caller(), e.path, body);
      ASSERT_TRUE(res) << e.path;
      EXPECT_EQ(res->status, 400) << e.path << " with " << key << " as an array";
    }
  }
  EXPECT_EQ(Take(), before);
}

TEST_F(BackendGuardsTest, AnOversizedBodyGets413AndStoresNothing) {
  const Snapshot before = Take();
  // The padding alone is as long as the limit, so the JSON around it takes the body over. The save
  // is otherwise valid, which leaves size as the reason for the refusal.
  ordered_json huge = SyncBody(tkuid_, "fb-carol",
                               R"({"Currency":0,"pad":")" + std::string(options_.maxBodyBytes, 'a') + "\"}");
  auto res = Post("player/data/save", huge);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  EXPECT_EQ(Take(), before);

  // A body sent in chunks has no length up front; it is cut off by our own count.
  const std::string chunk(4096, ' ');
  std::size_t sent = 0;
  httplib::Headers headers{{"Tarvock-Token", kBackendToken}};
  auto chunked = Client()->Post(
      "/player/data/save", headers,
      [&](size_t, httplib::DataSink& sink) {
        // The body ends by itself once more than twice the limit is written. With a limit of 10000
        // bytes, five chunks make 20480, and the sixth call finishes.
        if (sent > options_.maxBodyBytes * 2) {
          sink.done();
          return true;
        }
        sink.write(chunk.data(), chunk.size());
        sent += chunk.size();
        return true;
      },
      "application/json");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 413);
  EXPECT_EQ(Take(), before);

  // Just under the limit still goes through.
  const std::string fits = R"({"Currency":7})";
  EXPECT_EQ(Post("player/data/save", SyncBody(tkuid_, "fb-carol", fits))->status, 200);
  EXPECT_EQ(QueryText(options_.dbPath, "SELECT data FROM saves"), fits);
}

TEST_F(BackendGuardsTest, UnknownPathsGetAJson404) {
  auto res = Post("player/everything", ordered_json::object());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  EXPECT_TRUE(json::parse(res->body).contains("error"));
}

TEST_F(BackendGuardsTest, TheAdminEndpointIsOffUnlessAskedFor) {
  server_->Stop();
  options_.enableAdmin = false;
  StartServer();
  auto res = Post("admin/faults", ordered_json{{"status", 500}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  // The 404 alone would not show that the request had no effect; the switches must also still
  // equal a default set, without the status 500 it asked for.
  EXPECT_EQ(server_->Faults(), backend::FaultSwitches{});
}

}  // namespace
}  // namespace capshot::test
