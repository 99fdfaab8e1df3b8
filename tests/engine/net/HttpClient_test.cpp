/*
 * Drives HttpClient against a local HTTP server and checks what its callbacks report for good
 * answers, HTTP errors, time-outs, size caps, downloads, file URLs, redirects and cancelled
 * requests. The server answers on its own threads, while the tests advance the client by calling
 * Poll on the test thread. Most tests go through Await, which sends one request, polls until it is
 * answered and checks that the callback ran once. Handlers and tests share the recorded request,
 * the counters and the release flag under one mutex. The /slow route blocks until Release, which
 * lets a test act while a request is known to be in progress.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/files/DataFolders.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// Reads through the stream buffer, so whitespace and line ends come back unchanged. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Polls like the frame loop does until done() holds; the bound only keeps a broken client from hanging
// the suite.
template <typename Done>
bool PollUntil(HttpClient& client, Done done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The condition is tested before the clock and before Poll, so one that already holds returns
  // true without polling at all.
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Sends one request and polls until its callback has stored the response. Five more polls then
// give a wrongly repeated callback the chance to show, so the count must still be one and nothing
// may be left pending. If no answer comes, the test is marked as failed but a default response is
// returned, so the caller can go on reading fields.
HttpResponse Await(HttpClient& client, HttpRequest request) {
  std::optional<HttpResponse> result;
  int calls = 0;
  client.Send(std::move(request), [&](HttpResponse&& response) {
    result = std::move(response);
    ++calls;
  });
  EXPECT_TRUE(PollUntil(client, [&] { return result.has_value(); })) << "no answer";
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client.Pending(), 0u);
  return result.value_or(HttpResponse{});
}

// Gives each test its own server, port and temporary folder. The handlers run on server threads,
// so whatever they share with a test is read and written under mutex_.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/capshot-http-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;

    // The number in the path becomes the status and is repeated in the body: /status/404 answers
    // 404 with "status 404".
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    // One handler serves both GET and POST and records what arrived, so a test can compare the
    // request as the server saw it with the one it sent.
    const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      seenMethod_ = req.method;
      seenBody_ = req.body;
      seenHeaders_ = req.headers;
      res.set_header("X-Reply", "yes");
      res.set_content("echo", "text/plain");
    };
    server_.Get("/echo", echo);
    server_.Post("/echo", echo);
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Counted before the wait, so SlowStarted() == 1 tells a test that the request has reached
      // the server and is being held there.
      ++slowStarted_;
      // Waiting gives up the lock, so tests can read the counters meanwhile. The predicate lets a
      // Release that came earlier count too, and the 20 seconds bound the wait if none comes.
      released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
      ++slowFinished_;
      res.set_content("late", "text/plain");
    });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(8 << 20, 'h'), "application/octet-stream");
    });
    server_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      // No length announced: the cap has to be counted as the bytes arrive.
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         // offset is the number of bytes already sent. At 64 KiB a
                                         // chunk the stream ends by itself after 1024 chunks, or
                                         // 64 MiB, far above the 1 MiB cap the tests set on it.
                                         if (offset >= (64u << 20)) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::string chunk(64 << 10, 's');
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    server_.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // Counts down one redirect at a time: /redirect/3 leads to 2, 1 and then 0, so the number in
      // the path is the number of redirects before "arrived".
      const int left = std::stoi(req.matches[1]);
      if (left == 0)
        res.set_content("arrived", "text/plain");
      else
        res.set_redirect("/redirect/" + std::to_string(left - 1));
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get(R"(/typed/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // The path picks the status and the request's own X-Answer-Type header picks the content
      // type, so one route serves the whole table of type cases.
      res.status = std::stoi(req.matches[1]);
      res.set_content("{}", req.get_header_value("X-Answer-Type"));
    });
    server_.Get("/bom", [](const httplib::Request&, httplib::Response& res) {
      // The three bytes EF BB BF are the UTF-8 byte order mark, placed before the JSON text.
      res.set_content("\xEF\xBB\xBF{\"levels\":80}", "text/plain");
    });

    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server_.is_running());
  }

  void TearDown() override {
    // A handler still held in /slow would keep the server thread from finishing, so it is released
    // before the stop and the join.
    Release();
    server_.stop();
    if (thread_.joinable()) thread_.join();
    fs::remove_all(folder_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The flag is set under the mutex, so a handler cannot miss it between testing the flag and
  // going to sleep.
  void Release() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }
  int SlowStarted() {
    std::lock_guard lock(mutex_);
    return slowStarted_;
  }
  int SlowFinished() {
    std::lock_guard lock(mutex_);
    return slowFinished_;
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make the result
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  // Guarded by mutex_, as are the counters and the seen fields below. Nothing sets it back to
  // false, so after Release a /slow request is answered at once for the rest of the test.
  bool release_ = false;
  int slowStarted_ = 0;
  int slowFinished_ = 0;
  std::string seenMethod_;
  std::string seenBody_;
  httplib::Headers seenHeaders_;
};

TEST_F(HttpClientTest, StatusCodesSplitSuccessFromHttpErrors) {
  HttpClient client;
  const struct {
    int status;
    bool succeeded;
  } cases[] = {{200, true}, {404, false}, {500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    HttpResponse response = Await(client, {.url = Url("/status/" + std::to_string(c.status))});
    EXPECT_EQ(response.statusCode, c.status);
    EXPECT_EQ(response.Succeeded(), c.succeeded);
    // An HTTP error is an answer that did arrive: it sets httpError, keeps its body and leaves
    // networkError false.
    EXPECT_EQ(response.httpError, !c.succeeded);
    EXPECT_FALSE(response.networkError);
    EXPECT_EQ(response.Text(), "status " + std::to_string(c.status));
    if (!c.succeeded) {
      EXPECT_NE(response.error.find(std::to_string(c.status)), std::string::npos) << response.error;
    }
    // Asked for in two spellings because header names do not depend on case.
    ASSERT_NE(response.Header("content-type"), nullptr);
    EXPECT_EQ(*response.Header("Content-Type"), "text/plain");
  }
}

TEST_F(HttpClientTest, PostBodyAndHeadersArriveAsSent) {
  HttpClient client;
  // The length is given because the body holds a zero byte: 8 bytes of JSON plus 00, FF and 01
  // make 11. Without it the string would end after the JSON.
  const std::string body("{\"id\":1}\0\xff\x01", 11);
  HttpResponse response =
      Await(client, {.url = Url("/echo"),
                     .method = "POST",
                     .headers = {{"Tarvock-Token", "t0ken"}, {"Content-Type", "application/json"}},
                     .body = body});
  ASSERT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(response.Text(), "echo");
  ASSERT_NE(response.Header("x-reply"), nullptr);
  EXPECT_EQ(*response.Header("x-reply"), "yes");
  {
    // The lock is held only for this block. The next request runs the echo handler, which needs
    // the same mutex and could not answer while the test held it.
    std::lock_guard lock(mutex_);
    EXPECT_EQ(seenMethod_, "POST");
    EXPECT_EQ(seenBody_, body);
    EXPECT_EQ(seenHeaders_.find("Tarvock-Token")->second, "t0ken");
    // A count of one shows that the caller's type was not sent next to a second, default one.
    EXPECT_EQ(seenHeaders_.count("Content-Type"), 1u);
    EXPECT_EQ(seenHeaders_.find("Content-Type")->second, "application/json");
    // An Expect: 100-continue header would have the client wait for the server's go-ahead before
    // sending the body.
    EXPECT_EQ(seenHeaders_.count("Expect"), 0u);
  }

  // Without a body and without a type given, the request carries no content type at all.
  response = Await(client, {.url = Url("/echo"), .method = "POST"});
  ASSERT_TRUE(response.Succeeded()) << response.error;
  std::lock_guard lock(mutex_);
  EXPECT_EQ(seenMethod_, "POST");
  EXPECT_EQ(seenBody_, "");
  EXPECT_EQ(seenHeaders_.count("Content-Type"), 0u);
}

TEST_F(HttpClientTest, SlowServerTimesOutAsANetworkError) {
  HttpClient client;
  // The handler would hold the request for up to 20 seconds, so a limit of 0.3 seconds has to run
  // out first.
  HttpResponse response = Await(client, {.url = Url("/slow"), .timeoutSeconds = 0.3});
  EXPECT_TRUE(response.networkError);
  EXPECT_TRUE(response.timedOut);
  EXPECT_FALSE(response.httpError);
  EXPECT_FALSE(response.error.empty());
  EXPECT_EQ(SlowFinished(), 0) << "the answer came from the time-out, not from the server";
}

TEST_F(HttpClientTest, PollReturnsWhileTheServerIsStillWorking) {
  HttpClient client;
  bool answered = false;
  client.Send({.url = Url("/slow")}, [&](HttpResponse&&) { answered = true; });
  // Polls until the handler has started, so the frames below run against a request that is really
  // in progress.
  ASSERT_TRUE(PollUntil(client, [&] { return SlowStarted() == 1; }));
  // The server holds the request until released: a Poll that waited for it would never get past here.
  for (int frame = 0; frame < 100; ++frame) client.Poll();
  EXPECT_FALSE(answered);
  EXPECT_EQ(SlowFinished(), 0);
  EXPECT_EQ(client.Pending(), 1u);
  Release();
  EXPECT_TRUE(PollUntil(client, [&] { return answered; }));
}

TEST_F(HttpClientTest, ResponseSizeCapAbortsTheTransfer) {
  HttpClient client;
  // /huge announces its 8 MiB up front and /stream announces no length, so the 1 MiB cap is
  // checked both for a known size and for one found out on the way.
  for (const char* path : {"/huge", "/stream"}) {
    SCOPED_TRACE(path);
    HttpResponse response = Await(client, {.url = Url(path), .maxResponseBytes = 1 << 20});
    EXPECT_TRUE(response.networkError);
    EXPECT_TRUE(response.tooLarge);
    EXPECT_FALSE(response.Succeeded());
    EXPECT_LE(response.body.size(), 1u << 20);
    EXPECT_NE(response.error.find("larger than"), std::string::npos) << response.error;
  }
  // Under the cap all is well.
  HttpResponse response = Await(client, {.url = Url("/huge"), .maxResponseBytes = 9 << 20});
  EXPECT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(response.body.size(), 8u << 20);
}

TEST_F(HttpClientTest, AnAnswerOfAnotherTypeThanExpectedIsNoUsableAnswer) {
  HttpClient client;
  // The comparison ignores case and anything after the semicolon, but needs the whole type:
  // "application/jsonp" does not pass for "application/json". An empty expectation accepts any
  // type, and a 404 is reported as an HTTP error without the wrong-type flag.
  const struct {
    int status;
    std::string type;
    std::string expect;
    bool succeeded;
    bool wrongType;
  } cases[] = {
      {200, "application/json", "application/json", true, false},
      {200, "Application/JSON; charset=utf-8", "application/json", true, false},
      {200, "text/html", "application/json", false, true},
      {200, "application/jsonp", "application/json", false, true},
      {200, "text/html", "", true, false},                   // nothing expected
      {404, "text/html", "application/json", false, false},  // an HTTP error stays one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.type + " expecting '" + c.expect + "'");
    HttpResponse response = Await(client, {.url = Url("/typed/" + std::to_string(c.status)),
                                           .headers = {{"X-Answer-Type", c.type}},
                                           .expectContentType = c.expect});
    EXPECT_EQ(response.Succeeded(), c.succeeded) << response.error;
    EXPECT_EQ(response.wrongContentType, c.wrongType);
    if (c.wrongType) {
      // A wrong type counts as a network error although the server answered, and the status code
      // still shows the 200 that came.
      EXPECT_TRUE(response.networkError);
      EXPECT_EQ(response.statusCode, 200);
      EXPECT_TRUE(response.body.empty()) << "what came is not the document asked for";
      EXPECT_NE(response.error.find(c.type), std::string::npos) << response.error;
    }
  }
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
  // A port that was free a moment ago and has nobody listening.
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which makes bind pick a free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  // Reads back the port that was picked. It is in network byte order, hence the ntohs where the
  // URL is built.
  getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  close(sock);

  HttpClient client;
  HttpResponse response =
      Await(client, {.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"});
  EXPECT_TRUE(response.networkError);
  EXPECT_FALSE(response.httpError);
  EXPECT_FALSE(response.timedOut);
  EXPECT_EQ(response.statusCode, 0);
  EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, DownloadStreamsToFileAndNeverLeavesAHalfFile) {
  HttpClient client;
  // The CrossPromoData folder does not exist yet, so the download has to create it before it can
  // write the file.
  const fs::path target = folder_ / "CrossPromoData" / "data.bin";
  HttpResponse response = Await(client, {.url = Url("/huge"), .downloadPath = target.string()});
  ASSERT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(response.downloadedFile, target.string());
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(fs::file_size(target), 8u << 20);

  // Failures keep the file that was there, and leave no temporary file behind.
  std::ofstream(target, std::ios::binary | std::ios::trunc) << "old picture";
  // Three ways to fail at different stages: an HTTP error as the answer, a transfer cut off once
  // it passes the 1 MiB cap, and a time-out before any answer.
  const HttpRequest failing[] = {
      {.url = Url("/status/404"), .downloadPath = target.string()},
      {.url = Url("/stream"), .maxResponseBytes = 1 << 20, .downloadPath = target.string()},
      {.url = Url("/slow"), .timeoutSeconds = 0.2, .downloadPath = target.string()},
  };
  for (const HttpRequest& request : failing) {
    SCOPED_TRACE(request.url);
    response = Await(client, request);
    EXPECT_FALSE(response.Succeeded());
    EXPECT_TRUE(response.downloadedFile.empty());
    EXPECT_EQ(ReadAll(target), "old picture");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
      names.push_back(entry.path().filename().string());
    // The folder must hold the old file and nothing else, so a partial file left beside it under
    // any name would fail here.
    EXPECT_EQ(names, std::vector<std::string>{"data.bin"});
  }

  // A download whose folder cannot be made is refused, through the callback.
  std::ofstream(folder_ / "blocker") << "x";
  // "blocker" is a plain file, so no folder of that name can be made to hold x.bin.
  response = Await(client, {.url = Url("/huge"), .downloadPath = (folder_ / "blocker" / "x.bin").string()});
  EXPECT_TRUE(response.networkError);
  EXPECT_NE(response.error.find("download"), std::string::npos) << response.error;
}

TEST_F(HttpClientTest, FileUrlsReadLocalFiles) {
  // The spaces in both names check that a path survives being turned into a URL and read back.
  const fs::path file = folder_ / "my levels" / "level 1.txt";
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "{\"stars\":3}";

  HttpClient client;
  HttpResponse response = Await(client, {.url = engine::DataFolders::ToFileUrl(file.string())});
  ASSERT_TRUE(response.Succeeded()) << response.error;
  // A local file has no server to give a status, so a successful read is reported as 200.
  EXPECT_EQ(response.statusCode, 200);
  EXPECT_EQ(response.Text(), "{\"stars\":3}");

  response = Await(client, {.url = file.string()});
  EXPECT_TRUE(response.Succeeded()) << "a plain absolute path reads the same file: " << response.error;
  EXPECT_EQ(response.Text(), "{\"stars\":3}");

  response = Await(client, {.url = engine::DataFolders::ToFileUrl((folder_ / "missing.txt").string())});
  EXPECT_TRUE(response.networkError);
  EXPECT_FALSE(response.error.empty());
  EXPECT_TRUE(response.body.empty());

  // Sending a body to a file URL is refused, and the file must keep its old contents.
  response =
      Await(client, {.url = engine::DataFolders::ToFileUrl(file.string()), .method = "POST", .body = "x"});
  EXPECT_TRUE(response.networkError);
  EXPECT_EQ(ReadAll(file), "{\"stars\":3}");
}

TEST_F(HttpClientTest, TextDropsAByteOrderMark) {
  HttpClient client;
  HttpResponse response = Await(client, {.url = Url("/bom")});
  EXPECT_EQ(response.Text(), "{\"levels\":80}");
  // Only Text() leaves the mark out; body keeps the bytes as they came, so it is three longer.
  EXPECT_EQ(response.body.size(), response.Text().size() + 3);
}

TEST_F(HttpClientTest, RedirectsAreFollowedAtMostThreeTimesAndNeverToFiles) {
  HttpClient client;
  HttpResponse response = Await(client, {.url = Url("/redirect/3")});
  ASSERT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(response.Text(), "arrived");

  response = Await(client, {.url = Url("/redirect/4")});
  EXPECT_TRUE(response.networkError);
  EXPECT_FALSE(response.error.empty());

  // A larger maxRedirects does not lift the limit: with 10 allowed, three redirects still arrive
  // and four still fail.
  response = Await(client, {.url = Url("/redirect/3"), .maxRedirects = 10});
  EXPECT_TRUE(response.Succeeded());
  response = Await(client, {.url = Url("/redirect/4"), .maxRedirects = 10});
  EXPECT_TRUE(response.networkError) << "three is the most any request gets";

  response = Await(client, {.url = Url("/to-file")});
  EXPECT_FALSE(response.Succeeded());
  EXPECT_TRUE(response.body.empty() || response.body.find("localhost") == std::string::npos);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
  HttpClient client;
  bool called = false;
  const engine::HttpRequestId id = client.Send({.url = Url("/slow")}, [&](HttpResponse&&) { called = true; });
  // Waits for the handler to start, so Cancel meets a request the server is already working on
  // rather than one not yet sent.
  ASSERT_TRUE(PollUntil(client, [&] { return SlowStarted() == 1; }));
  EXPECT_TRUE(client.Cancel(id));
  // The first Cancel removed the request, so its id is no longer known and a second one returns
  // false.
  EXPECT_FALSE(client.Cancel(id));
  EXPECT_EQ(client.Pending(), 0u);
  Release();
  // The handler has to finish before the last polls, or a late answer would have had no chance to
  // reach the callback.
  ASSERT_TRUE(PollUntil(client, [&] { return SlowFinished() == 1; }));
  for (int i = 0; i < 50; ++i) client.Poll();
  EXPECT_FALSE(called);

  // Cancelled from another callback after both finished, in the same Poll.
  int firstCalls = 0;
  bool secondCalled = false;
  // The first callback captures this by reference because the id exists only after the second
  // Send. That works since callbacks wait for Poll, by which time the id is set.
  engine::HttpRequestId second = 0;
  client.Send({.url = "ftp://127.0.0.1/x"}, [&](HttpResponse&&) {
    ++firstCalls;
    // Cancel must still return true for a request that is ready to be reported but whose callback
    // has not run yet.
    EXPECT_TRUE(client.Cancel(second));
  });
  second = client.Send({.url = "ftp://127.0.0.1/y"}, [&](HttpResponse&&) { secondCalled = true; });
  for (int i = 0; i < 5; ++i) client.Poll();
  EXPECT_EQ(firstCalls, 1);
  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpClientTest, RefusedRequestsAnswerFromPollExactlyOnce) {
  // Covers an empty URL, a relative path, schemes and a method the client does not take, and
  // malformed headers. A line break inside a value would begin a header line of its own, and a
  // header name may not contain a space.
  const HttpRequest refused[] = {
      {.url = ""},
      {.url = "streaming/level1.txt"},
      {.url = "ftp://127.0.0.1/file"},
      {.url = "gopher://127.0.0.1/"},
      {.url = Url("/echo"), .method = "PUT"},
      {.url = Url("/echo"), .headers = {{"X-Evil", "a\r\nInjected: yes"}}},
      {.url = Url("/echo"), .headers = {{"Bad Name", "x"}}},
  };
  HttpClient client;
  for (const HttpRequest& request : refused) {
    SCOPED_TRACE(request.url + " " + request.method);
    int calls = 0;
    HttpResponse seen;
    const engine::HttpRequestId id = client.Send(request, [&](HttpResponse&& response) {
      ++calls;
      seen = std::move(response);
    });
    // Even a refused request gets a real id and counts as pending until Poll delivers its error,
    // so callers handle it like any other.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(calls, 0) << "callbacks only ever run inside Poll";
    EXPECT_EQ(client.Pending(), 1u);
    for (int i = 0; i < 5; ++i) client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.networkError);
    EXPECT_FALSE(seen.error.empty());
  }
  std::lock_guard lock(mutex_);
  // The two header cases go to /echo, which records the method of each request it gets, so an
  // empty string shows that neither arrived.
  EXPECT_TRUE(seenMethod_.empty()) << "nothing refused reached the server";
}

TEST_F(HttpClientTest, CallObjectCompletesForPollingWaiters) {
  HttpClient client;
  std::shared_ptr<engine::HttpCall> call = client.Start({.url = Url("/status/200")});
  EXPECT_NE(call->id, 0u);
  EXPECT_FALSE(call->done);
  // Start takes no callback: the caller keeps the shared call object and watches done, which turns
  // true while polling.
  ASSERT_TRUE(PollUntil(client, [&] { return call->done; }));
  EXPECT_EQ(call->response.statusCode, 200);

  std::shared_ptr<engine::HttpCall> cancelled = client.Start({.url = Url("/slow")});
  ASSERT_TRUE(PollUntil(client, [&] { return SlowStarted() == 1; }));
  EXPECT_TRUE(client.Cancel(cancelled->id));
  Release();
  for (int i = 0; i < 50; ++i) client.Poll();
  EXPECT_FALSE(cancelled->done);
  // The test's own pointer must be the last one, so a cancelled call is not kept alive by the
  // client.
  EXPECT_EQ(cancelled.use_count(), 1) << "the client lets go of a cancelled call";
}

TEST_F(HttpClientTest, DestroyingTheClientDropsEverythingQuietly) {
  bool called = false;
  const fs::path target = folder_ / "part.bin";
  {
    // The inner scope destroys the client while the server still holds its request. The flag and
    // the path are declared outside, so they can be checked afterwards.
    HttpClient client;
    client.Send({.url = Url("/slow"), .downloadPath = target.string()},
                [&](HttpResponse&&) { called = true; });
    ASSERT_TRUE(PollUntil(client, [&] { return SlowStarted() == 1; }));
  }
  EXPECT_FALSE(called);
  // TearDown has not released the handler yet, so no answer can have completed the file and the
  // folder must be empty.
  EXPECT_TRUE(Entries().empty()) << "the unfinished download's temporary file is gone";
}

}  // namespace
