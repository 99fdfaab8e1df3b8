/*
 * Gathers the device facts once and uses them to ask the backend for this installation's identity.
 * Getters that depend on the facts go through EnsureFacts, so the first caller pays for the
 * gathering. The advertising identifier comes separately, through the request made in Init, and is
 * empty before that. RequestingTKUID sends the facts, reads the answer with ParseIdentity and
 * stores a non-empty identity, which EnsureFacts loads again on a later run.
 */
#include "game/services/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/net/HttpSystem.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/core/Utils.h"
#include "game/services/AuthenInfo.h"
#include "game/services/TarvockSDK.h"
#include "platform/device/DeviceFacts.h"

namespace capshot {

// Looks the device object up at each log call instead of keeping a pointer, so a line logged while
// there is no world or no DeviceInfo gets an empty identity.
struct DeviceInfoLogSource {
  static std::string Identity() {
    engine::World* world = engine::World::CurrentOrNull();
    DeviceInfo* device = world ? world->FindPlainSingleton<DeviceInfo>() : nullptr;
    return device ? device->IdentityForLog() : std::string();
  }
};

namespace {
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Clears an in-flight mark however the task ends, stopped tasks included.
struct InFlight {
  bool& flag;
  explicit InFlight(bool& f) : flag(f) { flag = true; }
  ~InFlight() { flag = false; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
};
}  // namespace

DeviceInfo::DeviceInfo() { Logger::SetIdentitySource(&DeviceInfoLogSource::Identity); }

void DeviceInfo::EnsureFacts() {
  if (factsGathered_) return;
  // Set before the gathering starts, so a call that comes back here from one of the steps below
  // returns at once instead of recursing.
  factsGathered_ = true;
  platform::IDeviceFacts& facts = platform::DeviceFacts::Get();
  deviceModel_ = facts.DeviceModel();
  developerDeviceID_ = facts.DeviceUniqueIdentifier();
  Logger::Important("Start Getting Country", "[DeviceInfo]");
  // A failure here is not final: the country stays empty, and Country() asks again on its next
  // call.
  try {
    country_ = Upper(TarvockSDK::GetCountryCode());
  } catch (const std::exception& e) {
    Logger::Error(e.what(), "[DeviceInfo]");
    country_.clear();
  }
  Logger::Important("Getting Country: " + country_, "[DeviceInfo]");
  tkUID_ = OfflineData::GetString(SaveString::TKUID, "");
  osVersion_ = facts.OperatingSystem();
  platform_ = kPlatform;
}

void DeviceInfo::Init(const std::function<void()>& callback) {
  if (isInitialized_) return;
  isInitialized_ = true;
  EnsureFacts();
  // The lambda holds a plain `this`, so the object has to live until the answer arrives.
  bool asked = platform::DeviceFacts::Get().RequestAdvertisingIdentifier(
      [this, callback](const platform::AdvertisingIdResult& answer) {
        advertisingID_ = answer.id;
        // The meaning is inverted: tracking allowed gives 0, tracking refused gives 1.
        limitedAdTrackingInteger_ = answer.trackingEnabled ? 0 : 1;
        if (!answer.error.empty()) Logger::Error("[DeviceInfo]advertisingID error: " + answer.error);
        if (callback) callback();
      });
  // When the request is not taken up, the outcome is settled here: tracking counts as limited, the
  // identifier becomes "UNKNOWN", and the callback runs before Init returns.
  if (!asked) {
    limitedAdTrackingInteger_ = 1;
    advertisingID_ = kUnknownAdvertisingId;
    if (callback) callback();
  }
}

std::string DeviceInfo::AdvertisingID() {
  EnsureFacts();
  return advertisingID_;
}

std::string DeviceInfo::DeveloperDeviceID() {
  EnsureFacts();
  return developerDeviceID_;
}

int DeviceInfo::LimitedAdTrackingInteger() {
  EnsureFacts();
  return limitedAdTrackingInteger_;
}

std::string DeviceInfo::Country() {
  EnsureFacts();
  if (!country_.empty()) return country_;
  try {
    country_ = Upper(TarvockSDK::GetCountryCode());
  } catch (const std::exception& e) {
    Logger::Error(e.what(), "[DeviceInfo-country]");
    country_.clear();
  }
  return country_;
}

std::string DeviceInfo::DeviceModel() {
  EnsureFacts();
  return deviceModel_;
}

std::string DeviceInfo::OsVersion() {
  EnsureFacts();
  return osVersion_;
}

std::string DeviceInfo::TKUID() {
  EnsureFacts();
  return tkUID_;
}

bool DeviceInfo::ParseIdentity(std::string_view body, std::string& identity, std::string& error) {
  identity.clear();
  // The ordered type keeps members in document order, which the first-member rule needs; the plain
  // JSON type would sort them by key. The last argument turns exceptions off, so bad input comes
  // back as a discarded value.
  nlohmann::ordered_json tree = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
  if (tree.is_discarded()) {
    error = "the answer is not JSON";
    return false;
  }
  if (!tree.is_object() || tree.empty()) {
    error = "the answer is not an object with members";
    return false;
  }
  auto first = tree.begin();
  if (Lower(first.key()) != "tkuid") return true;  // another first member: no identity
  if (first->is_string()) {
    identity = first->get<std::string>();
  } else if (first->is_number_integer() || first->is_number_unsigned()) {
    // A whole number becomes its decimal text: 12345 gives "12345".
    identity = first->dump();
  } else {
    error = "the identity is not a text";
    return false;
  }
  return true;
}

// The parameters are taken by value because the coroutine goes on after the caller's own arguments
// may be gone.
engine::Task DeviceInfo::RequestingTKUID(GameInfo gameInfo,
                                         std::function<void(const std::string&)> callback) {
  if (isRequestingTKUID_) co_return;
  InFlight inFlight(isRequestingTKUID_);
  EnsureFacts();
  // Clears the member itself, not just the copy in the request, so AdvertisingID() returns an
  // empty text afterwards too.
  if (limitedAdTrackingInteger_ != 0) advertisingID_.clear();

  AuthenInfo info;
  info.advertisingId = advertisingID_;
  info.developerDeviceId = developerDeviceID_;
  info.bundleId = gameInfo.bundleId;
  info.platform = kPlatform;
  info.country = Country();
  info.device = deviceModel_;
  info.osVersion = osVersion_;
  info.tkUid = tkUID_;
  info.facebookId = "";

  engine::HttpResponse response = co_await engine::Http::Send(
      Utils::GetRequest(gameInfo.EndpointUrl(gameInfo.playerAuthAPI), "POST", gameInfo.tarvockToken,
                        Utils::GetBodyRawFromSerializeClass(info), 2, AUTH_ANSWER_MAX_BYTES));

  // Only a 200 answer can change `tkUID_`; a failed request or another status leaves the known
  // identity in place.
  if (!response.Succeeded()) {
    Logger::Error(std::to_string(response.statusCode) + " - Authen Error with message: " + response.error);
  } else if (response.statusCode == 200) {
    std::string body(response.Text());
    std::string identity;
    std::string error;
    const bool parsed = ParseIdentity(body, identity, error);
    // The answer is the player's identity: the log carries only enough of it to tell players apart.
    Logger::Info(
        std::to_string(response.statusCode) + "Authen response - identity " +
        (identity.size() > 4 ? identity.substr(0, 4) + "…" : std::string(identity.empty() ? "none" : "…")));
    // An unreadable answer clears the identity in memory but does not touch the stored one.
    if (!parsed) {
      tkUID_.clear();
      Logger::Error(error, "[Tarvock][RequestingTKUID]");
    } else {
      tkUID_ = identity;
      // An answer without an identity clears it for this run only; the stored one stays.
      if (!identity.empty()) OfflineData::SetString(SaveString::TKUID, identity);
    }
  }
  // The in-flight mark is still set while this runs, so a new request started from inside the
  // callback ends at once.
  if (callback) callback(tkUID_);
}

}  // namespace capshot
