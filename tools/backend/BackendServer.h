#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend/BackendOptions.h"
#include "backend/BackendService.h"
#include "backend/BackendStore.h"
#include "backend/ConfigProxy.h"
#include "backend/DocumentLibrary.h"
#include "backend/IdentityVerifier.h"

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace backend {

// The development backend: every endpoint the game calls, over HTTP on its own thread.
//
//   BackendOptions options;
//   options.dbPath = dir / "backend.db";
//   options.token = "test-token";
//   BackendServer server(options);
//   int port = server.Start();        // port 0 in the options = any free port
//   ...
//   server.SetForcedStatus(500);      // fault switches act on the next request
//   server.Stop();
class BackendServer {
 public:
  // Endpoint paths the game fixes (its settings choose only auth, config and tracking).
  static constexpr const char* kPromoFetchPath = "player/promo/fetch";
  static constexpr const char* kMessagesPath = "player/messages";
  static constexpr const char* kSendMessagePath = "player/messages/send";
  static constexpr const char* kMarkMessagePath = "player/messages/mark";
  static constexpr const char* kDataFetchPath = "player/data/fetch";
  static constexpr const char* kDataSavePath = "player/data/save";
  static constexpr const char* kProxyPath = "game/proxy";
  static constexpr const char* kAdminFaultsPath = "admin/faults";
  // The header the game carries the player's social access token in, on the social endpoints.
  static constexpr const char* kSocialTokenHeader = "Social-Token";

  explicit BackendServer(BackendOptions options);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Opens the database and starts answering on a thread of its own. Returns the bound port, or
  // -1 with LastError() telling why. Must not be called from inside a request.
  int Start();
  // Stops listening, waits for requests in flight and closes the database. Start may follow.
  void Stop();

  bool IsRunning() const { return running_; }
  int Port() const { return port_; }
  // The base URL the game should use (its decoded apiURL), ending in "/".
  std::string BaseUrl() const;
  std::string LastError() const;
  const BackendOptions& Options() const { return options_; }

  // Fault switches; each takes effect on the next request. SetRefuse and SetFaults return false
  // when listening again failed (the port was taken meanwhile).
  FaultSwitches Faults() const;
  bool SetFaults(const FaultSwitches& faults);
  void SetDelayMs(int delayMs);
  void SetForcedStatus(int status);                                  // 0 = off
  void SetForcedStatusForPath(const std::string& path, int status);  // 0 = off for that path
  void SetMalformedBodies(bool on);
  bool SetRefuse(bool on);
  bool ClearFaults();

  // The clock records are stamped with (Unix milliseconds); tests move it to reach expiry.
  void SetClock(std::function<std::int64_t()> nowMs);

 private:
  using JsonHandler = Reply (BackendService::*)(const nlohmann::json&);
  using SocialHandler = Reply (BackendService::*)(const nlohmann::json&, const std::string&);
  // Runs one request on a parsed body; `caller` is the verified social id on the social endpoints.
  using Handler = std::function<Reply(const nlohmann::json& body, const std::string& caller)>;
  struct Listener {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
  };

  std::unique_ptr<httplib::Server> MakeServer();
  void InstallRoutes(httplib::Server& server);
  // Binds `port` (0 = any); the bound port or -1.
  int Bind(httplib::Server& server, int port);
  bool Spawn(std::unique_ptr<httplib::Server> server);
  bool ApplyRefuse(bool on);
  void ConfigureAddresses();
  void CloseStore();

  void HandlePost(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                  const std::string& path, bool social, const Handler& handler);
  void HandleGet(const httplib::Request& req, httplib::Response& res, const std::string& path,
                 const std::function<Reply()>& produce);
  void HandleAdmin(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader);

  // False when the body could not be read to its end.
  bool ReadBody(const httplib::ContentReader& reader, std::string& body, bool& tooLarge) const;
  bool TokenMatches(const httplib::Request& req) const;
  // The social id the request's access token speaks for, or nullopt.
  std::optional<std::string> VerifiedCaller(const httplib::Request& req) const;
  int ForcedStatusFor(const FaultSwitches& faults, const std::string& path) const;
  void Delay(int delayMs);
  void Send(httplib::Response& res, const Reply& reply, const FaultSwitches& faults) const;
  std::string RoutePath(const std::string& path) const;

  BackendOptions options_;
  std::shared_ptr<const IdentityVerifier> verifier_;
  std::unique_ptr<BackendStore> store_;
  DocumentLibrary documents_;
  BackendService service_;
  ConfigProxy proxy_;

  mutable std::mutex faultsMutex_;
  FaultSwitches faults_;

  // The listening socket of the server MakeServer made last, once it is bound.
  std::shared_ptr<std::atomic<int>> listenSocket_;

  mutable std::mutex lifecycleMutex_;
  Listener listener_;
  std::vector<Listener> retired_;
  std::atomic<bool> running_{false};
  std::atomic<int> port_{-1};
  std::string lastError_;

  std::mutex delayMutex_;
  std::condition_variable delayWake_;
  bool stopping_ = false;
};

}  // namespace backend
