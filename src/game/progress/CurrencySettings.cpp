/*
 * Reads the currency key prefix from a JSON settings file, keeps it for the current world and
 * passes it to the currency manager. SetPrivateKey pushes it only to a manager that already
 * exists; one created later takes it from PrivateKey in its constructor, so either order of
 * start-up ends with the same prefix.
 */
#include "game/progress/CurrencySettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/core/Logger.h"
#include "game/progress/CurrencyManager.h"

namespace capshot {

namespace {
constexpr const char* kCurrencySettingsTag = "[Currency]";
}

bool CurrencySettings::IsWellFormed(std::string_view key) {
  if (key.size() != kPrivateKeyLength) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool CurrencySettings::SetPrivateKey(std::string key) {
  if (key.empty()) {
    Logger::Error("The currency key setting is empty; balances cannot be read or saved",
                  kCurrencySettingsTag);
    return false;
  }
  if (!IsWellFormed(key))
    Logger::Warning("The currency key setting is not 18 lower-case letters and digits; using it as given",
                    kCurrencySettingsTag);
  // Copied, not moved, because key is still handed to the manager below.
  Instance().privateKey_ = key;
  if (CurrencyManager::HasInstance())
    if (CurrencyManager* manager = CurrencyManager::Instance()) manager->SetPrivateKey(std::move(key));
  return true;
}

const std::string& CurrencySettings::PrivateKey() { return Instance().privateKey_; }

std::optional<std::string> CurrencySettings::ReadPrivateKey(const std::string& settingsPath) {
  std::ifstream in(settingsPath, std::ios::binary);
  if (!in) {
    Logger::Error("Cannot open the settings file " + settingsPath, kCurrencySettingsTag);
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested next.
  nlohmann::json settings = nlohmann::json::parse(text.str(), nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    Logger::Error("The settings file " + settingsPath + " is not a JSON object", kCurrencySettingsTag);
    return std::nullopt;
  }
  auto it = settings.find(kSettingsMember);
  // The order matters: the end test guards the dereference, and the type test guards get, which
  // throws for a value that is not a string.
  if (it == settings.end() || !it->is_string() || it->get<std::string>().empty()) {
    Logger::Error(std::string("The settings file ") + settingsPath + " has no text member " + kSettingsMember,
                  kCurrencySettingsTag);
    return std::nullopt;
  }
  return it->get<std::string>();
}

bool CurrencySettings::LoadFromSettingsFile(const std::string& settingsPath) {
  std::optional<std::string> key = ReadPrivateKey(settingsPath);
  // When nothing was read, SetPrivateKey is skipped and an earlier prefix stays in force.
  return key && SetPrivateKey(std::move(*key));
}

}  // namespace capshot
