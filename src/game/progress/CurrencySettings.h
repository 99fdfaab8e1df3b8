#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"

namespace capshot {

// The currency key prefix: a build setting ("currencyPrivateKey" of the settings file), handed in by
// the start-up code. Kept per world, so every test starts without one. The prefix is secret enough
// that it is never logged.
class CurrencySettings : public engine::Singleton<CurrencySettings> {
 public:
  static constexpr const char* kSettingsMember = "currencyPrivateKey";
  static constexpr std::size_t kPrivateKeyLength = 18;

  // Sets the prefix for this world and hands it to a currency manager that already exists. An empty
  // key is refused (logged); a key not of 18 lower-case letters and digits is used but warned about.
  static bool SetPrivateKey(std::string key);
  static const std::string& PrivateKey();
  static bool HasPrivateKey() { return !PrivateKey().empty(); }

  // Reads "currencyPrivateKey" from a settings file (JSON object); nullopt (logged) when the file is
  // missing, not JSON, or the member is absent, empty or not a text.
  static std::optional<std::string> ReadPrivateKey(const std::string& settingsPath);
  // ReadPrivateKey + SetPrivateKey.
  static bool LoadFromSettingsFile(const std::string& settingsPath);

  // 18 characters, each a lower-case ASCII letter or a digit.
  static bool IsWellFormed(std::string_view key);

 private:
  std::string privateKey_;
};

}  // namespace capshot
