#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/IDeviceFacts.h"

namespace platform {

// Device facts a test sets member by member. The advertising identifier comes in one of three ways:
// not at all (the platform has none), at once inside the request, or when the test calls
// DeliverAdvertisingId().
class ScriptedDeviceFacts : public IDeviceFacts {
 public:
  enum class Advertising { None, Immediate, Manual };

  std::string model = "Scripted Phone";
  std::string operatingSystem = "Android OS 13 / API-33";
  std::string deviceId = "scripted-device-id";
  std::string country = "us";
  std::string countryFailure;  // when not empty, GetCountryCode throws BridgeError with this text
  Advertising advertising = Advertising::None;
  AdvertisingIdResult advertisingAnswer{};
  bool networkReachable = true;

  int countryCalls = 0;
  int advertisingRequests = 0;

  std::string DeviceModel() override { return model; }
  std::string OperatingSystem() override { return operatingSystem; }
  std::string DeviceUniqueIdentifier() override { return deviceId; }
  std::string GetCountryCode() override;
  bool RequestAdvertisingIdentifier(std::function<void(const AdvertisingIdResult&)> callback) override;
  bool IsNetworkReachable() override { return networkReachable; }

  // Answers every waiting advertising request with advertisingAnswer; returns how many were answered.
  int DeliverAdvertisingId();
  size_t PendingAdvertisingRequests() const { return pending_.size(); }

 private:
  std::vector<std::function<void(const AdvertisingIdResult&)>> pending_;
};

}  // namespace platform
