#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/tasks/Task.h"
#include "game/services/GameInfo.h"

namespace capshot {

// What the device says about itself and the backend identity (TKUID) of this installation. The facts
// are gathered once per run, by Init or by the first property read, whichever comes first; the TKUID
// is asked of the backend once per installation and kept under the "TKUID" preference.
class DeviceInfo : public engine::Singleton<DeviceInfo> {
 public:
  static constexpr const char* kPlatform = "Android";
  static constexpr const char* kUnknownAdvertisingId = "UNKNOWN";
  // The authentication answer is one small object holding the identity.
  static constexpr std::size_t AUTH_ANSWER_MAX_BYTES = 256 * 1024;

  DeviceInfo();

  // Gathers the facts and calls back once the advertising identifier is known. Only the first call
  // does anything; later calls return at once and never call back.
  void Init(const std::function<void()>& callback);
  // One authentication request (frame task). Calls back with the resulting TKUID, possibly empty. While
  // one is in flight, another ends at once without calling back.
  engine::Task RequestingTKUID(GameInfo gameInfo, std::function<void(const std::string&)> callback = {});

  const std::string& Platform() const { return platform_; }
  std::string AdvertisingID();
  std::string DeveloperDeviceID();
  int LimitedAdTrackingInteger();
  // Asks the bridge again while the country is unknown.
  std::string Country();
  std::string DeviceModel();
  std::string OsVersion();
  std::string TKUID();
  bool IsInitialized() const { return isInitialized_; }
  bool IsRequestingTKUID() const { return isRequestingTKUID_; }

  // Reads the identity from a 200 answer: the first member of a JSON object, named "tkuid" in any letter
  // case, holding a text (or a number). Returns false (with `error`) when the body is not such an object;
  // `identity` is left empty when the first member has another name.
  static bool ParseIdentity(std::string_view body, std::string& identity, std::string& error);

 private:
  void EnsureFacts();
  // The identity as log tags show it; reads no facts, so logging never recurses into gathering.
  const std::string& IdentityForLog() const { return tkUID_; }
  friend struct DeviceInfoLogSource;

  std::string platform_ = kPlatform;
  std::string advertisingID_;
  std::string developerDeviceID_;
  int limitedAdTrackingInteger_ = 0;
  std::string country_;
  std::string deviceModel_;
  std::string osVersion_;
  std::string tkUID_;
  bool isInitialized_ = false;
  bool isRequestingTKUID_ = false;
  bool factsGathered_ = false;
};

}  // namespace capshot
