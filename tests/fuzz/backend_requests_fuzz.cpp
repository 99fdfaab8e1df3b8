// The development backend's request bodies, handled as the server does once the token and size are
// checked. Input: the endpoint ("auth", "config", "track", "promo", "messages", "send", "mark",
// "fetch", "save") on the first line, then the body; any other first line sends the body to every
// endpoint. "$TKUID" in the body stands for an identity the backend issued, so the fuzzer reaches
// past the identity check. The social endpoints act for the player the body names, as the server
// does once the access token matched.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "backend/BackendService.h"
#include "backend/DocumentLibrary.h"
#include "backend/SqliteStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Plain = backend::Reply (backend::BackendService::*)(const nlohmann::json&);
using Social = backend::Reply (backend::BackendService::*)(const nlohmann::json&, const std::string&);
struct Handler {
  Plain plain = nullptr;
  Social social = nullptr;
};

const std::pair<const char*, Handler> kEndpoints[] = {
    {"auth", {&backend::BackendService::Authenticate}},
    {"config", {&backend::BackendService::RemoteConfig}},
    {"track", {&backend::BackendService::Track}},
    {"promo", {&backend::BackendService::PromoFetch}},
    {"messages", {nullptr, &backend::BackendService::FetchMessages}},
    {"send", {nullptr, &backend::BackendService::SendMessage}},
    {"mark", {nullptr, &backend::BackendService::MarkMessage}},
    {"fetch", {nullptr, &backend::BackendService::FetchData}},
    {"save", {nullptr, &backend::BackendService::SaveData}},
};

// The player the body names, else a fixed one.
std::string Caller(const nlohmann::json& body) {
  for (const char* member : {"facebookId", "fromFacebookId"}) {
    if (auto it = body.find(member); it != body.end() && it->is_string()) return it->get<std::string>();
  }
  return "1001";
}

struct Backend {
  backend::SqliteStore store;
  backend::DocumentLibrary documents{std::string(CAPSHOT_FIXTURES_DIR) + "/backend/config", "",
                                     std::string(CAPSHOT_FIXTURES_DIR) + "/backend/config/promo", 256 * 1024};
  backend::BackendService service{documents, 7LL * 24 * 3600 * 1000, 30LL * 1000};
  std::string tkuid;

  Backend() {
    std::string error;
    if (!store.Open((capshot::fuzz::ScratchFolder() / "backend.db").string(), error))
      capshot::fuzz::Fail("the backend database does not open");
    service.SetStore(&store);
    service.SetPublicBase("http://127.0.0.1:9/");
    std::int64_t now = 1'700'000'000'000;
    service.SetClock([now]() mutable { return now += 1000; });
    const backend::Reply login =
        service.Authenticate({{"bundleId", "com.capshot.game"}, {"platform", "Android"}});
    tkuid = nlohmann::json::parse(login.body, nullptr, false).value("tkuid", "");
    if (tkuid.empty()) capshot::fuzz::Fail("the backend issued no identity");
  }
};

void Replace(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void Answer(Backend& b, Handler handler, const nlohmann::json& body) {
  const backend::Reply reply =
      handler.plain ? (b.service.*handler.plain)(body) : (b.service.*handler.social)(body, Caller(body));
  if (reply.status < 200 || reply.status > 599) capshot::fuzz::Fail("an answer with no HTTP status");
  if (reply.contentType == "application/json" &&
      nlohmann::json::parse(reply.body, nullptr, false).is_discarded())
    capshot::fuzz::Fail("a JSON answer that is not JSON");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  static Backend b;
  const std::string_view text = capshot::fuzz::AsText(data, size);
  const std::size_t newline = text.find('\n');
  const std::string_view endpoint = newline == std::string_view::npos ? text : text.substr(0, newline);
  std::string body(newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1));
  Replace(body, "$TKUID", b.tkuid);

  // The server answers 400 itself to anything but a JSON object.
  const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return 0;

  bool named = false;
  for (const auto& [name, handler] : kEndpoints)
    if (endpoint == name) {
      Answer(b, handler, parsed);
      named = true;
    }
  if (!named)
    for (const auto& [name, handler] : kEndpoints) Answer(b, handler, parsed);
  return 0;
}
