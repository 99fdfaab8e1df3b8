#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpRequestId = std::uint64_t;  // 0 is never a valid id
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  // "http://", "https://" or "file://" (an absolute local path is read as the file it names).
  std::string url;
  std::string method = "GET";  // "GET" or "POST"; file:// only reads
  HttpHeaders headers{};       // names are tokens; a value holding CR, LF or NUL refuses the request
  std::string body{};          // raw bytes, sent when not empty; no Content-Type unless given in headers
  double timeoutSeconds = 30;  // whole request, connect included; 0 for none
  double connectTimeoutSeconds = 10;
  std::size_t maxResponseBytes = 32u << 20;  // counted as bytes arrive; 0 for no cap
  // When set ("application/json"), a 2xx answer declaring another media type is no usable answer (a
  // captive portal's page is not the document asked for). An answer that declares no type is taken.
  std::string expectContentType{};
  // When set, the body streams to a temporary file beside this path, renamed over it on success and
  // deleted on any failure (an old file there survives a failed download). The response body stays empty.
  std::string downloadPath{};
  int maxRedirects = 3;  // followed over http and https only; clamped to 0..3
};

struct HttpResponse {
  long statusCode = 0;  // HTTP status; 200 for a local file read, 0 when no answer came
  std::string body{};   // raw bytes
  std::string error{};  // empty on success; curl's text for network errors, the status line for HTTP errors
  bool networkError = false;      // no usable answer: refused, DNS, TLS, time-out, size cap, wrong type,
                                  // missing file, refused request, failed download file
  bool httpError = false;         // the server answered with a status of 400 or more
  bool timedOut = false;          // also a network error
  bool tooLarge = false;          // the size cap was hit; also a network error
  bool wrongContentType = false;  // a 2xx of another type than expectContentType; also a network error
  HttpHeaders headers{};          // of the final response (after redirects), in arrival order
  std::string downloadedFile{};   // the file written, when downloading succeeded

  bool Succeeded() const { return !networkError && !httpError; }
  // A whole 2xx answer: the only kind whose body is the document asked for (an error page, a redirect's
  // body or what came before a time-out is not).
  bool HasCompleteBody() const { return Succeeded() && statusCode >= 200 && statusCode < 300; }
  // The body as text, without a leading UTF-8 byte order mark.
  std::string_view Text() const;
  std::span<const std::uint8_t> Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }
  // Case-insensitive look-up; the last header of that name wins. nullptr when absent.
  const std::string* Header(std::string_view name) const;
};

// Completion state of one request, for code that waits by polling rather than by callback (frame tasks):
//   std::shared_ptr<HttpCall> call = client.Start(request);
//   ... each frame, after client.Poll(): if (call->done) use(call->response);
// `done` turns true inside Poll() exactly once, with `response` filled. After client.Cancel(call->id) the
// call never completes. The object stays valid for as long as anyone holds it, whatever the client does.
struct HttpCall {
  HttpRequestId id = 0;
  bool done = false;
  HttpResponse response;
};

// HTTP(S) and local file requests on libcurl's multi interface. Nothing blocks: Send only queues, and the
// main loop calls Poll() once a frame, which moves the transfers on and runs the callbacks of those that
// finished, on the calling thread. Every request's callback runs exactly once, always from Poll() (even a
// request refused at Send), unless the request is cancelled first. TLS peers and host names are verified.
// Not thread-safe: one thread owns the client.
class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse&&)>;

  struct Options {
    std::string caBundlePath;  // extra CA bundle file; empty for the system's
    std::string userAgent{};   // the program's name, set by the game; empty sends none
  };

  HttpClient();
  explicit HttpClient(Options options);
  // Ends every transfer without calling its callback; unfinished downloads are deleted.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequestId Send(HttpRequest request, Callback callback);
  std::shared_ptr<HttpCall> Start(HttpRequest request);
  // Stops the request; its callback is never called. False when the id is not pending.
  bool Cancel(HttpRequestId id);
  void CancelAll();
  void Poll();
  // Requests whose callbacks are still due.
  std::size_t Pending() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
