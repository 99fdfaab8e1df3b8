/*
 * Answers device questions from uname, the locale variables and a stored random UUID.
 * DeviceUniqueIdentifier ties the file helpers together: it takes the path from IdFilePath, tries
 * ReadStoredId, and otherwise makes a UUID and writes it. The result is cached in deviceId_, so
 * later calls do not touch the file.
 */
#include "platform/device/DesktopDeviceFacts.h"

#include <sys/utsname.h>
#include <uuid/uuid.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/store/PrivateFile.h"
#include "engine/store/Storage.h"

namespace platform {

namespace {
constexpr const char* kDesktopDeviceFactsTag = "[DeviceFacts]";

std::string NewUuid() {
  uuid_t raw;
  uuid_generate_random(raw);
  // 36 characters of UUID text plus the terminating NUL.
  char text[37] = {};
  uuid_unparse_lower(raw, text);
  return text;
}

bool IsUuid(const std::string& text) {
  uuid_t raw;
  // The size test also rejects text with bytes after an embedded NUL, which uuid_parse would not
  // see through c_str().
  return text.size() == 36 && uuid_parse(text.c_str(), raw) == 0;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}
}  // namespace

DesktopDeviceFacts::DesktopDeviceFacts() : DesktopDeviceFacts(Options{}) {}

DesktopDeviceFacts::DesktopDeviceFacts(Options options)
    : options_(std::move(options)), reachable_(options_.networkReachable) {
  // Filled in here so that GetCountryCode can call env without testing it.
  if (!options_.env) options_.env = [](const char* name) -> const char* { return std::getenv(name); };
}

std::string DesktopDeviceFacts::DeviceModel() {
  utsname info{};
  if (uname(&info) != 0) return "Desktop";
  return std::string("Desktop ") + info.machine;
}

std::string DesktopDeviceFacts::OperatingSystem() {
  utsname info{};
  if (uname(&info) != 0) return "Unknown";
  return std::string(info.sysname) + " " + info.release;
}

std::string DesktopDeviceFacts::CountryFromLocale(const std::string& locale) {
  auto underscore = locale.find('_');
  if (underscore == std::string::npos) return "";
  // For "de_AT.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters, "AT",
  // are taken.
  auto end = locale.find_first_of(".@", underscore + 1);
  std::string territory =
      locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
  for (char c : territory)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return "";
  return territory;
}

std::string DesktopDeviceFacts::GetCountryCode() {
  // LC_ALL overrides every category; LANG is the fallback for all of them.
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = options_.env(name);
    // The first non-empty variable decides, even when it names no territory: LC_ALL=C with
    // LANG=de_AT gives an empty code.
    if (value && *value) return CountryFromLocale(value);
  }
  return "";
}

bool DesktopDeviceFacts::RequestAdvertisingIdentifier(std::function<void(const AdvertisingIdResult&)>) {
  return false;  // desktops have no advertising identifier
}

std::string DesktopDeviceFacts::IdFilePath() const {
  if (!options_.idFile.empty()) return options_.idFile;
  engine::World* world = engine::World::CurrentOrNull();
  // Without a world there are no data folders to ask, and the empty path tells the caller to keep
  // the identifier in memory only.
  if (!world) return "";
  const engine::DataFolders& folders = engine::Storage::Instance().folders;
  if (folders.PersistentDataPath().empty()) return "";
  return folders.PersistentFile(kIdFileName);
}

std::optional<std::string> DesktopDeviceFacts::ReadStoredId(const std::string& path) const {
  if (!engine::PrivateFile::Exists(path)) return std::nullopt;
  auto bytes = engine::PrivateFile::Read(path);
  if (!bytes) return std::nullopt;
  std::string text = Trimmed(std::string(bytes->begin(), bytes->end()));
  if (!IsUuid(text)) {
    engine::Log(engine::LogLevel::Error, kDesktopDeviceFactsTag,
                "the stored device identifier is damaged; making a new one");
    // Done before returning, because the caller then writes a new identifier to this same path.
    engine::PrivateFile::KeepAside(path);
    return std::nullopt;
  }
  return text;
}

std::string DesktopDeviceFacts::DeviceUniqueIdentifier() {
  if (!deviceId_.empty()) return deviceId_;
  std::string path = IdFilePath();
  if (path.empty()) {
    engine::Log(engine::LogLevel::Warning, kDesktopDeviceFactsTag,
                "no data folder: the device identifier lasts for this run only");
    deviceId_ = NewUuid();
    return deviceId_;
  }
  if (auto stored = ReadStoredId(path)) {
    deviceId_ = *stored;
    return deviceId_;
  }
  // Set before the write, so a failed write still gives the same identifier for the rest of this
  // object's life.
  deviceId_ = NewUuid();
  if (!engine::PrivateFile::Write(path, std::string_view(deviceId_)))
    engine::Log(engine::LogLevel::Error, kDesktopDeviceFactsTag,
                "could not keep the device identifier; it lasts for this run only");
  return deviceId_;
}

}  // namespace platform
