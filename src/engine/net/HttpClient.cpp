/*
 * Runs HTTP, HTTPS and local file requests and hands their answers to callbacks from Poll. Send
 * either settles a request at once (a refusal or a plain file read) and puts it in the finished
 * queue, or sets up a curl handle and keeps the transfer in the active map. Poll drives curl,
 * whose body and header callbacks fill the transfer, then judges the result, moves the transfer to
 * the finished queue and dispatches that queue. curl holds raw pointers into a Transfer, so each
 * one stays at one heap address until its handle is gone.
 */
#include "engine/net/HttpClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/files/AtomicFileWriter.h"
#include "engine/files/DataFolders.h"
#include "engine/net/CurlLibrary.h"

namespace engine {
namespace {

constexpr std::string_view kHttpClientTag = "[HttpClient]";
constexpr int kMaxRedirects = 3;

// ASCII header names and types are compared byte by byte; the cast to unsigned char matters
// because std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsTokenChar(unsigned char c) {
  return std::isalnum(c) ||
         std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

long Milliseconds(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::max(1L, static_cast<long>(std::llround(std::min(seconds, 1e9) * 1000.0)));
}

// A request the client refuses to send; the text becomes the response's error.
std::string CheckRequest(const HttpRequest& request, bool isFile) {
  if (request.url.empty()) return "no address given";
  // curl would guess "http://" for a bare name and go out on the network with it.
  if (!DataFolders::IsUrl(request.url)) return "'" + request.url + "' is not an address";
  // The comparison is case-sensitive, so "get" is refused.
  if (request.method != "GET" && request.method != "POST")
    return "unsupported method '" + request.method + "'";
  if (isFile && request.method != "GET") return "local files can only be read";
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(c); }))
      return "invalid header name '" + name + "'";
    // The explicit length of 3 keeps the NUL in the search set. A CR or LF would start another
    // header line, and a NUL would cut the value short when it is passed on as a C string.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return "header '" + name + "' holds a line break";
  }
  return {};
}

// "application/json; charset=utf-8" is of the type "application/json".
bool IsMediaType(std::string_view contentType, std::string_view expected) {
  // Without a semicolon, find gives npos and substr takes the whole text.
  const size_t semicolon = contentType.find(';');
  return EqualsNoCase(Trim(contentType.substr(0, semicolon)), Trim(expected));
}

}  // namespace

std::string_view HttpResponse::Text() const {
  std::string_view text(body);
  // The returned view points into body, so it is valid only while the response lives and its body
  // is unchanged.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

const std::string* HttpResponse::Header(std::string_view name) const {
  // Searching from the back makes the last of several equal names win. The pointer refers into
  // headers and dies with a change to that vector.
  for (auto it = headers.rbegin(); it != headers.rend(); ++it)
    if (EqualsNoCase(it->first, name)) return &it->second;
  return nullptr;
}

struct HttpClient::Impl {
  struct Transfer {
    HttpRequestId id = 0;
    const CurlLibrary* curl = nullptr;  // set with easy
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpResponse response;
    Callback callback;
    AtomicFileWriter file;
    bool toFile = false;
    bool isFile = false;
    // Set by OnBody when it stops a transfer. curl reports both cases as the same write error, so
    // Finish needs these two flags to tell them apart.
    bool tooLarge = false;
    bool writeFailed = false;
    std::size_t received = 0;
    std::string statusLine;
    // Position in the finished queue, taken from nextSeq when the transfer enters it; Dispatch
    // compares it.
    std::uint64_t finishedSeq = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle goes before the header list, since curl uses the list without copying it. A
    // transfer that never got a handle has no curl pointer and nothing to free here.
    ~Transfer() {
      if (!curl) return;
      if (easy) curl->easy_cleanup(easy);
      curl->slist_free_all(headerList);
    }
  };

  Options options;
  const CurlLibrary* curl = nullptr;  // with multi, on the first request (see CurlLibrary)
  bool started = false;
  CURLM* multi = nullptr;
  HttpRequestId nextId = 1;
  std::uint64_t nextSeq = 1;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> active;
  std::deque<std::unique_ptr<Transfer>> finished;  // waiting for their callbacks, in completion order

  explicit Impl(Options opts) : options(std::move(opts)) {}

  // A client that never sends a request never loads libcurl.
  bool Start() {
    // Loading is tried once: after a failure started stays true and multi stays null, so later
    // requests are refused without another attempt or log line.
    if (started) return multi != nullptr;
    started = true;
    curl = CurlLibrary::Load();
    if (curl) multi = curl->multi_init();
    if (!multi)
      Log(LogLevel::Error, kHttpClientTag, "cannot start the transfer engine; every request will fail");
    return multi != nullptr;
  }

  // Handles leave the multi handle first, then the transfers free them, and the multi handle is
  // cleaned up last. Pending callbacks are dropped uncalled.
  ~Impl() {
    for (auto& [id, transfer] : active) Detach(*transfer);
    active.clear();
    finished.clear();
    if (multi) curl->multi_cleanup(multi);
  }

  // Must run before an active transfer is destroyed, because its destructor cleans up the easy
  // handle, which may no longer belong to the multi handle by then.
  void Detach(Transfer& transfer) {
    if (transfer.easy && multi) curl->multi_remove_handle(multi, transfer.easy);
    transfer.file.Abort();
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The whole chunk is rejected before any of it is stored. With a cap of 100 and 90 bytes
    // received, a chunk of 20 makes 110 and stops the transfer; a chunk of 10 still fits.
    if (t.request.maxResponseBytes > 0 && t.received + bytes > t.request.maxResponseBytes) {
      t.tooLarge = true;
      return 0;  // aborts the transfer
    }
    t.received += bytes;
    if (t.toFile) {
      if (!t.file.Write(data, bytes)) {
        t.writeFailed = true;
        return 0;
      }
    } else {
      t.response.body.append(data, bytes);
    }
    return bytes;
  }

  // curl calls this once for each header line, status lines and the closing blank line included.
  // Trim removes the line ending; a line without a colon, or starting with one, is skipped.
  // Returning anything but the full byte count would abort the transfer.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line = Trim(std::string_view(data, bytes));
    if (StartsWithNoCase(line, "HTTP/")) {
      // A new response begins (after a redirect or a 100 Continue): only the last one counts.
      t.response.headers.clear();
      t.statusLine = std::string(line);
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      t.response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                      std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
  }

  // Does not run the callback itself: even an immediate answer waits in the finished queue for
  // Poll, so the caller has the id before its callback can run.
  HttpRequestId Send(HttpRequest request, Callback callback) {
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.id = nextId++;
    t.callback = std::move(callback);
    t.request = std::move(request);
    // Has to come before isFile is worked out and the request is checked, as both look at the
    // rewritten address.
    if (!t.request.url.empty() && t.request.url.front() == '/')
      t.request.url = DataFolders::ToFileUrl(t.request.url);
    t.isFile = StartsWithNoCase(t.request.url, "file:");

    std::string problem = CheckRequest(t.request, t.isFile);
    // True means answered, whether by content or by an error, so the transfer goes straight to the
    // finished queue without touching curl.
    if (problem.empty() && t.isFile && ReadLocalFile(t)) {
      const HttpRequestId id = t.id;
      t.finishedSeq = nextSeq++;
      finished.push_back(std::move(transfer));
      return id;
    }
    if (problem.empty() && !Start()) problem = "the transfer engine is not running";
    if (problem.empty() && !Configure(t))
      problem = t.response.error.empty() ? "cannot set up the request" : t.response.error;
    if (problem.empty()) {
      const CURLMcode rc = curl->multi_add_handle(multi, t.easy);
      if (rc != CURLM_OK) problem = curl->multi_strerror(rc);
    }
    const HttpRequestId id = t.id;
    if (!problem.empty()) {
      t.file.Abort();
      // Clears whatever the failed set-up left in the response. A handle that was created but not
      // added to multi is freed later by the Transfer destructor.
      t.response = HttpResponse{};
      t.response.networkError = true;
      t.response.error = "request refused: " + problem;
      t.finishedSeq = nextSeq++;
      finished.push_back(std::move(transfer));
    } else {
      active.emplace(id, std::move(transfer));
    }
    return id;
  }

  // A plain read of a local file (the game's own assets, most of all) is answered here, as curl would
  // answer it, so that a run that only reads its files never loads libcurl. False leaves the request to
  // curl: a download, a body, or an address this does not take apart.
  static bool ReadLocalFile(Transfer& t) {
    const HttpRequest& r = t.request;
    if (!r.downloadPath.empty() || !r.body.empty()) return false;
    const std::optional<std::string> path = DataFolders::FileUrlToPath(r.url);
    if (!path || path->empty() || path->find('\0') != std::string::npos) return false;
    HttpResponse& response = t.response;
    // Returns true because a failed read is still a complete answer; curl is not asked to try
    // again.
    const auto fail = [&response](std::string why) {
      response = HttpResponse{};
      response.networkError = true;
      response.error = std::move(why);
      return true;
    };
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("Couldn't open file " + *path);
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Opening a directory for reading can succeed, so the file type is checked on the open
    // descriptor.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail("Couldn't open file " + *path);
    const std::size_t cap = r.maxResponseBytes;
    const auto tooLarge = [&] {
      fail("response larger than " + std::to_string(cap) + " bytes");
      response.tooLarge = true;
      return true;
    };
    // Refuses a file known to be too large before memory is set aside for it; the loop checks
    // again in case more bytes arrive than were measured.
    if (cap > 0 && static_cast<std::uint64_t>(info.st_size) > cap) return tooLarge();
    std::string body(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
      // The buffer must have room before each read, since a read of zero bytes returns 0 and would
      // look like the end of the file. A steady 10-byte file is read in full, the buffer grows to
      // 65546, the next read returns 0, and the final resize brings it back to 10.
      if (got == body.size()) body.resize(got + 65536);  // the file grew since it was measured
      const ssize_t n = ::read(fd, body.data() + got, body.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail("Failed reading file " + *path + ": " + std::strerror(errno));
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      if (cap > 0 && got > cap) return tooLarge();
    }
    body.resize(got);
    response = HttpResponse{};
    response.statusCode = 200;
    response.body = std::move(body);
    return true;
  }

  // Sets up the download file and the curl handle. On false, Send aborts the file and builds the
  // refusal, using the error left in the response if there is one.
  bool Configure(Transfer& t) {
    const HttpRequest& r = t.request;
    if (!r.downloadPath.empty()) {
      if (!t.file.Open(r.downloadPath, ".part-")) {
        t.response.error = "cannot write the download: " + t.file.Error();
        return false;
      }
      t.toFile = true;
    }
    t.easy = curl->easy_init();
    if (!t.easy) return false;
    t.curl = curl;
    CURL* e = t.easy;
    bool ok = true;
    // One failed option keeps ok false for good, though the remaining options are still applied.
    const auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };

    set(curl->easy_setopt(e, CURLOPT_URL, r.url.c_str()));
    set(curl->easy_setopt(e, CURLOPT_PRIVATE, &t));
    set(curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody));
    set(curl->easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader));
    set(curl->easy_setopt(e, CURLOPT_HEADERDATA, &t));
#if LIBCURL_VERSION_NUM >= 0x075500
    set(curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file"));
    set(curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
    set(curl->easy_setopt(e, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS | CURLPROTO_FILE));
    set(curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    set(curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl->easy_setopt(e, CURLOPT_MAXREDIRS,
                          static_cast<long>(std::clamp(r.maxRedirects, 0, kMaxRedirects))));
    set(curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!options.caBundlePath.empty())
      set(curl->easy_setopt(e, CURLOPT_CAINFO, options.caBundlePath.c_str()));
    if (!options.userAgent.empty()) set(curl->easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str()));
    if (const long ms = Milliseconds(r.timeoutSeconds); ms > 0)
      set(curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, ms));
    if (const long ms = Milliseconds(r.connectTimeoutSeconds); ms > 0)
      set(curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms));
    // Lets curl stop early when the size is announced up front; OnBody enforces the cap on the
    // bytes that really arrive.
    if (r.maxResponseBytes > 0)
      set(curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes)));

    bool hasContentType = false;
    for (const auto& [name, value] : r.headers) {
      hasContentType = hasContentType || EqualsNoCase(name, "Content-Type");
      // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headerList = curl->slist_append(t.headerList, line.c_str());
    }
    if (!t.isFile) {
      // No "Expect: 100-continue" round trip for larger bodies.
      t.headerList = curl->slist_append(t.headerList, "Expect:");
      // curl would label every POST as a form; a body carries only the type its caller gave.
      if (r.method == "POST" && !hasContentType)
        t.headerList = curl->slist_append(t.headerList, "Content-Type:");
    }
    set(curl->easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList));

    // Giving curl a body switches the request to POST, so a GET with a body needs its method name
    // put back.
    if (r.method == "POST") {
      set(curl->easy_setopt(e, CURLOPT_POST, 1L));
    } else if (!r.body.empty()) {
      set(curl->easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET"));
    }
    // The explicit size lets the body hold NUL bytes and makes an empty POST send 0 bytes. curl
    // does not copy the data, so request.body must stay untouched until Finish has released the
    // handle.
    if (r.method == "POST" || !r.body.empty()) {
      set(curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())));
      set(curl->easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data()));
    }
    return ok;
  }

  // Turns curl's result into the response and settles the download file. The caller has already
  // taken the transfer out of active.
  void Finish(Transfer& t, CURLcode result) {
    curl->multi_remove_handle(multi, t.easy);
    HttpResponse& response = t.response;
    long status = 0;
    curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = status;
    // The buffer holds the more detailed text when curl wrote one; otherwise the general text for
    // the result code is used.
    const std::string curlText = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl->easy_strerror(result);

    // The order matters: transfers stopped by OnBody also arrive with a result other than
    // CURLE_OK, so its flags are tested before the general curl errors.
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      response.networkError = response.tooLarge = true;
      response.error = "response larger than " + std::to_string(t.request.maxResponseBytes) + " bytes";
    } else if (t.writeFailed) {
      response.networkError = true;
      response.error = "cannot write the download: " + t.file.Error();
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      response.networkError = response.timedOut = true;
      response.error = curlText;
    } else if (result != CURLE_OK) {
      response.networkError = true;
      response.error = curlText;
    } else if (t.isFile) {
      // curl has no HTTP status to report for a file, so a successful read is given 200.
      response.statusCode = 200;
    } else if (status >= 400) {
      response.httpError = true;
      response.error = t.statusLine.empty() ? "HTTP status " + std::to_string(status) : t.statusLine;
    } else if (const std::string* type = response.Header("Content-Type");
               status >= 200 && status < 300 && type && !t.request.expectContentType.empty() &&
               !IsMediaType(*type, t.request.expectContentType)) {
      response.networkError = response.wrongContentType = true;
      response.error =
          "an answer of type '" + *type + "' where '" + t.request.expectContentType + "' was asked for";
      response.body.clear();
    }

    if (t.toFile) {
      // The file is committed only after the status and type checks above, so an error page or an
      // answer of the wrong type does not replace an existing file.
      if (response.Succeeded() && t.file.Commit()) {
        response.downloadedFile = t.request.downloadPath;
      } else {
        if (response.Succeeded()) {
          response.networkError = true;
          response.error = "cannot save the download: " + t.file.Error();
        }
        t.file.Abort();
      }
    }
    // The request's body and the curl handle are no longer needed; free them before the callback.
    curl->easy_cleanup(t.easy);
    // Keeps the Transfer destructor from cleaning up the same handle twice; the header list is
    // still freed there.
    t.easy = nullptr;
    t.request.body.clear();
    t.request.body.shrink_to_fit();
  }

  // Collects all completed transfers before running any callback, so a callback that sends or
  // cancels cannot change active in the middle of the loop.
  void Poll() {
    if (multi && !active.empty()) {
      int running = 0;
      const CURLMcode rc = curl->multi_perform(multi, &running);
      if (rc != CURLM_OK)
        Log(LogLevel::Error, kHttpClientTag, std::string("transfer engine: ") + curl->multi_strerror(rc));
      int left = 0;
      while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        // Copied now because the message is no longer valid once Finish removes the handle from
        // multi.
        const CURLcode result = msg->data.result;
        if (!raw) continue;
        auto it = active.find(raw->id);
        if (it == active.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active.erase(it);
        Finish(*transfer, result);
        transfer->finishedSeq = nextSeq++;
        finished.push_back(std::move(transfer));
      }
    }
    Dispatch();
  }

  // Runs the callbacks of what finished so far. A callback may send or cancel requests: one cancelled here
  // is simply gone from the queue, and one that finishes meanwhile waits for the next Poll.
  void Dispatch() {
    // Numbers rise along the queue, so testing the front is enough. With 4 and 5 queued, last is
    // 6; if the callback of 4 sends a request that is refused, it gets 6 and stays queued. Without
    // this limit, a callback that keeps resending a refused request would never let Poll return.
    const std::uint64_t last = nextSeq;
    while (!finished.empty() && finished.front()->finishedSeq < last) {
      std::unique_ptr<Transfer> transfer = std::move(finished.front());
      finished.pop_front();
      // The transfer has already left the queue, so during its own callback its id is not pending
      // and Cancel returns false for it.
      Callback callback = std::move(transfer->callback);
      if (!callback) continue;
      // An exception is logged and stopped here, so the remaining callbacks still run.
      try {
        callback(std::move(transfer->response));
      } catch (const std::exception& e) {
        Log(LogLevel::Error, kHttpClientTag, "a request's callback failed: " + std::string(e.what()));
      } catch (...) {
        Log(LogLevel::Error, kHttpClientTag, "a request's callback failed");
      }
    }
  }

  // Looks among the running transfers first, then among those waiting for their callbacks. An id
  // that is unknown or already delivered gives false.
  bool Cancel(HttpRequestId id) {
    if (auto it = active.find(id); it != active.end()) {
      Detach(*it->second);
      active.erase(it);
      return true;
    }
    auto it = std::find_if(finished.begin(), finished.end(), [id](const auto& t) { return t->id == id; });
    if (it == finished.end()) return false;
    finished.erase(it);
    return true;
  }

  void CancelAll() {
    for (auto& [id, transfer] : active) Detach(*transfer);
    active.clear();
    finished.clear();
  }
};

HttpClient::HttpClient() : HttpClient(Options{}) {}
HttpClient::HttpClient(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}
HttpClient::~HttpClient() = default;

HttpRequestId HttpClient::Send(HttpRequest request, Callback callback) {
  return impl_->Send(std::move(request), std::move(callback));
}

// The callback shares ownership of the call, so the object lasts until delivery even if the caller
// lets go of it. Setting id after Send returns is early enough, since the callback cannot run
// before Poll.
std::shared_ptr<HttpCall> HttpClient::Start(HttpRequest request) {
  auto call = std::make_shared<HttpCall>();
  call->id = impl_->Send(std::move(request), [call](HttpResponse&& response) {
    call->response = std::move(response);
    call->done = true;
  });
  return call;
}

bool HttpClient::Cancel(HttpRequestId id) { return impl_->Cancel(id); }
void HttpClient::CancelAll() { impl_->CancelAll(); }
void HttpClient::Poll() { impl_->Poll(); }
// A request is in one of the two containers until its callback starts or it is cancelled.
std::size_t HttpClient::Pending() const { return impl_->active.size() + impl_->finished.size(); }

}  // namespace engine
