/*
 * Runs the game's HTTP backend: it listens, checks requests and hands them to service_, or to
 * proxy_ for proxy fetches. Start opens the store, binds the port, publishes the addresses and
 * spawns a listener thread; Stop joins the threads before it closes the store. POSTs to the game
 * endpoints pass through HandlePost and plain GETs through HandleGet, and both answer through
 * Send. lifecycleMutex_ guards the listeners and the running state, faultsMutex_ the switches and
 * delayMutex_ the flag that ends artificial delays; where two are nested, lifecycleMutex_ is taken
 * first.
 */
#include "backend/BackendServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

#include "backend/BackendLog.h"
#include "backend/UrlTools.h"

namespace backend {
namespace {

using nlohmann::json;

constexpr const char* kTokenHeader = "Tarvock-Token";
// What the malformed switch answers with: JSON cut off in the middle of an object.
constexpr const char* kBrokenBody = "{\"malformed\": [1, 2,";
// An idle kept-alive connection gives its worker thread back after this long.
constexpr time_t kKeepAliveSeconds = 2;
constexpr time_t kSocketTimeoutSeconds = 5;
constexpr int kListenBacklog = 1024;

// The HTTP library reads route patterns as regular expressions, so a configured path is escaped to
// match literally: "game/v1.0" becomes "game/v1\.0" and its dot no longer matches any character.
std::string RegexEscape(const std::string& text) {
  static const std::string kSpecial = R"(\^$.|?*+()[]{})";
  std::string out;
  for (char c : text) {
    if (kSpecial.find(c) != std::string::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// Guarantees a slash at both ends: "" gives "/" and "api" gives "/api/". The first step leaves the
// string non-empty, which the call to back() relies on.
std::string NormalizePrefix(std::string prefix) {
  if (prefix.empty() || prefix.front() != '/') prefix.insert(prefix.begin(), '/');
  if (prefix.back() != '/') prefix.push_back('/');
  return prefix;
}

// Wildcard addresses can be bound, but they are no use as the host of a link.
bool IsAnyAddress(const std::string& host) { return host.empty() || host == "0.0.0.0" || host == "::"; }

bool IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// A colon in a bare host means an IPv6 literal, which a URL needs in brackets so that its colons
// are not taken for the port separator: "::1" becomes "[::1]".
std::string HostForUrl(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

// Members are initialized in declaration order, so options_ has to be declared ahead of the
// members whose initializers read it. Prefix and paths are normalized in the body, before
// InstallRoutes builds routes from them.
BackendServer::BackendServer(BackendOptions options)
    : options_(std::move(options)),
      documents_(options_.configDir, options_.configDocument, options_.promoDir, options_.maxDocumentBytes,
                 options_.housePromotion),
      service_(documents_, options_.messageLifetimeMs, options_.sendRepeatWindowMs),
      proxy_(service_, options_.proxyAllowedHosts, options_.maxDocumentBytes),
      faults_(options_.faults) {
  verifier_ = options_.identityVerifier ? options_.identityVerifier
                                        : std::make_shared<SignedTokenVerifier>(options_.socialSigningKey);
  options_.apiPrefix = NormalizePrefix(options_.apiPrefix);
  options_.paths.auth = NormalizeEndpointPath(options_.paths.auth);
  options_.paths.remoteConfig = NormalizeEndpointPath(options_.paths.remoteConfig);
  options_.paths.tracking = NormalizeEndpointPath(options_.paths.tracking);
  // ForcedStatusFor looks paths up without a leading slash, so keys from the options are rewritten
  // to that form. If both "/player/auth" and "player/auth" are given, the second wins, because the
  // map yields the slash first.
  std::map<std::string, int> byPath;
  for (const auto& [path, status] : faults_.forcedStatusByPath) byPath[NormalizeEndpointPath(path)] = status;
  faults_.forcedStatusByPath = std::move(byPath);
}

BackendServer::~BackendServer() { Stop(); }

// Takes the lifecycle lock, so a call made while Start is still running waits for its outcome.
std::string BackendServer::LastError() const {
  std::lock_guard lock(lifecycleMutex_);
  return lastError_;
}

std::string BackendServer::BaseUrl() const { return service_.PublicBase(); }

// Plain joining works because the prefix ends in a slash and the path has none in front: "/api/"
// and "player/auth" give "/api/player/auth".
std::string BackendServer::RoutePath(const std::string& path) const { return options_.apiPrefix + path; }

// Returns the bound port, or -1 with the reason in lastError_. Calling it while running changes
// nothing and returns the current port. Failures after the store is opened close it again, so a
// later Start begins afresh.
int BackendServer::Start() {
  std::lock_guard lock(lifecycleMutex_);
  if (running_) return port_;
  lastError_.clear();
  auto fail = [&](std::string error) {
    lastError_ = std::move(error);
    Log(engine::LogLevel::Error, lastError_);
    return -1;
  };
  if (options_.token.empty()) return fail("no token configured; refusing to start an unguarded backend");
  if (!options_.publicUrl.empty() && !ParseUrl(options_.publicUrl)) {
    return fail("public URL is not an http or https address");
  }
  std::string error;
  // Opened and handed to the service before the listener exists, so the first request already
  // finds a store.
  store_ = OpenBackendStore(options_.dbPath, options_.dbConnections, error);
  if (!store_) return fail(error);
  service_.SetStore(store_.get());
  if (!options_.identityVerifier && options_.socialSigningKey.empty()) {
    Log(engine::LogLevel::Important, "no social signing key: messages and cloud save answer 401");
  }
  {
    std::lock_guard delayLock(delayMutex_);
    // An earlier Stop leaves this true, and Delay would then return at once for every request
    // after a restart.
    stopping_ = false;
  }

  auto server = MakeServer();
  const int port = Bind(*server, options_.port);
  if (port < 0) {
    CloseStore();
    return fail("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  }
  port_ = port;
  // Links in answers name our address, so it must be known before the first request.
  ConfigureAddresses();
  if (!Spawn(std::move(server))) {
    CloseStore();
    return fail("listener did not start");
  }
  running_ = true;
  Log(engine::LogLevel::Info, "listening on " + HostForUrl(options_.host) + ":" + std::to_string(port));
  // With refuse set from the beginning, the port is still bound and the listener started first,
  // then stopped. That way port_ holds a real number even when port 0 was asked for, and
  // ApplyRefuse can later listen on it. The stopped listener is kept in retired_ until Stop joins
  // its thread.
  bool refuse = false;
  {
    std::lock_guard faultsLock(faultsMutex_);
    refuse = faults_.refuse;
  }
  if (refuse && listener_.server) {
    listener_.server->stop();
    retired_.push_back(std::move(listener_));
    listener_ = Listener{};
  }
  return port_;
}

// Takes the listeners out under the lock but joins them without it: a request still running may be
// waiting for lifecycleMutex_ in ApplyRefuse, and joining with the lock held would deadlock. It
// must not be called from a request handler, since the join waits for that same handler to finish.
void BackendServer::Stop() {
  Listener current;
  std::vector<Listener> retired;
  {
    std::lock_guard lock(lifecycleMutex_);
    // Cleared before the joins so that a request still in progress cannot make ApplyRefuse spawn a
    // new listener behind Stop's back.
    running_ = false;
    current = std::move(listener_);
    listener_ = Listener{};
    retired = std::move(retired_);
    retired_.clear();
  }
  {
    std::lock_guard delayLock(delayMutex_);
    // Set under delayMutex_ so that a thread about to wait in Delay cannot check the flag, miss
    // the notification and sleep its full time.
    stopping_ = true;
  }
  delayWake_.notify_all();
  if (current.server) current.server->stop();
  if (current.thread.joinable()) current.thread.join();
  // These were told to stop when they were retired, so only the join is left.
  for (Listener& old : retired) {
    if (old.thread.joinable()) old.thread.join();
  }
  // Comes after the joins because requests still finishing may use the store.
  CloseStore();
}

// Detaches the service first, so it is not left with a pointer to a destroyed store.
void BackendServer::CloseStore() {
  service_.SetStore(nullptr);
  store_.reset();
}

void BackendServer::ConfigureAddresses() {
  const std::string linkHost = IsAnyAddress(options_.host) ? "127.0.0.1" : options_.host;
  std::string origin = "http://" + HostForUrl(linkHost) + ":" + std::to_string(port_);
  std::vector<Url> self;
  if (auto ownUrl = ParseUrl(origin)) self.push_back(*ownUrl);
  if (!options_.publicUrl.empty()) {
    if (auto publicUrl = ParseUrl(options_.publicUrl)) {
      origin = publicUrl->Origin();
      self.push_back(*publicUrl);
    }
  }
  // A server bound to a wildcard or loopback host can be named in several ways, so the usual
  // loopback spellings are added to the proxy's list of own addresses.
  if (IsAnyAddress(options_.host) || IsLoopback(options_.host)) {
    for (const char* loopback : {"127.0.0.1", "localhost", "[::1]"}) {
      if (auto url = ParseUrl(std::string("http://") + loopback + ":" + std::to_string(port_)))
        self.push_back(*url);
    }
  }
  service_.SetPublicBase(origin + options_.apiPrefix);
  proxy_.SetSelf(std::move(self), options_.apiPrefix);
}

// Builds a fully configured server with its routes but does not bind it. Start and ApplyRefuse
// each call it, so a listener that comes back after a refusal gets a new server rather than the
// stopped one.
std::unique_ptr<httplib::Server> BackendServer::MakeServer() {
  auto server = std::make_unique<httplib::Server>();
  server->set_payload_max_length(options_.maxBodyBytes);
  // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would let a second backend
  // bind the same port and silently take half the requests.
  auto listening = std::make_shared<std::atomic<socket_t>>(INVALID_SOCKET);
  // The socket options callback is where the raw socket becomes visible; it stores it in this slot
  // and Bind reads it to raise the backlog. The callback shares ownership, so the slot stays valid
  // when a later server replaces listenSocket_.
  listenSocket_ = listening;
  server->set_socket_options([listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    *listening = sock;
  });
  // Small answers go out at once, not after the peer's delayed acknowledgement.
  server->set_tcp_nodelay(true);
  // A kept-alive connection holds its thread while it waits for the next request, so the pool is
  // sized for the players connected at once, not for the cores.
  const std::size_t threads = static_cast<std::size_t>(std::max(1, options_.threads));
  server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server->set_keep_alive_timeout(kKeepAliveSeconds);
  server->set_read_timeout(kSocketTimeoutSeconds, 0);
  server->set_write_timeout(kSocketTimeoutSeconds, 0);
  server->set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // Only fill answers nobody wrote a body for (unknown paths, oversized or unreadable requests).
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string reason = "request failed";
        if (res.status == 404) reason = "no such endpoint";
        if (res.status == 413) reason = "request body too large";
        if (res.status == 400) reason = "bad request";
        res.set_content(ErrorReply(res.status, reason).body, "application/json");
        return httplib::Server::HandlerResponse::Handled;
      }));
  // Rethrows the exception only to get at its text. The text goes to the log, while the client
  // sees just "internal error".
  server->set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, const std::exception_ptr& ep) {
        std::string what = "unknown";
        try {
          if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        Log(engine::LogLevel::Error, "request to " + req.path + " failed: " + what);
        res.status = 500;
        res.set_content(ErrorReply(500, "internal error").body, "application/json");
      });
  server->set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // Paths and statuses only: headers carry the token and bodies carry player data.
    Log(engine::LogLevel::Info, req.method + " " + req.path + " -> " + std::to_string(res.status));
  });
  InstallRoutes(*server);
  return server;
}

// Connects each path to its service method. The post and social helpers both go through route and
// differ in whether HandlePost demands a verified caller. Handlers capture this, so the server
// object must outlive the listener threads.
void BackendServer::InstallRoutes(httplib::Server& server) {
  auto route = [&](const std::string& path, bool social, Handler handler) {
    // Taking a ContentReader leaves the body unread until HandlePost asks for it, so ReadBody can
    // apply its own limit. The path is captured without prefix or escaping because ForcedStatusFor
    // needs it in that form.
    server.Post(RegexEscape(RoutePath(path)), [this, path, social, handler = std::move(handler)](
                                                  const httplib::Request& req, httplib::Response& res,
                                                  const httplib::ContentReader& reader) {
      HandlePost(req, res, reader, path, social, handler);
    });
  };
  auto post = [&](const std::string& path, JsonHandler handler) {
    route(path, false,
          [this, handler](const json& body, const std::string&) { return (service_.*handler)(body); });
  };
  // The endpoints that act for a social player need its access token.
  auto social = [&](const std::string& path, SocialHandler handler) {
    route(path, true, [this, handler](const json& body, const std::string& caller) {
      return (service_.*handler)(body, caller);
    });
  };
  post(options_.paths.auth, &BackendService::Authenticate);
  post(options_.paths.remoteConfig, &BackendService::RemoteConfig);
  post(options_.paths.tracking, &BackendService::Track);
  post(kPromoFetchPath, &BackendService::PromoFetch);
  social(kMessagesPath, &BackendService::FetchMessages);
  social(kSendMessagePath, &BackendService::SendMessage);
  social(kMarkMessagePath, &BackendService::MarkMessage);
  social(kDataFetchPath, &BackendService::FetchData);
  social(kDataSavePath, &BackendService::SaveData);

  // Plain GETs without the token, as the game sends them.
  server.Get(RegexEscape(RoutePath("config/")) + "((?:[0-9a-f]{16}/)?[^/]+)",
             [this](const httplib::Request& req, httplib::Response& res) {
               // The capture keeps the optional segment of 16 hex digits together with the file
               // name, as in "0123456789abcdef/config.json". Any other path with a further slash
               // does not match this route.
               const std::string name = req.matches[1];
               HandleGet(req, res, "config/" + name, [&] { return service_.ConfigFile(name); });
             });
  // Must be registered before the general promo route below: the library takes the first pattern
  // that matches, and "impression" would otherwise be served as a file name.
  server.Get(RegexEscape(RoutePath("promo/")) + "(impression|click)",
             [this](const httplib::Request& req, httplib::Response& res) {
               const std::string kind = req.matches[1];
               const std::string campaign = req.get_param_value("campaign");
               HandleGet(req, res, "promo/" + kind, [&] { return service_.PromoHit(kind, campaign); });
             });
  server.Get(RegexEscape(RoutePath("promo/")) + "([^/]+)",
             [this](const httplib::Request& req, httplib::Response& res) {
               const std::string name = req.matches[1];
               HandleGet(req, res, "promo/" + name, [&] { return service_.PromoFile(name); });
             });
  // The proxy's address is a setting of its own, so it also answers at "/game/proxy" when the
  // endpoints sit under a base path.
  std::string proxyRoute = RegexEscape(RoutePath(kProxyPath));
  // With prefix "/api/" the pattern accepts both the prefixed path and the bare one. With "/" the
  // two are identical and no alternative is needed.
  if (options_.apiPrefix != "/")
    proxyRoute = "(?:" + proxyRoute + "|" + RegexEscape(std::string("/") + kProxyPath) + ")";
  server.Get(proxyRoute, [this](const httplib::Request& req, httplib::Response& res) {
    HandleGet(req, res, kProxyPath, [&] { return proxy_.Handle(req.target); });
  });

  // Without the option the routes do not exist, so requests to them get the ordinary 404. The null
  // reader is how HandleAdmin tells a query from an update.
  if (options_.enableAdmin) {
    server.Get(
        RegexEscape(RoutePath(kAdminFaultsPath)),
        [this](const httplib::Request& req, httplib::Response& res) { HandleAdmin(req, res, nullptr); });
    server.Post(RegexEscape(RoutePath(kAdminFaultsPath)),
                [this](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) { HandleAdmin(req, res, &reader); });
  }
}

// Returns the bound port or a negative value on failure; port 0 lets the system pick one.
int BackendServer::Bind(httplib::Server& server, int port) {
  const int bound = port == 0 ? server.bind_to_any_port(options_.host)
                              : (server.bind_to_port(options_.host, port) ? port : -1);
  // The HTTP library listens with a backlog of 5: players connecting at once beyond that wait a
  // second for their connection to be retried. Listening again on the bound socket raises it.
  if (bound > 0 && listenSocket_ && *listenSocket_ != INVALID_SOCKET)
    ::listen(*listenSocket_, kListenBacklog);
  return bound;
}

// Takes over the server and fills listener_ only on success, so callers must hold lifecycleMutex_.
// On failure the thread has ended before the server is destroyed.
bool BackendServer::Spawn(std::unique_ptr<httplib::Server> server) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  httplib::Server* raw = server.get();
  std::thread thread([raw, done] {
    raw->listen_after_bind();
    *done = true;
  });
  // stop() does nothing until the loop runs, so wait for it before anyone may call stop().
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Ends when the loop runs, when the thread has already returned from listening, or after five
  // seconds.
  while (!raw->is_running() && !*done && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!raw->is_running()) {
    // The loop may still be about to start; stop() only takes once it has, so keep at it
    // rather than leave a thread behind that uses a server we are about to destroy.
    while (!*done) {
      raw->stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread.join();
    return false;
  }
  listener_.server = std::move(server);
  listener_.thread = std::move(thread);
  return true;
}

// Brings the listener in line with the refuse switch. Asking for the state it is already in
// succeeds without doing anything; false means that listening again failed.
bool BackendServer::ApplyRefuse(bool on) {
  std::lock_guard lock(lifecycleMutex_);
  if (!running_) return true;  // applied by the next Start
  if (on) {
    if (!listener_.server) return true;
    // Only stop here: this may run inside a request of that very listener, so the join waits
    // for Stop().
    listener_.server->stop();
    // The server is kept along with its thread because requests may still be running on it.
    retired_.push_back(std::move(listener_));
    listener_ = Listener{};
    Log(engine::LogLevel::Important, "refusing connections");
    return true;
  }
  if (listener_.server) return true;
  auto server = MakeServer();
  // Uses port_ and not options_.port, so a server started on port 0 comes back on the port its
  // clients already know.
  if (Bind(*server, port_) < 0 || !Spawn(std::move(server))) {
    Log(engine::LogLevel::Error, "cannot listen again on port " + std::to_string(port_));
    // Callers must have released faultsMutex_ by now: it is taken here again, and the mutex order
    // is lifecycleMutex_ first. The switch goes back to true so that Faults() reports what the
    // listener really does.
    std::lock_guard faultsLock(faultsMutex_);
    faults_.refuse = true;
    return false;
  }
  Log(engine::LogLevel::Important, "accepting connections again");
  return true;
}

FaultSwitches BackendServer::Faults() const {
  std::lock_guard lock(faultsMutex_);
  return faults_;
}

bool BackendServer::SetFaults(const FaultSwitches& faults) {
  FaultSwitches next = faults;
  std::map<std::string, int> byPath;
  for (const auto& [path, status] : next.forcedStatusByPath) {
    // Zero entries are dropped, because ForcedStatusFor would take a stored 0 as its answer and
    // never reach the global status.
    if (status != 0) byPath[NormalizeEndpointPath(path)] = status;
  }
  next.forcedStatusByPath = std::move(byPath);
  {
    std::lock_guard lock(faultsMutex_);
    faults_ = next;
  }
  return ApplyRefuse(next.refuse);
}

void BackendServer::SetDelayMs(int delayMs) {
  std::lock_guard lock(faultsMutex_);
  faults_.delayMs = delayMs < 0 ? 0 : delayMs;
}

void BackendServer::SetForcedStatus(int status) {
  std::lock_guard lock(faultsMutex_);
  // A status outside 100 to 599 turns the switch off.
  faults_.forcedStatus = IsValidForcedStatus(status) ? status : 0;
}

void BackendServer::SetForcedStatusForPath(const std::string& path, int status) {
  std::lock_guard lock(faultsMutex_);
  if (IsValidForcedStatus(status)) {
    faults_.forcedStatusByPath[NormalizeEndpointPath(path)] = status;
  } else {
    // An invalid status, 0 included, removes the override, and the path follows the global forced
    // status again.
    faults_.forcedStatusByPath.erase(NormalizeEndpointPath(path));
  }
}

void BackendServer::SetMalformedBodies(bool on) {
  std::lock_guard lock(faultsMutex_);
  faults_.malformedBodies = on;
}

bool BackendServer::SetRefuse(bool on) {
  {
    std::lock_guard lock(faultsMutex_);
    faults_.refuse = on;
  }
  return ApplyRefuse(on);
}

// The defaults have refuse off, so this also reopens a closed listener and returns false if that
// fails.
bool BackendServer::ClearFaults() { return SetFaults(FaultSwitches{}); }

void BackendServer::SetClock(std::function<std::int64_t()> nowMs) { service_.SetClock(std::move(nowMs)); }

bool BackendServer::TokenMatches(const httplib::Request& req) const {
  if (!req.has_header(kTokenHeader)) return false;
  return ConstantTimeEquals(req.get_header_value(kTokenHeader), options_.token);
}

std::optional<std::string> BackendServer::VerifiedCaller(const httplib::Request& req) const {
  if (!req.has_header(kSocialTokenHeader)) return std::nullopt;
  // The division hands the verifier seconds instead of milliseconds.
  return verifier_->Verify(req.get_header_value(kSocialTokenHeader), service_.Now() / 1000);
}

// The most specific switch wins: first the endpoint's own path, then the path with the base
// prefix, then the global status. With prefix "/api/", both "player/auth" and "api/player/auth"
// select the auth endpoint. A result of 0 means nothing is forced.
int BackendServer::ForcedStatusFor(const FaultSwitches& faults, const std::string& path) const {
  if (auto it = faults.forcedStatusByPath.find(path); it != faults.forcedStatusByPath.end())
    return it->second;
  const std::string full = NormalizeEndpointPath(RoutePath(path));
  if (auto it = faults.forcedStatusByPath.find(full); it != faults.forcedStatusByPath.end())
    return it->second;
  return faults.forcedStatus;
}

void BackendServer::Delay(int delayMs) {
  if (delayMs <= 0) return;
  std::unique_lock lock(delayMutex_);
  // Waits on a condition instead of sleeping so that Stop can cut the delay short. The predicate
  // also ignores spurious wakeups and returns at once if stopping has already begun.
  delayWake_.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return stopping_; });
}

// The malformed switch replaces only the body; the status stays. Callers that need a well-formed
// answer regardless pass default switches.
void BackendServer::Send(httplib::Response& res, const Reply& reply, const FaultSwitches& faults) const {
  res.status = reply.status;
  if (faults.malformedBodies) {
    res.set_content(kBrokenBody, "application/json");
  } else {
    res.set_content(reply.body, reply.contentType);
  }
}

bool BackendServer::ReadBody(const httplib::ContentReader& reader, std::string& body, bool& tooLarge) const {
  // Bodies with a length over the limit are skipped by the HTTP layer (status 413). A chunked
  // body has no length up front: past the limit it is read on and dropped, so the client can
  // finish sending and still get its 413, up to a bound where we give up and close.
  const std::size_t drainLimit = options_.maxBodyBytes * 16;
  std::size_t seen = 0;
  const bool read = reader([&](const char* data, size_t length) {
    seen += length;
    if (seen > drainLimit) return false;
    if (seen > options_.maxBodyBytes) {
      tooLarge = true;
      body.clear();
      return true;
    }
    body.append(data, length);
    return true;
  });
  // One large chunk can jump past the drain limit before the callback has set the flag, so it is
  // set here as well.
  if (seen > drainLimit) tooLarge = true;
  return read;
}

// The body is read before any check, so that a rejected request leaves a kept-alive connection
// ready for the next one. Tokens are checked before the forced status, so a caller without them
// sees 401 even while a fault is switched on.
void BackendServer::HandlePost(const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader, const std::string& path, bool social,
                               const Handler& handler) {
  std::string body;
  bool tooLarge = false;
  const bool read = ReadBody(reader, body, tooLarge);
  // One snapshot serves the whole request, so a switch changed during the delay cannot affect half
  // of it.
  const FaultSwitches faults = Faults();
  if (faults.refuse) {
    // A kept-alive connection can outlive the listener by one request; end it here.
    res.set_header("Connection", "close");
    Send(res, ErrorReply(503, "refusing connections"), FaultSwitches{});
    return;
  }
  Delay(faults.delayMs);
  // ReadBody's flag covers chunked bodies, while the 413 status comes from the library for a
  // declared length over the limit.
  if (tooLarge || res.status == 413) {
    if (!read) res.set_header("Connection", "close");  // the rest of the body is still unread
    Send(res, ErrorReply(413, "request body too large"), faults);
    return;
  }
  if (!read) {
    res.set_header("Connection", "close");
    Send(res, ErrorReply(400, "unreadable request body"), faults);
    return;
  }
  if (!TokenMatches(req)) {
    Log(engine::LogLevel::Important, "rejected " + req.path + ": missing or wrong token");
    Send(res, ErrorReply(401, "missing or wrong Tarvock-Token"), faults);
    return;
  }
  std::string caller;
  if (social) {
    auto verified = VerifiedCaller(req);
    if (!verified) {
      Log(engine::LogLevel::Important, "rejected " + req.path + ": missing, forged or expired Social-Token");
      Send(res, ErrorReply(401, "missing, forged or expired Social-Token"), faults);
      return;
    }
    caller = std::move(*verified);
  }
  if (const int forced = ForcedStatusFor(faults, path); forced != 0) {
    Send(res, ErrorReply(forced, "status forced by a fault switch"), faults);
    return;
  }
  // Exceptions are turned off, so broken JSON yields a discarded value and a 400 instead of ending
  // in the exception handler as a 500.
  const json parsed = json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log(engine::LogLevel::Important, "rejected " + req.path + ": body is not a JSON object");
    Send(res, ErrorReply(400, "body must be a JSON object"), faults);
    return;
  }
  const Reply reply = handler(parsed, caller);
  if (reply.status == 403) Log(engine::LogLevel::Important, "refused " + req.path + ": " + reply.body);
  Send(res, reply, faults);
}

// Runs produce only when no fault takes over, so a forced status on a promo hit means PromoHit is
// not called.
void BackendServer::HandleGet(const httplib::Request&, httplib::Response& res, const std::string& path,
                              const std::function<Reply()>& produce) {
  const FaultSwitches faults = Faults();
  if (faults.refuse) {
    res.set_header("Connection", "close");
    Send(res, ErrorReply(503, "refusing connections"), FaultSwitches{});
    return;
  }
  Delay(faults.delayMs);
  if (const int forced = ForcedStatusFor(faults, path); forced != 0) {
    Send(res, ErrorReply(forced, "status forced by a fault switch"), faults);
    return;
  }
  Send(res, produce(), faults);
}

// Answers with default switches and skips the delay and forced statuses, so a fault that is
// switched on does not get in the way of switching it off.
void BackendServer::HandleAdmin(const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader* reader) {
  std::string body;
  bool tooLarge = false;
  if (reader) ReadBody(*reader, body, tooLarge);
  const FaultSwitches none;
  if (tooLarge || res.status == 413) {
    res.set_header("Connection", "close");
    Send(res, ErrorReply(413, "request body too large"), none);
    return;
  }
  if (!TokenMatches(req)) {
    Log(engine::LogLevel::Important, "rejected " + req.path + ": missing or wrong token");
    Send(res, ErrorReply(401, "missing or wrong Tarvock-Token"), none);
    return;
  }
  if (reader) {
    const json update = json::parse(body, nullptr, false);
    if (update.is_discarded() || !update.is_object()) {
      Send(res, ErrorReply(400, "body must be a JSON object"), none);
      return;
    }
    // Starts from the current switches, so {"delayMs": 500} changes the delay and keeps the rest.
    FaultSwitches next = Faults();
    std::string error;
    if (!ApplyFaultUpdate(update, next, error)) {
      Send(res, ErrorReply(400, error), none);
      return;
    }
    // Turning refuse on stops the listener this request came through; that works because
    // ApplyRefuse does not join its thread.
    if (!SetFaults(next)) {
      Send(res, ErrorReply(500, "cannot listen again"), none);
      return;
    }
    Log(engine::LogLevel::Important, "fault switches now " + FaultSwitchesToJson(next).dump());
  }
  // Reads the switches back, so the answer shows them as stored, after SetFaults has normalized
  // the paths.
  Send(res, Reply{200, FaultSwitchesToJson(Faults()).dump(), "application/json"}, none);
}

}  // namespace backend
