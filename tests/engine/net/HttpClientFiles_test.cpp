// Local files through the HTTP client: answered by the client itself, without loading libcurl.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "engine/files/DataFolders.h"
#include "engine/net/HttpClient.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolders;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

bool CurlLoaded() {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
  // load it. The handle still adds a reference, which dlclose gives back.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

class HttpClientFilesTest : public ::testing::Test {
 protected:
  // Sends, checks nothing answers before Poll, then polls until the answer comes (bounded).
  HttpResponse Await(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> result;
    int calls = 0;
    client.Send(std::move(request), [&](HttpResponse&& r) {
      result = std::move(r);
      ++calls;
    });
    // Answers are delivered from Poll, so a caller's callback cannot run before Send has returned.
    EXPECT_FALSE(result.has_value()) << "answered inside Send";
    // The time limit turns a missing answer into a failed check instead of a hanging test run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!result && std::chrono::steady_clock::now() < giveUp) {
      client.Poll();
      if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Extra polls give a wrongly repeated answer the chance to arrive; the count must still be 1.
    for (int i = 0; i < 3; ++i) client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.Pending(), 0u);
    // After a timeout this hands back a default response, so the caller's checks can still run.
    return result.value_or(HttpResponse{});
  }

  capshot::test::TempDir temp_;
  // Built from temp_, so it must stay declared after it.
  const fs::path folder_ = temp_.path();
};

TEST_F(HttpClientFilesTest, LocalReadsAnswerLikeAnyRequest) {
  // The blank and the percent sign must survive encoding and decoding: the URL ends in
  // "level%207%25.txt", while the plain path is used as it stands.
  const fs::path file = folder_ / "level 7%.txt";
  // The explicit length 5 keeps the zero byte and what follows; without it the string would stop
  // after "ab".
  std::ofstream(file, std::ios::binary) << std::string("ab\0cd", 5);
  fs::create_directories(folder_ / "a folder");

  struct Case {
    const char* what;
    std::string url;
    std::size_t cap;
    bool succeeds;
    std::string body;
    bool tooLarge;
  };
  // A cap of 0 means no limit. The file has 5 bytes, so a cap of 5 lets it through, while 4 fails
  // it with an empty body and not with the first 4 bytes.
  const Case cases[] = {
      {"a file, by file address", DataFolders::ToFileUrl(file.string()), 0, true, std::string("ab\0cd", 5),
       false},
      {"a file, by plain path", file.string(), 0, true, std::string("ab\0cd", 5), false},
      {"a file exactly at the cap", DataFolders::ToFileUrl(file.string()), 5, true, std::string("ab\0cd", 5),
       false},
      {"a file over the cap", DataFolders::ToFileUrl(file.string()), 4, false, "", true},
      {"a missing file", DataFolders::ToFileUrl((folder_ / "missing.txt").string()), 0, false, "", false},
      {"a folder", DataFolders::ToFileUrl((folder_ / "a folder").string()), 0, false, "", false},
  };
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HttpResponse r = Await(client, {.url = c.url, .maxResponseBytes = c.cap});
    EXPECT_EQ(r.Succeeded(), c.succeeds) << r.error;
    EXPECT_EQ(r.HasCompleteBody(), c.succeeds);
    // A local read reports 200 like a web answer, and any failure reports 0, so callers need no
    // separate path for files.
    EXPECT_EQ(r.statusCode, c.succeeds ? 200 : 0);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.tooLarge, c.tooLarge);
    EXPECT_EQ(r.error.empty(), c.succeeds);
  }
}

TEST_F(HttpClientFilesTest, ReadingLocalFilesNeverLoadsLibcurlButADownloadStillWorks) {
  // A loaded library belongs to the whole process, so after another test has used libcurl the
  // check below could prove nothing.
  if (CurlLoaded()) GTEST_SKIP() << "an earlier test in this process loaded libcurl";
  const fs::path file = folder_ / "config.json";
  std::ofstream(file, std::ios::binary) << "{\"levels\":80}";
  HttpClient client;
  HttpResponse r = Await(client, {.url = DataFolders::ToFileUrl(file.string())});
  EXPECT_EQ(r.body, "{\"levels\":80}");
  // The failing read matters too: a missing file must be answered as a network error without
  // turning to libcurl.
  r = Await(client, {.url = DataFolders::ToFileUrl((folder_ / "missing").string())});
  EXPECT_TRUE(r.networkError);
  EXPECT_FALSE(CurlLoaded()) << "a run that only reads its own files loaded libcurl";

  // A download to a file is curl's work, opened on demand.
  const fs::path copy = folder_ / "copy.json";
  // The same file URL as before; only downloadPath sends it to libcurl. This has to come after the
  // check that the library is not loaded.
  r = Await(client, {.url = DataFolders::ToFileUrl(file.string()), .downloadPath = copy.string()});
  ASSERT_TRUE(r.Succeeded()) << r.error;
  EXPECT_EQ(r.downloadedFile, copy.string());
  std::ifstream in(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"levels\":80}");
  EXPECT_TRUE(CurlLoaded());
}

}  // namespace
