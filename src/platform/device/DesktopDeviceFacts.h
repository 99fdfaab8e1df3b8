#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/device/IDeviceFacts.h"

namespace platform {

// Device facts of a desktop machine:
// - model and operating system from uname ("Desktop x86_64", "Linux 6.1.0-18-amd64");
// - country from the locale (LC_ALL, else LANG: "de_AT.UTF-8" gives "AT"; "C" or none gives "");
// - no advertising identifier (the caller counts tracking as limited);
// - a random UUID made on first use and kept in a file of the persistent data folder, so it is stable
//   for the installation and says nothing about the machine;
// - the network is taken as reachable unless the settings say otherwise; SetNetworkReachable switches it.
class DesktopDeviceFacts : public IDeviceFacts {
 public:
  static constexpr const char* kIdFileName = "device_id";

  struct Options {
    // Where the installation's identifier lives; empty for kIdFileName in the persistent data folder.
    std::string idFile;
    // Environment look-up (getenv when empty).
    std::function<const char*(const char*)> env;
    bool networkReachable = true;
  };

  DesktopDeviceFacts();
  explicit DesktopDeviceFacts(Options options);

  std::string DeviceModel() override;
  std::string OperatingSystem() override;
  std::string DeviceUniqueIdentifier() override;
  std::string GetCountryCode() override;
  bool RequestAdvertisingIdentifier(std::function<void(const AdvertisingIdResult&)> callback) override;
  bool IsNetworkReachable() override { return reachable_; }

  void SetNetworkReachable(bool reachable) { reachable_ = reachable; }

  // The territory of a POSIX locale name ("en_US.UTF-8@euro" -> "US"); empty when it names none.
  static std::string CountryFromLocale(const std::string& locale);

 private:
  std::string IdFilePath() const;
  std::optional<std::string> ReadStoredId(const std::string& path) const;

  Options options_;
  bool reachable_ = true;
  std::string deviceId_;
};

}  // namespace platform
