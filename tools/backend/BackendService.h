#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backend/BackendStore.h"
#include "backend/DocumentLibrary.h"

namespace backend {

// One answer: status, body and its content type.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

Reply JsonReply(int status, const nlohmann::ordered_json& body);
Reply ErrorReply(int status, const std::string& message);

// What each endpoint does with a parsed request body, apart from HTTP: the server checks the
// token, the size and the JSON before any of these run.
//
// Identity: the backend issues every tkuid. Endpoints whose request carries one look the device
// up and take the bundle from its record; a tkuid we never issued gets 403. The social endpoints
// (messages, cloud save) are handed the caller's social id, which the server verified from the
// request's access token; a body naming another player gets 403 and stores nothing.
class BackendService {
 public:
  BackendService(const DocumentLibrary& documents, std::int64_t messageLifetimeMs,
                 std::int64_t sendRepeatWindowMs);

  // The store every request uses; set before the server answers and cleared after it stopped.
  void SetStore(BackendStore* store);

  // Address the game reaches us by, with the base path, ending in "/": links are built on it.
  void SetPublicBase(std::string base);
  std::string PublicBase() const;
  void SetClock(std::function<std::int64_t()> nowMs);

  Reply Authenticate(const nlohmann::json& body);
  Reply RemoteConfig(const nlohmann::json& body);
  Reply Track(const nlohmann::json& body);
  Reply PromoFetch(const nlohmann::json& body);
  // `caller` is the verified social id of the player making the request.
  Reply FetchMessages(const nlohmann::json& body, const std::string& caller);
  Reply SendMessage(const nlohmann::json& body, const std::string& caller);
  Reply MarkMessage(const nlohmann::json& body, const std::string& caller);
  Reply FetchData(const nlohmann::json& body, const std::string& caller);
  Reply SaveData(const nlohmann::json& body, const std::string& caller);

  // Token-free GETs: documents, pictures and the promotion's tracking links.
  Reply ConfigFile(std::string name);  // "name" or "<stamp>/name"
  Reply PromoFile(const std::string& name);
  Reply PromoHit(const std::string& kind, const std::string& campaignId);

  // Address of a configuration document, stamped with its content so an edit changes it.
  std::string ConfigDocumentAddress(const ConfigDocument& document) const;

  // Unix milliseconds, from the clock tests may set.
  std::int64_t Now() const;

 private:
  // The device a tkuid names: 403 when we never issued it or another bundle is named, 500 when
  // the store fails; nullopt when it may go on.
  std::optional<Reply> CheckDevice(const std::string& tkuid, const std::string& bundleId,
                                   std::optional<DeviceRecord>& device);

  BackendStore* store_ = nullptr;
  const DocumentLibrary& documents_;
  std::int64_t messageLifetimeMs_;
  std::int64_t sendRepeatWindowMs_;
  mutable std::mutex mutex_;
  std::string publicBase_;
  std::function<std::int64_t()> clock_;
};

}  // namespace backend
