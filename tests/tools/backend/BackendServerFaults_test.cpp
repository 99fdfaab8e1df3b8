// Fault switches, set through the library and through the admin endpoint.
#include "BackendTestEnv.h"
#include "backend/BackendServer.h"

namespace capshot::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Gives each test a running server, whose switches are then flipped by direct calls or over HTTP.
class BackendFaultsTest : public BackendTest {
 protected:
  void SetUp() override { StartServer(); }

  // True only when no HTTP answer came back at all. Read counts beside Connection, because a
  // connection that is made and then dropped fails only when the client reads.
  bool ConnectionRefused() const {
    auto res = Post("game/config", ConfigBody());
    return !res && (res.error() == httplib::Error::Connection || res.error() == httplib::Error::Read);
  }
};

TEST_F(BackendFaultsTest, ADelayOutlastsAShortClientTimeout) {
  server_->SetDelayMs(3000);
  auto client = Client();
  // The second argument is in microseconds, so the client gives up after 0.2 s, far sooner than
  // the 3 s delay.
  client->set_read_timeout(0, 200 * 1000);
  auto late = client->Post("/game/config", httplib::Headers{{"Tarvock-Token", kBackendToken}},
                           ConfigBody().dump(), "application/json");
  EXPECT_FALSE(late);
  EXPECT_EQ(late.error(), httplib::Error::Read);

  server_->SetDelayMs(0);
  auto onTime = client->Post("/game/config", httplib::Headers{{"Tarvock-Token", kBackendToken}},
                             ConfigBody().dump(), "application/json");
  ASSERT_TRUE(onTime);
  EXPECT_EQ(onTime->status, 200);
}

TEST_F(BackendFaultsTest, AForcedStatusAnswersEveryRequestAndStoresNothing) {
  server_->SetForcedStatus(503);
  auto auth = Post("player/auth", AuthBody());
  ASSERT_TRUE(auth);
  EXPECT_EQ(auth->status, 503);
  // The forced answer must replace the real handling, not just its status, so no device row may
  // appear.
  EXPECT_EQ(Count("devices"), 0);
  auto send = Post("player/messages/send", SendBody("fb-alice", "fb-bob"));
  ASSERT_TRUE(send);
  EXPECT_EQ(send->status, 503);
  EXPECT_EQ(Count("messages"), 0);
  auto doc = Get("/config/config.json");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->status, 503);
  // The token is still checked first.
  auto noToken = Post("player/auth", AuthBody(), nullptr);
  ASSERT_TRUE(noToken);
  EXPECT_EQ(noToken->status, 401);

  // Status 0 switches the fault off, and requests are handled normally again.
  server_->SetForcedStatus(0);
  EXPECT_EQ(Post("player/auth", AuthBody())->status, 200);
}

TEST_F(BackendFaultsTest, AForcedStatusCanAimAtOnePath) {
  server_->SetForcedStatusForPath("/player/messages", 500);
  server_->SetForcedStatusForPath("config/config.json", 404);
  EXPECT_EQ(Post("player/messages", MessagesBody("fb-bob"))->status, 500);
  // The aim is at the exact path: player/messages/send begins with the failing path but still
  // works, just as the second config document does.
  EXPECT_EQ(Post("player/messages/send", SendBody("fb-alice", "fb-bob"))->status, 200);
  EXPECT_EQ(Get("/config/config.json")->status, 404);
  EXPECT_EQ(Get("/config/com.capshot.special.json")->status, 200);

  // The fault was set with a leading slash and is cleared without one; both spellings name the
  // same entry, and 0 removes it.
  server_->SetForcedStatusForPath("player/messages", 0);
  EXPECT_EQ(Post("player/messages", MessagesBody("fb-bob"))->status, 200);
}

TEST_F(BackendFaultsTest, MalformedBodiesAreNotJson) {
  server_->SetMalformedBodies(true);
  auto auth = Post("player/auth", AuthBody());
  ASSERT_TRUE(auth);
  // The status stays 200, so a client can notice this fault only by looking at the body.
  EXPECT_EQ(auth->status, 200);
  // With exceptions turned off, parse returns a discarded value for bad input instead of throwing.
  EXPECT_TRUE(json::parse(auth->body, nullptr, false).is_discarded());
  EXPECT_TRUE(GameReadsTkuid(auth->body).empty());

  for (const std::string target : {"/config/config.json", "/promo/sheet.png"}) {
    auto res = Get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_TRUE(json::parse(res->body, nullptr, false).is_discarded()) << target;
  }

  server_->SetMalformedBodies(false);
  auto fine = Post("player/auth", AuthBody());
  ASSERT_TRUE(fine);
  EXPECT_FALSE(GameReadsTkuid(fine->body).empty());
}

TEST_F(BackendFaultsTest, RefuseClosesThePortAndReopensTheSameOne) {
  ASSERT_TRUE(server_->SetRefuse(true));
  EXPECT_TRUE(ConnectionRefused());
  // Refusing connections is a fault state and not a stop, so the server still counts as running
  // with its port closed.
  EXPECT_TRUE(server_->IsRunning());

  ASSERT_TRUE(server_->SetRefuse(false));
  EXPECT_EQ(server_->Port(), port_);
  auto res = Post("game/config", ConfigBody());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(BackendFaultsTest, SwitchesGivenAtStartApplyFromTheFirstRequest) {
  // SetUp already started a server without faults, so it has to be stopped before the changed
  // options can take part in a start.
  server_->Stop();
  options_.faults.refuse = true;
  StartServer();
  EXPECT_TRUE(ConnectionRefused());
  // Clearing the faults also reopens the port, which the next request depends on.
  ASSERT_TRUE(server_->ClearFaults());
  EXPECT_EQ(Post("game/config", ConfigBody())->status, 200);

  server_->Stop();
  // The fixture's options still ask for refusal; without this reset the second start would close
  // the port again.
  options_.faults = backend::FaultSwitches{};
  options_.faults.forcedStatusByPath["/player/auth"] = 502;
  StartServer();
  EXPECT_EQ(Post("player/auth", AuthBody())->status, 502);
  EXPECT_EQ(Post("game/config", ConfigBody())->status, 200);
}

TEST_F(BackendFaultsTest, TheAdminEndpointFlipsSwitchesWithTheToken) {
  auto noToken = Post("admin/faults", ordered_json{{"status", 500}}, nullptr);
  ASSERT_TRUE(noToken);
  EXPECT_EQ(noToken->status, 401);
  EXPECT_EQ(server_->Faults(), backend::FaultSwitches{});

  auto set = Post("admin/faults",
                  ordered_json{{"status", 500}, {"statusByPath", {{"player/auth", 418}}}, {"delayMs", 1}});
  ASSERT_TRUE(set);
  ASSERT_EQ(set->status, 200) << set->body;
  const json state = json::parse(set->body);
  EXPECT_EQ(state["status"], 500);
  EXPECT_EQ(state["statusByPath"]["player/auth"], 418);
  // The status set for one path wins over the general one: player/auth gets 418 while game/config
  // gets 500.
  EXPECT_EQ(Post("player/auth", AuthBody())->status, 418);
  EXPECT_EQ(Post("game/config", ConfigBody())->status, 500);
  // The admin endpoint itself is never subject to the switches.
  auto read = Client()->Get("/admin/faults", httplib::Headers{{"Tarvock-Token", kBackendToken}});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(json::parse(read->body)["delayMs"], 1);

  // One bad value per switch: 42 is no HTTP status, a delay cannot be negative, malformed wants a
  // boolean and statusByPath an object.
  for (const ordered_json& bad : {ordered_json{{"status", 42}}, ordered_json{{"delayMs", -1}},
                                  ordered_json{{"malformed", "yes"}}, ordered_json{{"statusByPath", 3}}}) {
    auto res = Post("admin/faults", bad);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << bad.dump();
  }
  EXPECT_EQ(server_->Faults().forcedStatus, 500);  // a bad update changes nothing

  auto reset = Post("admin/faults", ordered_json{{"reset", true}});
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->status, 200);
  EXPECT_EQ(server_->Faults(), backend::FaultSwitches{});

  auto refuse = Post("admin/faults", ordered_json{{"refuse", true}});
  ASSERT_TRUE(refuse);
  // The answer to the refusing request itself still reaches the client before the port closes.
  EXPECT_EQ(refuse->status, 200);
  EXPECT_TRUE(ConnectionRefused());
  // A closed port cannot take an admin request either, so the way back is the direct call on the
  // server.
  ASSERT_TRUE(server_->SetRefuse(false));
  EXPECT_EQ(Post("game/config", ConfigBody())->status, 200);
}

}  // namespace
}  // namespace capshot::test
