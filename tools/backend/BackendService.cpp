/*
 * Turns parsed request bodies into replies for sign-in, configuration, tracking, promotions,
 * player messages and cloud saves. The body handlers read their members through Fields, answer 400
 * with the first problem found, and only then go to the store or the document library. Handlers
 * given a caller also compare the player named in the body with it, and Track, FetchData and
 * SaveData pass through CheckDevice before they use a device's bundle. The store pointer has to be
 * set before a handler that needs it runs. The public base and the clock can change while requests
 * run, so both are kept under one mutex.
 */
#include "backend/BackendService.h"

#include <chrono>
#include <limits>
#include <optional>
#include <utility>

#include "backend/BackendLog.h"
#include "backend/UrlTools.h"

namespace backend {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The game never sends more than five events at once.
constexpr std::size_t kMaxEventsPerBatch = 5;
// Goes out with status 200 where an address would stand, so having no document for a bundle is a
// normal answer and not an error.
constexpr const char* kNoDocument = "none";

// Reads members of a request body, remembering the first problem. A null or missing member
// reads as the empty text, as the game's writer may leave unset texts null.
class Fields {
 public:
  // Keeps a reference, not a copy, so the body must outlive this reader.
  explicit Fields(const json& body) : body_(body) {}

  // A wrong type is recorded and reading goes on with an empty text, so a handler can read its
  // members in a row and test Ok() once at the end. It must do so before using the values, since
  // an empty text can also mean a failed read. Calls whose result is dropped serve only as type
  // checks.
  std::string Str(const char* key) {
    auto it = body_.find(key);
    if (it == body_.end() || it->is_null()) return {};
    if (!it->is_string()) {
      Fail(std::string("member \"") + key + "\" must be a string");
      return {};
    }
    return it->get<std::string>();
  }

  // Missing, null and "" all count as absent here. With a bundleId of 5, Str has already recorded
  // "must be a string", and the ok_ test keeps that more exact message.
  std::string Required(const char* key) {
    std::string value = Str(key);
    if (ok_ && value.empty()) Fail(std::string("member \"") + key + "\" is required");
    return value;
  }

  // The first error wins; later ones are dropped, so the client hears about the earliest member
  // read that was wrong.
  void Fail(std::string error) {
    if (ok_) error_ = std::move(error);
    ok_ = false;
  }
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  const json& body_;
  bool ok_ = true;
  std::string error_;
};

// Gives nullopt for anything that is not an integer fitting 64 signed bits. The unsigned test
// comes first because is_number_integer() is also true for unsigned values, and
// 9223372036854775808 would turn negative if read as signed. -5 takes the second branch; 1.5 and
// "7" are refused.
std::optional<std::int64_t> ReadInt64(const json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

Reply OkReply() { return JsonReply(200, ordered_json{{"status", "ok"}}); }

std::string ContentTypeFor(const std::string& name) {
  // The size test must come before the subtraction: for a name shorter than the suffix the
  // unsigned difference would wrap round and compare would throw. Matching is case-sensitive, so
  // "a.PNG" falls through to the general binary type.
  auto endsWith = [&](const char* suffix) {
    const std::string s(suffix);
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  if (endsWith(".png")) return "image/png";
  if (endsWith(".jpg") || endsWith(".jpeg")) return "image/jpeg";
  if (endsWith(".json") || endsWith(".txt")) return "application/json";
  return "application/octet-stream";
}

}  // namespace

Reply JsonReply(int status, const ordered_json& body) {
  return Reply{status, body.dump(), "application/json"};
}

Reply ErrorReply(int status, const std::string& message) {
  return JsonReply(status, ordered_json{{"error", message}});
}

// The document library is held by reference and must outlive this object; BackendServer ensures
// that by declaring its library before its service.
BackendService::BackendService(const DocumentLibrary& documents, std::int64_t messageLifetimeMs,
                               std::int64_t sendRepeatWindowMs)
    : documents_(documents), messageLifetimeMs_(messageLifetimeMs), sendRepeatWindowMs_(sendRepeatWindowMs) {}

// The pointer is not owned and is read without the mutex, so it must not change while a request is
// running.
void BackendService::SetStore(BackendStore* store) { store_ = store; }

// When this returns nullopt, device is filled and callers may dereference it. An empty bundleId
// skips the comparison, because on some endpoints the member is optional and the device's record
// settles the game anyway.
std::optional<Reply> BackendService::CheckDevice(const std::string& tkuid, const std::string& bundleId,
                                                 std::optional<DeviceRecord>& device) {
  if (!store_->FindDevice(tkuid, device)) return ErrorReply(500, "storage failure");
  if (!device) return ErrorReply(403, "unknown tkUid");
  if (!bundleId.empty() && bundleId != device->bundleId)
    return ErrorReply(403, "bundleId does not match the device");
  return std::nullopt;
}

// Adds the closing slash when it is missing, since links are made by plain joining: a base ending
// in "/game" becomes "/game/", and an empty one becomes "/".
void BackendService::SetPublicBase(std::string base) {
  if (base.empty() || base.back() != '/') base.push_back('/');
  std::lock_guard lock(mutex_);
  publicBase_ = std::move(base);
}

std::string BackendService::PublicBase() const {
  std::lock_guard lock(mutex_);
  return publicBase_;
}

void BackendService::SetClock(std::function<std::int64_t()> nowMs) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(nowMs);
}

std::int64_t BackendService::Now() const {
  {
    std::lock_guard lock(mutex_);
    // The clock runs while the mutex is held, so it must not call Now, PublicBase or either of
    // their setters on this object: the mutex is not recursive.
    if (clock_) return clock_();
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Reply BackendService::Authenticate(const json& body) {
  Fields f(body);
  DeviceRecord device;
  device.advertisingId = f.Str("advertisingId");
  device.developerDeviceId = f.Str("developerDeviceId");
  device.bundleId = f.Required("bundleId");
  device.platform = f.Str("platform");
  device.country = f.Str("country");
  device.device = f.Str("device");
  device.osVersion = f.Str("osVersion");
  const std::string claimed = f.Str("tkUid");
  f.Str("facebookId");
  if (!f.Ok()) return ErrorReply(400, f.Error());

  const std::int64_t now = Now();
  device.lastSeenAtMs = now;
  // A known identity of the same game is kept; anything else gets a fresh one. We never adopt
  // an identity the device made up, and never hand out one found by its device facts.
  if (!claimed.empty()) {
    std::optional<DeviceRecord> existing;
    if (!store_->FindDevice(claimed, existing)) return ErrorReply(500, "storage failure");
    // Both the lookup and the bundle have to match. A tkuid issued for one game and presented by
    // another falls through to the code below and gets a new identity, not an error.
    if (existing && existing->bundleId == device.bundleId) {
      device.tkuid = claimed;
      // createdAtMs is still 0 in this record, because it is set only on the path that inserts a
      // new device; lastSeenAtMs carries the current time.
      if (!store_->RefreshDevice(device)) return ErrorReply(500, "storage failure");
      return JsonReply(200, ordered_json{{"tkuid", device.tkuid}});
    }
  }
  device.tkuid = RandomHex(16);
  // An empty text means no random bytes were available. Going on would store a device under an
  // empty identity.
  if (device.tkuid.empty()) return ErrorReply(500, "no random source");
  device.createdAtMs = now;
  if (!store_->InsertDevice(device)) return ErrorReply(500, "storage failure");
  Log(engine::LogLevel::Info, "new device for " + device.bundleId);
  // The game splits this text at ':' after stripping braces and quotes, so the identity must be
  // the one and only member.
  return JsonReply(200, ordered_json{{"tkuid", device.tkuid}});
}

std::string BackendService::ConfigDocumentAddress(const ConfigDocument& document) const {
  // The stamp sits in the path, not in a query: the proxy form may carry this address unescaped,
  // and a second '?' would break that request.
  return PublicBase() + "config/" + ContentStamp(document.content) + "/" + document.name;
}

Reply BackendService::RemoteConfig(const json& body) {
  Fields f(body);
  const std::string bundleId = f.Str("bundleId");
  f.Str("tkUid");
  f.Str("platform");
  // The value is only checked, never used to choose the document; a missing or null buildNumber
  // passes.
  if (auto it = body.find("buildNumber"); it != body.end() && !it->is_null() && !ReadInt64(*it)) {
    f.Fail("member \"buildNumber\" must be an integer");
  }
  if (!f.Ok()) return ErrorReply(400, f.Error());

  const auto name = documents_.ConfigDocumentNameFor(bundleId);
  if (!name) return JsonReply(200, ordered_json{{"message", kNoDocument}});
  const auto document = documents_.ReadConfigDocument(*name);
  if (!document) {
    Log(engine::LogLevel::Error, "configuration document unreadable: " + *name);
    return ErrorReply(500, "configuration document unreadable");
  }
  // A broken document must not reach players: failing here keeps their last good copy.
  if (!json::parse(document->content, nullptr, false).is_object()) {
    Log(engine::LogLevel::Error, "configuration document is not a JSON object: " + *name);
    return ErrorReply(500, "configuration document is not a JSON object");
  }
  return JsonReply(200, ordered_json{{"message", ConfigDocumentAddress(*document)}});
}

Reply BackendService::Track(const json& body) {
  Fields f(body);
  const std::string bundleId = f.Str("bundleId");
  TrackingBatchInfo info;
  info.country = f.Str("country");
  info.device = f.Str("device");
  info.platform = f.Str("platform");
  const std::string tkuid = f.Required("tkUid");
  info.osVersion = f.Str("osVersion");
  info.sdkVersion = f.Str("tkSdkVersion");
  if (!f.Ok()) return ErrorReply(400, f.Error());

  auto list = body.find("subMessages");
  if (list == body.end() || !list->is_array())
    return ErrorReply(400, "member \"subMessages\" must be an array");
  // The 5 in this message is written out by hand and must change together with kMaxEventsPerBatch.
  if (list->size() > kMaxEventsPerBatch) return ErrorReply(400, "at most 5 events a batch");
  std::vector<TrackingEventRecord> events;
  // The whole batch is checked before the store is touched, so one bad event refuses all of them
  // with 400 and nothing is stored. An event without timeInMs keeps the default of 0.
  for (const json& entry : *list) {
    if (!entry.is_object()) return ErrorReply(400, "every event must be an object");
    Fields e(entry);
    TrackingEventRecord event;
    event.eventName = e.Required("eventName");
    event.value = e.Str("value");
    event.sessionId = e.Str("id");
    event.cfgId = e.Str("cfgId");
    event.appVersion = e.Str("appVersion");
    if (auto it = entry.find("timeInMs"); it != entry.end() && !it->is_null()) {
      if (auto time = ReadInt64(*it)) {
        event.timeInMs = *time;
      } else {
        e.Fail("member \"timeInMs\" must be an integer");
      }
    }
    if (!e.Ok()) return ErrorReply(400, e.Error());
    events.push_back(std::move(event));
  }

  std::optional<DeviceRecord> device;
  if (auto refused = CheckDevice(tkuid, bundleId, device)) return *refused;
  if (!store_->InsertEvents(*device, info, events, Now())) return ErrorReply(500, "storage failure");
  return JsonReply(200, ordered_json{{"status", "ok"}, {"stored", events.size()}});
}

Reply BackendService::PromoFetch(const json& body) {
  Fields f(body);
  const std::string tkuid = f.Str("tkUid");
  f.Str("platform");
  std::string bundleId = f.Str("bundleId");
  if (!f.Ok()) return ErrorReply(400, f.Error());
  // The device's own record says which game is asking, when we know the device.
  if (!tkuid.empty()) {
    std::optional<DeviceRecord> device;
    // A failed lookup or an unknown tkuid is not an error here: the bundleId from the body stays
    // in use, and the promotion is still answered.
    if (store_->FindDevice(tkuid, device) && device) bundleId = device->bundleId;
  }

  const auto campaigns = documents_.LoadCampaigns();
  if (!campaigns) return ErrorReply(500, "promotion list unreadable");
  // All members are present from the start, so when no campaign fits, the client gets the same
  // shape with empty texts.
  ordered_json out{{"imageLink", ""}, {"impressionLink", ""}, {"clickedLink", ""}, {"name", ""},
                   {"appId", ""},     {"bundleId", ""},       {"campaignId", ""}};
  // The first campaign in list order that belongs to another game wins; the break below makes the
  // order of the list the priority.
  for (const PromoCampaign& c : *campaigns) {
    if (c.bundleId == bundleId) continue;  // never advertise a game to itself
    const std::string base = PublicBase();
    std::string image = c.imageLink;
    // A full imageLink takes precedence over a picture file name. If the name is refused, the
    // campaign still goes out, with an empty imageLink.
    if (image.empty() && !c.image.empty()) {
      if (DocumentLibrary::IsSafeName(c.image)) {
        image = base + "promo/" + c.image;
      } else {
        Log(engine::LogLevel::Error, "promotion picture name refused: " + c.campaignId);
      }
    }
    // The id goes into a query string, where a raw '&' or '#' would cut it short.
    const std::string campaign = PercentEncode(c.campaignId);
    out["imageLink"] = image;
    out["impressionLink"] =
        c.impressionLink.empty() ? base + "promo/impression?campaign=" + campaign : c.impressionLink;
    out["clickedLink"] = c.clickedLink.empty() ? base + "promo/click?campaign=" + campaign : c.clickedLink;
    out["name"] = c.name;
    out["appId"] = c.appId;
    out["bundleId"] = c.bundleId;
    out["campaignId"] = c.campaignId;
    break;
  }
  return JsonReply(200, out);
}

Reply BackendService::FetchMessages(const json& body, const std::string& caller) {
  Fields f(body);
  const std::string bundleId = f.Required("bundleId");
  const std::string facebookId = f.Required("facebookId");
  const std::string messageType = f.Str("messageType");
  if (!f.Ok()) return ErrorReply(400, f.Error());
  // Fetching marks messages delivered, so someone else's fetch would also change their inbox.
  if (facebookId != caller) return ErrorReply(403, "facebookId is not the caller");

  const auto messages = store_->FetchMessages(bundleId, facebookId, messageType, Now());
  if (!messages) return ErrorReply(500, "storage failure");
  // Starting from an explicit array makes an empty inbox go out as [] and not as null.
  ordered_json out = ordered_json::array();
  for (const MessageRecord& m : *messages) {
    out.push_back(ordered_json{{"messageId", m.messageId},
                               {"fromFacebookId", m.fromFacebookId},
                               {"message", m.message},
                               {"messageType", m.messageType},
                               {"messageState", m.state},
                               {"expiredAt", m.expiresAtMs},
                               {"text", m.text}});
  }
  return JsonReply(200, out);
}

Reply BackendService::SendMessage(const json& body, const std::string& caller) {
  Fields f(body);
  MessageRecord m;
  m.bundleId = f.Required("bundleId");
  m.fromFacebookId = f.Required("fromFacebookId");
  m.toFacebookId = f.Required("toFacebookId");
  m.message = f.Str("message");
  m.messageType = f.Required("messageType");
  m.text = f.Str("text");
  if (!f.Ok()) return ErrorReply(400, f.Error());
  if (m.fromFacebookId != caller) return ErrorReply(403, "fromFacebookId is not the caller");
  // A gift to oneself would be free currency.
  if (m.fromFacebookId == m.toFacebookId)
    return ErrorReply(400, "a message cannot be addressed to its sender");

  m.messageId = RandomHex(16);
  if (m.messageId.empty()) return ErrorReply(500, "no random source");
  m.state = "unread";
  m.createdAtMs = Now();
  // Expiry and the repeat window both count from the single clock reading above. With a creation
  // time of 1000000, a lifetime of 60000 and a window of 10000, the message expires at 1060000 and
  // an equal unread one sent at 990000 or later counts as a repeat.
  m.expiresAtMs = m.createdAtMs + messageLifetimeMs_;
  // A client that missed the answer and sends again gets the same answer, and the gift is stored once.
  const SendOutcome outcome = store_->InsertMessage(m, m.createdAtMs - sendRepeatWindowMs_);
  // Stored and Repeated both fall through to the same ok reply, so the client cannot tell them
  // apart.
  if (outcome == SendOutcome::Failed) return ErrorReply(500, "storage failure");
  // The id is not given back: only the addressee learns it, by fetching.
  return OkReply();
}

Reply BackendService::MarkMessage(const json& body, const std::string& caller) {
  Fields f(body);
  const std::string bundleId = f.Required("bundleId");
  const std::string messageId = f.Required("messageId");
  // The game's request names no player; a client that does name one must name itself.
  const std::string named = f.Str("facebookId");
  if (!f.Ok()) return ErrorReply(400, f.Error());
  if (!named.empty() && named != caller) return ErrorReply(403, "facebookId is not the caller");

  // The store is given the verified caller, not the name from the body, and decides whether that
  // player is the addressee.
  switch (store_->MarkMessageRead(bundleId, messageId, caller, Now())) {
    case MarkOutcome::Marked:
      return OkReply();
    case MarkOutcome::NotFound:
      return ErrorReply(404, "no such message");
    case MarkOutcome::NotAddressee:
      return ErrorReply(403, "message is not addressed to the caller");
    case MarkOutcome::Failed:
      break;
  }
  return ErrorReply(500, "storage failure");
}

// Saves are keyed by the bundle from the device's record and the player's social id, so a player
// finds the same save from another device of the same game.
Reply BackendService::FetchData(const json& body, const std::string& caller) {
  Fields f(body);
  const std::string tkuid = f.Required("tkUid");
  const std::string facebookId = f.Required("facebookId");
  const std::string bundleId = f.Str("bundleId");
  if (!f.Ok()) return ErrorReply(400, f.Error());
  if (facebookId != caller) return ErrorReply(403, "facebookId is not the caller");

  std::optional<DeviceRecord> device;
  if (auto refused = CheckDevice(tkuid, bundleId, device)) return *refused;
  const auto data = store_->LoadSave(device->bundleId, facebookId);
  if (!data) return ErrorReply(500, "storage failure");
  // The save travels as JSON text inside a string member, not as a nested object; a player without
  // one gets the text "{}".
  return JsonReply(200, ordered_json{{"data", data->empty() ? std::string("{}") : *data}});
}

Reply BackendService::SaveData(const json& body, const std::string& caller) {
  Fields f(body);
  const std::string tkuid = f.Required("tkUid");
  const std::string facebookId = f.Required("facebookId");
  const std::string bundleId = f.Str("bundleId");
  const std::string data = f.Required("data");
  if (!f.Ok()) return ErrorReply(400, f.Error());
  // Only the shape is checked, and the text is then stored as it was received, not written out
  // anew. "{}" passes, while "[]" and broken JSON get 400.
  if (!json::parse(data, nullptr, false).is_object()) {
    return ErrorReply(400, "member \"data\" must be the JSON text of an object");
  }
  if (facebookId != caller) return ErrorReply(403, "facebookId is not the caller");

  std::optional<DeviceRecord> device;
  if (auto refused = CheckDevice(tkuid, bundleId, device)) return *refused;
  if (!store_->StoreSave(device->bundleId, facebookId, data, device->tkuid, Now())) {
    return ErrorReply(500, "storage failure");
  }
  return OkReply();
}

Reply BackendService::ConfigFile(std::string name) {
  // "<stamp>/<name>" names the same file; the stamp only makes the address change with it.
  if (const std::size_t slash = name.find('/'); slash != std::string::npos) name = name.substr(slash + 1);
  const auto document = documents_.ReadConfigDocument(name);
  if (!document) return ErrorReply(404, "no such document");
  return Reply{200, document->content, "application/json"};
}

Reply BackendService::PromoFile(const std::string& name) {
  const auto content = documents_.ReadPromoFile(name);
  if (!content) return ErrorReply(404, "no such file");
  return Reply{200, *content, ContentTypeFor(name)};
}

// The campaign list is searched before counting, so an id that is not in it gets 404 and leaves no
// record in the store.
Reply BackendService::PromoHit(const std::string& kind, const std::string& campaignId) {
  const auto campaigns = documents_.LoadCampaigns();
  if (!campaigns) return ErrorReply(500, "promotion list unreadable");
  for (const PromoCampaign& c : *campaigns) {
    if (c.campaignId != campaignId) continue;
    if (!store_->CountPromoHit(campaignId, kind, Now())) return ErrorReply(500, "storage failure");
    Log(engine::LogLevel::Important, "promotion " + kind + " of campaign " + campaignId);
    return OkReply();
  }
  return ErrorReply(404, "no such campaign");
}

}  // namespace backend
