#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendService.h"
#include "backend/UrlTools.h"

namespace backend {

// The configuration download's second chance: "game/proxy?link=<address>". It is no open proxy:
// an address of this server is answered from our own documents, an address on an allowed host
// is fetched, anything else is refused.
class ConfigProxy {
 public:
  ConfigProxy(BackendService& service, std::vector<std::string> allowedHosts, std::size_t maxBytes);

  // Origins that reach this server itself, and the base path its documents live under.
  void SetSelf(std::vector<Url> origins, std::string prefix);

  // `rawTarget` is the request target as received (path and query, still encoded).
  Reply Handle(const std::string& rawTarget) const;

  // Everything after the "link=" key, percent-decoded once: the game may send the address
  // encoded or as it stands.
  static std::optional<std::string> ExtractLink(const std::string& rawTarget);

 private:
  bool IsSelf(const Url& url) const;
  bool IsAllowed(const Url& url) const;
  Reply ServeLocal(const Url& url) const;
  Reply Fetch(const Url& url) const;

  BackendService& service_;
  std::vector<std::string> allowedHosts_;
  std::size_t maxBytes_;
  mutable std::mutex mutex_;
  std::vector<Url> self_;
  std::string prefix_ = "/";
};

}  // namespace backend
