// Starting, stopping and what survives a restart.
#include <fstream>
#include <functional>
#include <thread>

#include "BackendTestEnv.h"
#include "backend/BackendServer.h"

namespace capshot::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Starts no server of its own, so that each test can change options_ first and then call
// StartServer().
class BackendLifecycleTest : public BackendTest {};

TEST_F(BackendLifecycleTest, DataSurvivesARestartOnTheSameFile) {
  StartServer();
  const std::string tkuid = Authenticate();
  ASSERT_EQ(Post("player/data/save", SyncBody(tkuid, "fb-carol", R"({"Currency":12})"))->status, 200);
  ASSERT_EQ(Post("player/messages/send", SendBody("fb-alice", "fb-bob", "3"))->status, 200);
  ASSERT_EQ(
      Post("player/tracking", TrackingBody(tkuid, ordered_json::array({TrackingEvent("open")})))->status,
      200);
  server_->Stop();
  // Destroying the server leaves the database file as the only link between the two runs; nothing
  // kept in memory can help the checks below.
  server_.reset();

  StartServer();
  auto again = Post("player/auth", AuthBody(tkuid));
  ASSERT_TRUE(again);
  // An identity the server does not know is answered with a new one, so getting the same one back
  // shows that the device row was read from the file.
  EXPECT_EQ(GameReadsTkuid(again->body), tkuid);
  auto data = Post("player/data/fetch", FetchBody(tkuid, "fb-carol"));
  ASSERT_TRUE(data);
  EXPECT_EQ(json::parse(data->body)["data"], R"({"Currency":12})");
  const json gifts = json::parse(Post("player/messages", MessagesBody("fb-bob"))->body);
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_EQ(gifts[0]["message"], "3");
  EXPECT_EQ(Count("events"), 1);
  // The identity is still ours, so tracking goes on without a new authentication.
  EXPECT_EQ(
      Post("player/tracking", TrackingBody(tkuid, ordered_json::array({TrackingEvent("open")})))->status,
      200);
}

TEST_F(BackendLifecycleTest, StopThenStartServesAgain) {
  StartServer();
  server_->Stop();
  EXPECT_FALSE(server_->IsRunning());
  // The same object is started a second time, unlike the restart above. Start returns the port, or
  // -1 on failure, and port_ has to follow it for the requests after this.
  port_ = server_->Start();
  ASSERT_GT(port_, 0) << server_->LastError();
  EXPECT_EQ(Post("game/config", ConfigBody())->status, 200);
}

TEST_F(BackendLifecycleTest, StopDoesNotWaitOutADelay) {
  StartServer();
  server_->SetDelayMs(60000);
  // The request blocks for as long as the delay holds it, so it needs its own thread. Its answer
  // is not checked, since Stop may cut it short.
  std::thread caller([&] { Post("game/config", ConfigBody()); });
  // Let the request reach its delay; Stop must wake it rather than wait a minute.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server_->Stop();
  // Joined only after Stop: the other way round, the test would sit out the 60 seconds itself.
  caller.join();
  EXPECT_FALSE(server_->IsRunning());
}

TEST_F(BackendLifecycleTest, StartFailsClearly) {
  struct Case {
    const char* name;
    std::function<void(backend::BackendOptions&)> change;
    const char* errorPart;
  };
  // Each change breaks one option of an otherwise working set, and errorPart is the word that
  // LastError must contain for that case.
  const Case cases[] = {
      {"no token", [](backend::BackendOptions& o) { o.token.clear(); }, "token"},
      {"database folder missing",
       [&](backend::BackendOptions& o) { o.dbPath = (dir_.path() / "no" / "such" / "b.db").string(); },
       "database"},
      {"bad public URL", [](backend::BackendOptions& o) { o.publicUrl = "ftp://x"; }, "public URL"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one broken option does not carry over into the next.
    backend::BackendOptions options = options_;
    c.change(options);
    backend::BackendServer server(options);
    EXPECT_EQ(server.Start(), -1) << c.name;
    EXPECT_NE(server.LastError().find(c.errorPart), std::string::npos)
        << c.name << ": " << server.LastError();
    EXPECT_FALSE(server.IsRunning());
  }
}

TEST_F(BackendLifecycleTest, ATakenPortIsReported) {
  StartServer();
  backend::BackendOptions options = options_;
  options.port = port_;
  // The second server gets its own database, so the port is the only thing the two compete for.
  options.dbPath = (dir_.path() / "second.db").string();
  backend::BackendServer second(options);
  EXPECT_EQ(second.Start(), -1);
  EXPECT_NE(second.LastError().find("cannot listen"), std::string::npos) << second.LastError();
  // Stop after a failed Start must do no harm, neither to this object nor to the first server,
  // which has to answer the next request.
  second.Stop();
  EXPECT_EQ(Post("game/config", ConfigBody())->status, 200);
}

TEST_F(BackendLifecycleTest, EndpointsFollowTheBasePathAndConfiguredPaths) {
  // Slashes are mixed on purpose: the prefix has none at its ends, and one path starts with one
  // while the others do not. All must still join with single slashes, as in
  // "/api/v1/player/authen".
  options_.apiPrefix = "api/v1";
  options_.paths.auth = "/player/authen";
  options_.paths.remoteConfig = "game/remoteconfig";
  options_.paths.tracking = "player/events";
  StartServer();
  EXPECT_EQ(server_->BaseUrl(), "http://127.0.0.1:" + std::to_string(port_) + "/api/v1/");

  const std::string tkuid = GameReadsTkuid(Post("api/v1/player/authen", AuthBody())->body);
  ASSERT_FALSE(tkuid.empty());
  EXPECT_EQ(
      Post("api/v1/player/events", TrackingBody(tkuid, ordered_json::array({TrackingEvent("open")})))->status,
      200);
  auto config = Post("api/v1/game/remoteconfig", ConfigBody());
  ASSERT_TRUE(config);
  const std::string address = json::parse(config->body)["message"];
  // rfind with position 0 can only match at the start, so this reads as "begins with".
  EXPECT_EQ(address.rfind(server_->BaseUrl() + "config/", 0), 0u);
  EXPECT_EQ(Get(TargetOf(address))->status, 200);
  EXPECT_EQ(Post("api/v1/player/messages", MessagesBody("fb-bob"))->status, 200);
  // The proxy answers both below the prefix and at the root, and takes the address unescaped after
  // "link=".
  for (const char* proxy : {"/api/v1/game/proxy?link=", "/game/proxy?link="}) {
    auto viaProxy = Get(proxy + address);
    ASSERT_TRUE(viaProxy) << proxy;
    EXPECT_EQ(viaProxy->status, 200) << proxy << ": " << viaProxy->body;
  }
  // Once a prefix and another path are configured, the default address no longer exists beside
  // them.
  EXPECT_EQ(Post("player/auth", AuthBody())->status, 404);
}

TEST_F(BackendLifecycleTest, WithoutDocumentsTheConfigurationNamesNone) {
  options_.configDir.clear();
  StartServer();
  auto res = Post("game/config", ConfigBody());
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const std::string message = json::parse(res->body)["message"];
  EXPECT_EQ(message.find("http"), std::string::npos);

  auto promo = Post("player/promo/fetch", PromoBody());
  ASSERT_TRUE(promo);
  ASSERT_EQ(promo->status, 200);
  const json members = json::parse(promo->body);
  // As many members as a filled promotion has, with every value an empty string, so the shape of
  // the answer stays the same when there is nothing to advertise.
  EXPECT_EQ(members.size(), 7u);
  for (const auto& [key, value] : members.items()) EXPECT_EQ(value, "") << key;
}

TEST_F(BackendLifecycleTest, ABrokenDocumentIsNeverNamed) {
  // The server starts all the same; the broken document only shows when a request needs it.
  options_.configDocument = "broken.json";
  StartServer();
  auto res = Post("game/config", ConfigBody());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);  // the game then keeps its last good copy
}

TEST_F(BackendLifecycleTest, AnEditedDocumentGetsANewAddress) {
  // The test edits the document, so it works on a copy and leaves the shared fixture alone.
  capshot::test::TempDir docs;
  std::filesystem::copy_file(FixturePath("config/config.json"), docs.path() / "config.json");
  options_.configDir = docs.path().string();
  StartServer();
  const std::string first = json::parse(Post("game/config", ConfigBody())->body)["message"];
  // Asking twice without an edit must give the same address, otherwise the difference checked
  // below would prove nothing.
  EXPECT_EQ(json::parse(Post("game/config", ConfigBody())->body)["message"], first);
  {
    // The inner scope closes the stream, which flushes the new text to disk before the next
    // request reads it.
    std::ofstream out(docs.path() / "config.json", std::ios::trunc);
    out << R"({"cfgId": "edited"})";
  }
  const std::string second = json::parse(Post("game/config", ConfigBody())->body)["message"];
  EXPECT_NE(second, first);
  EXPECT_EQ(json::parse(Get(TargetOf(second))->body)["cfgId"], "edited");
}

}  // namespace
}  // namespace capshot::test
