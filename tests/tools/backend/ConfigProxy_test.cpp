/*
 * Checks which links the server's /game/proxy endpoint will fetch and how it answers the rest. The
 * fixture tests start a backend and pass it links through Proxy; two of them also run
 * UpstreamHost, a small HTTP server whose address they put in options_.proxyAllowedHosts before
 * StartServer. The answers fall into groups: 400 for a link that cannot be used, 403 for a place
 * that is not allowed, 404 for a file not served from the own folder, and 502 when an allowed host
 * gives nothing fit to pass on. The last test calls ExtractLink directly, without a server.
 */
#include "backend/ConfigProxy.h"

#include <thread>

#include "BackendTestEnv.h"

namespace capshot::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A stand-in for an outside document host, on loopback.
class UpstreamHost {
 public:
  UpstreamHost() {
    server_.Get("/doc.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"cfgId":"upstream"})", "application/json");
    });
    server_.Get("/moved",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/doc.json"); });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // 2 MiB, far above the 64 KiB limit the test sets.
      res.set_content(std::string(2 * 1024 * 1024, 'x'), "application/json");
    });
    // Bound here and not in the thread, so the port is known before anyone asks for it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop, hence the thread. The loop below waits until it is
    // serving, so the constructor does not return too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~UpstreamHost() {
    // Must come before the join, which would otherwise wait forever for the listening thread.
    server_.stop();
    thread_.join();
  }
  int Port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
};

class ConfigProxyTest : public BackendTest {
 protected:
  // The config answer carries the document's absolute address in "message".
  std::string ConfigAddress() { return json::parse(Post("game/config", ConfigBody())->body)["message"]; }
  // Puts the link in unchanged, so each test decides whether to encode it.
  httplib::Result Proxy(const std::string& linkAsSent) { return Get("/game/proxy?link=" + linkAsSent); }
};

TEST_F(ConfigProxyTest, ServesOurOwnDocumentWhetherTheLinkIsEncodedOrNot) {
  StartServer();
  const std::string address = ConfigAddress();
  // The address goes out once encoded and once raw, and both must lead to the same document.
  for (const std::string& sent : {backend::PercentEncode(address), address}) {
    auto res = Proxy(sent);
    ASSERT_TRUE(res) << sent;
    ASSERT_EQ(res->status, 200) << sent << ": " << res->body;
    EXPECT_EQ(json::parse(res->body)["cfgId"], "backend-fixture-1");
  }
  // The same document by the names "localhost" and the plain file name.
  auto local =
      Proxy(backend::PercentEncode("http://localhost:" + std::to_string(port_) + "/config/config.json"));
  ASSERT_TRUE(local);
  EXPECT_EQ(local->status, 200);
  // BaseUrl ends with a slash, so the relative path is simply appended.
  auto picture = Proxy(backend::PercentEncode(server_->BaseUrl() + "promo/sheet.png"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
}

TEST_F(ConfigProxyTest, IsNoOpenProxy) {
  StartServer();
  const std::string self = "http://127.0.0.1:" + std::to_string(port_);
  struct Case {
    const char* name;
    std::string link;
    int status;
  };
  // The link is encoded once more when sent, so "..%2F" reaches the server still escaped and has
  // to be refused after the path is decoded. In the user info case the real host is what follows
  // the '@', although the text before it looks like our own address.
  const Case cases[] = {
      {"another host", "http://example.invalid/config.json", 403},
      {"our own port, another path", self + "/player/auth", 403},
      {"the proxy itself", self + "/game/proxy?link=" + self + "/config/config.json", 403},
      {"a file outside the folder", self + "/config/..%2F..%2Fsettings.json", 404},
      {"another port on loopback", "http://127.0.0.1:1/config.json", 403},
      {"user info dressing up a host", "http://127.0.0.1:" + std::to_string(port_) + "@example.invalid/x",
       400},
      {"not http", "file:///etc/passwd", 400},
      {"nothing", "", 400},
  };
  for (const Case& c : cases) {
    auto res = Proxy(backend::PercentEncode(c.link));
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
  }
  // No query at all, as opposed to the empty link in the table.
  auto noLink = Get("/game/proxy");
  ASSERT_TRUE(noLink);
  EXPECT_EQ(noLink->status, 400);
}

TEST_F(ConfigProxyTest, FetchesFromAnAllowedHostOnlyWhatIsSafeToRelay) {
  UpstreamHost upstream;
  const std::string host = "127.0.0.1:" + std::to_string(upstream.Port());
  // An entry with a port admits that port alone.
  options_.proxyAllowedHosts = {host};
  options_.maxDocumentBytes = 64 * 1024;
  StartServer();

  auto doc = Proxy(backend::PercentEncode("http://" + host + "/doc.json"));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->status, 200) << doc->body;
  EXPECT_EQ(json::parse(doc->body)["cfgId"], "upstream");

  // A redirect could lead anywhere, so it is not followed.
  auto moved = Proxy(backend::PercentEncode("http://" + host + "/moved"));
  ASSERT_TRUE(moved);
  // 502 and not 200: following the redirect would have reached /doc.json and succeeded.
  EXPECT_EQ(moved->status, 502);
  auto huge = Proxy(backend::PercentEncode("http://" + host + "/huge"));
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 502);
  auto missing = Proxy(backend::PercentEncode("http://" + host + "/missing"));
  ASSERT_TRUE(missing);
  // The upstream's own 404 is not passed through.
  EXPECT_EQ(missing->status, 502);
  // Allowing one port of a host allows no other.
  auto otherPort = Proxy(backend::PercentEncode("http://127.0.0.1:1/doc.json"));
  ASSERT_TRUE(otherPort);
  // 403 and not 502 shows the link was turned down by the rule, not by a failed connection.
  EXPECT_EQ(otherPort->status, 403);
}

TEST_F(ConfigProxyTest, AnAllowedHostWithoutPortAllowsEveryPort) {
  UpstreamHost upstream;
  // Written in capitals to show that host names are compared without regard to case.
  options_.proxyAllowedHosts = {"LOCALHOST"};
  StartServer();
  auto doc =
      Proxy(backend::PercentEncode("http://localhost:" + std::to_string(upstream.Port()) + "/doc.json"));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->status, 200) << doc->body;
}

TEST(ConfigProxyLink, TakesEverythingAfterTheKeyDecodedOnce) {
  struct Case {
    const char* target;
    const char* link;  // nullptr = none
  };
  // A raw link keeps its own "&y=2", because nothing after "link=" is split off. "%253A" becomes
  // "%3A" and not ":", which a second decoding would give. An empty link counts as none, and
  // "blink=" is not mistaken for the key.
  const Case cases[] = {
      {"/game/proxy?link=http%3A%2F%2Fa%2Fb%3Fx%3D1%26y%3D2", "http://a/b?x=1&y=2"},
      {"/game/proxy?link=http://a/b?x=1&y=2", "http://a/b?x=1&y=2"},
      {"/game/proxy?key=abc&link=http%3A%2F%2Fa", "http://a"},
      {"/game/proxy?link=http%253A", "http%3A"},
      {"/game/proxy?link=", nullptr},
      {"/game/proxy?blink=http://a", nullptr},
      {"/game/proxy", nullptr},
  };
  for (const Case& c : cases) {
    const auto link = backend::ConfigProxy::ExtractLink(c.target);
    // Checked apart because a null expectation cannot be compared as a string.
    if (c.link) {
      ASSERT_TRUE(link) << c.target;
      EXPECT_EQ(*link, c.link) << c.target;
    } else {
      EXPECT_FALSE(link) << c.target;
    }
  }
}

}  // namespace
}  // namespace capshot::test
