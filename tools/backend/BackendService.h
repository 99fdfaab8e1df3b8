#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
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
// up and take the bundle from its record; a tkuid we never issued gets 403. Facebook ids cannot
// be checked, since the game sends no proof of them.
class BackendService {
 public:
  BackendService(BackendStore& store, const DocumentLibrary& documents, std::int64_t messageLifetimeMs);

  // Address the game reaches us by, with the base path, ending in "/": links are built on it.
  void SetPublicBase(std::string base);
  std::string PublicBase() const;
  void SetClock(std::function<std::int64_t()> nowMs);

  Reply Authenticate(const nlohmann::json& body);
  Reply RemoteConfig(const nlohmann::json& body);
  Reply Track(const nlohmann::json& body);
  Reply PromoFetch(const nlohmann::json& body);
  Reply FetchMessages(const nlohmann::json& body);
  Reply SendMessage(const nlohmann::json& body);
  Reply MarkMessage(const nlohmann::json& body);
  Reply FetchData(const nlohmann::json& body);
  Reply SaveData(const nlohmann::json& body);

  // Token-free GETs: documents, pictures and the promotion's tracking links.
  Reply ConfigFile(std::string name);  // "name" or "<stamp>/name"
  Reply PromoFile(const std::string& name);
  Reply PromoHit(const std::string& kind, const std::string& campaignId);

  // Address of a configuration document, stamped with its content so an edit changes it.
  std::string ConfigDocumentAddress(const ConfigDocument& document) const;

 private:
  std::int64_t Now() const;

  BackendStore& store_;
  const DocumentLibrary& documents_;
  std::int64_t messageLifetimeMs_;
  mutable std::mutex mutex_;
  std::string publicBase_;
  std::function<std::int64_t()> clock_;
};

}  // namespace backend
