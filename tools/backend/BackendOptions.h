#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace backend {

class IdentityVerifier;

// Switches that make the server misbehave on purpose, so the game's failure paths can be tested.
struct FaultSwitches {
  int delayMs = 0;                                // wait this long before every answer
  int forcedStatus = 0;                           // 0 = off; else every request gets this status
  std::map<std::string, int> forcedStatusByPath;  // endpoint path (no leading "/") -> status
  bool malformedBodies = false;                   // answers carry broken JSON
  bool refuse = false;                            // stop listening: connections are refused

  bool operator==(const FaultSwitches&) const = default;
};

nlohmann::json FaultSwitchesToJson(const FaultSwitches& faults);
// Applies the members present in `update` ("delayMs", "status", "statusByPath", "malformed",
// "refuse", "reset"); false and an error text when a member has the wrong type or range.
bool ApplyFaultUpdate(const nlohmann::json& update, FaultSwitches& faults, std::string& error);
bool IsValidForcedStatus(int status);
// "/player/auth" and "player/auth" name the same endpoint.
std::string NormalizeEndpointPath(std::string path);

// The three endpoint paths the build's settings choose; the rest are fixed by the game.
struct EndpointPaths {
  std::string auth = "player/auth";
  std::string remoteConfig = "game/config";
  std::string tracking = "player/tracking";
};

struct BackendOptions {
  std::string host = "127.0.0.1";
  int port = 0;           // 0 = any free port
  std::string dbPath;     // SQLite file (created when missing), or a postgresql:// URL
  int dbConnections = 8;  // connections a PostgreSQL store keeps at most
  int threads = 64;       // requests answered at once (each kept-alive connection holds one)
  std::string token;      // value of the "Tarvock-Token" header; required
  // Key of the social access tokens ("Social-Token" header); without it (and without a verifier)
  // the messages and cloud save endpoints answer 401 to everyone. A secret: never logged.
  std::string socialSigningKey;
  // Checks the access tokens instead of the key above, e.g. a real provider check.
  std::shared_ptr<const IdentityVerifier> identityVerifier;
  std::string configDir;        // configuration documents (top-level files)
  std::string configDocument;   // document to name; empty = "<bundleId>.json", then "config.json"
  std::string promoDir;         // promo.json and its pictures; empty = <configDir>/promo
  std::string publicUrl;        // origin the game reaches us by; empty = the bound address
  std::string apiPrefix = "/";  // path of the base URL; endpoint paths follow it directly
  EndpointPaths paths;
  std::vector<std::string> proxyAllowedHosts;  // "host" or "host:port" the proxy may fetch from
  std::size_t maxBodyBytes = 64 * 1024;
  std::size_t maxDocumentBytes = 1024 * 1024;
  std::int64_t messageLifetimeMs = 7LL * 24 * 3600 * 1000;
  // The same gift sent again within this time while the first is unread is a repeated send.
  std::int64_t sendRepeatWindowMs = 30LL * 1000;
  bool enableAdmin = false;  // "admin/faults" endpoint, guarded by the token
  // Without a promo.json, promote HousePromo (a made-up game with a picture drawn by the server).
  // The command line turns it on unless --no-house-promo.
  bool housePromotion = false;
  FaultSwitches faults;
};

}  // namespace backend
