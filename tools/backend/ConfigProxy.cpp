/*
 * Answers a request that carries another address in its link parameter. Handle extracts and parses
 * the link, then tries two routes in order: an address of this server is served from local
 * documents with no network call, and a host on the allow list is fetched over HTTP. Refusals and
 * failures come back as error replies. SetSelf may replace the origins and prefix while requests
 * run, so those two are guarded by the mutex; the host list and size limit are fixed at
 * construction and read without it.
 */
#include "backend/ConfigProxy.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

#include "backend/BackendLog.h"

namespace backend {
namespace {

constexpr int kUpstreamTimeoutSeconds = 5;

std::string LowerHost(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

ConfigProxy::ConfigProxy(BackendService& service, std::vector<std::string> allowedHosts, std::size_t maxBytes)
    : service_(service), maxBytes_(maxBytes) {
  for (std::string& host : allowedHosts) {
    // Entries are stored in lower case and IsAllowed compares exactly, so a match needs the parsed
    // host in lower case too.
    if (!host.empty()) allowedHosts_.push_back(LowerHost(std::move(host)));
  }
}

void ConfigProxy::SetSelf(std::vector<Url> origins, std::string prefix) {
  // ServeLocal appends "config/" and "promo/" straight to the prefix, so it must end in a slash:
  // "/game" becomes "/game/" and an empty prefix becomes "/".
  if (prefix.empty() || prefix.back() != '/') prefix.push_back('/');
  std::lock_guard lock(mutex_);
  self_ = std::move(origins);
  prefix_ = std::move(prefix);
}

std::optional<std::string> ConfigProxy::ExtractLink(const std::string& rawTarget) {
  const std::size_t question = rawTarget.find('?');
  if (question == std::string::npos) return std::nullopt;
  const std::string query = rawTarget.substr(question + 1);
  std::size_t at = std::string::npos;
  if (StartsWith(query, "link=")) {
    at = 0;
  } else if (std::size_t found = query.find("&link="); found != std::string::npos) {
    // Searching with the ampersand keeps a key such as "mylink=" from matching; the extra 1 steps
    // over it.
    at = found + 1;
  }
  if (at == std::string::npos) return std::nullopt;
  std::string link = PercentDecode(query.substr(at + 5));
  if (link.empty()) return std::nullopt;
  return link;
}

bool ConfigProxy::IsSelf(const Url& url) const {
  std::lock_guard lock(mutex_);
  return std::any_of(self_.begin(), self_.end(), [&](const Url& self) {
    return self.scheme == url.scheme && self.host == url.host && self.port == url.port;
  });
}

bool ConfigProxy::IsAllowed(const Url& url) const {
  // An entry without a port admits the host on any port, while "example.com:8443" admits that port
  // alone.
  const std::string withPort = url.host + ":" + std::to_string(url.port);
  return std::any_of(allowedHosts_.begin(), allowedHosts_.end(),
                     [&](const std::string& allowed) { return allowed == url.host || allowed == withPort; });
}

Reply ConfigProxy::Handle(const std::string& rawTarget) const {
  const auto link = ExtractLink(rawTarget);
  if (!link) return ErrorReply(400, "missing link");
  const auto url = ParseUrl(*link);
  if (!url) return ErrorReply(400, "link is not an http or https address");
  // Own addresses are tested first, so the server does not send itself an HTTP request even when
  // its host is also on the allow list.
  if (IsSelf(*url)) return ServeLocal(*url);
  if (IsAllowed(*url)) return Fetch(*url);
  Log(engine::LogLevel::Important, "proxy refused a link to " + url->host);
  return ErrorReply(403, "link host is not allowed");
}

Reply ConfigProxy::ServeLocal(const Url& url) const {
  std::string prefix;
  {
    std::lock_guard lock(mutex_);
    // Copied so that the lock is not held while the service reads a file.
    prefix = prefix_;
  }
  const std::string path = PercentDecode(url.path);
  // 7 and 6 are the lengths of "config/" and "promo/": with prefix "/game/", the path
  // "/game/config/a.json" leaves "a.json".
  if (StartsWith(path, prefix + "config/")) return service_.ConfigFile(path.substr(prefix.size() + 7));
  if (StartsWith(path, prefix + "promo/")) return service_.PromoFile(path.substr(prefix.size() + 6));
  return ErrorReply(403, "not a document this server serves");
}

Reply ConfigProxy::Fetch(const Url& url) const {
  httplib::Client client(url.Origin());
  client.set_connection_timeout(kUpstreamTimeoutSeconds, 0);
  client.set_read_timeout(kUpstreamTimeoutSeconds, 0);
  client.set_write_timeout(kUpstreamTimeoutSeconds, 0);
  client.set_follow_location(false);  // a redirect could lead anywhere
  client.enable_server_certificate_verification(true);

  std::string body;
  bool tooLarge = false;
  const std::string target = url.path + (url.query.empty() ? "" : "?" + url.query);
  auto result = client.Get(target, [&](const char* data, size_t length) {
    // Checked before appending, so the body stays within maxBytes_; returning false stops the
    // download.
    if (body.size() + length > maxBytes_) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  // Must come before the test of `result`, because a download stopped by the callback also counts
  // as failed and would be reported as unreachable.
  if (tooLarge) return ErrorReply(502, "upstream document too large");
  if (!result) {
    Log(engine::LogLevel::Error, "proxy fetch failed: " + httplib::to_string(result.error()));
    return ErrorReply(502, "upstream unreachable");
  }
  // Redirects are not followed, so a 301 or 302 ends here as a 502.
  if (result->status != 200) return ErrorReply(502, "upstream answered " + std::to_string(result->status));
  std::string contentType = result->get_header_value("Content-Type");
  if (contentType.empty()) contentType = "application/json";
  return Reply{200, std::move(body), std::move(contentType)};
}

}  // namespace backend
