#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// A call into the maker's Android library failed (no library, no context, a Java exception).
struct BridgeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct AdvertisingIdResult {
  std::string id;
  bool trackingEnabled = false;
  std::string error;  // text the platform gave with the answer, empty when none
};

// What the device tells about itself, and the maker's Android library call the services need.
// Main thread only; callbacks arrive on the main thread, at most once.
class IDeviceFacts {
 public:
  virtual ~IDeviceFacts() = default;

  virtual std::string DeviceModel() = 0;
  virtual std::string OperatingSystem() = 0;
  // Stable for the installation; never a raw hardware or machine identifier.
  virtual std::string DeviceUniqueIdentifier() = 0;
  // The maker's library: the country code of the application context, as the library gives it (not
  // necessarily upper case; empty when unknown). Throws BridgeError when the call fails.
  virtual std::string GetCountryCode() = 0;
  // Asks for the advertising identifier. False when this platform cannot give one at all; the callback
  // is then never called. Otherwise the callback comes later with the answer.
  virtual bool RequestAdvertisingIdentifier(std::function<void(const AdvertisingIdResult&)> callback) = 0;
  // Whether the network is reachable, as the platform last reported; no request is made.
  virtual bool IsNetworkReachable() = 0;
};

}  // namespace platform
