/*
 * Keeps the player's balances in memory and moves them to and from the preferences as prefixed
 * Base64 text. Reads and changes of a balance go through Handle, which sets everything up from
 * storage on first use: a zeroed holder first, then the stored amounts. Loading decodes and parses
 * each value and copies what fails to a backup key; saving encodes the raw balances back. The
 * prefix shapes both key names and values, so balances loaded without one are topped up from
 * storage once it arrives.
 */
#include "game/progress/CurrencyManager.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/store/Storage.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/Utils.h"
#include "game/progress/CurrencySettings.h"

namespace capshot {

namespace {
constexpr const char* kCurrencyManagerTag = "[Currency]";

engine::PreferencesStore& Prefs() { return engine::Storage::Instance().prefs; }
}  // namespace

CurrencyManager::CurrencyManager() : privateKey(CurrencySettings::PrivateKey()) {}

void CurrencyManager::SetupCurrency() {
  currencyTypes = {Type::Stars, Type::Gems, Type::BuyingStar};
  InitCurrencyData(currencyTypes);
  LoadCurrencyData(currencyTypes, true);
}

void CurrencyManager::InitCurrencyData(const std::vector<Type>& types) {
  if (currencyHandle) return;
  // The holder must exist before the kinds are loaded: SetValue goes through Handle, which would
  // otherwise start SetupCurrency again without end.
  currencyHandle = std::make_unique<CurrencyHandle>();
  for (Type type : types)
    if (!currencyHandle->Contains(type)) AddCurrencyData(type);
}

void CurrencyManager::LoadCurrencyData(const std::vector<Type>& types, bool isFirstTime) {
  if (!currencyHandle) return;
  // Without a prefix LoadData returns 0 for each kind; the flag remembers that the stored amounts
  // still have to be added.
  if (privateKey.empty()) loadedWithoutKey_ = true;
  for (Type type : types) {
    int stored = LoadData(CurrencyEnum::Name(type));
    if (isFirstTime)
      SetValue(type, stored);
    else
      SetCurrencyValue(type, stored);
  }
}

void CurrencyManager::SetPrivateKey(std::string key) {
  if (key == privateKey) return;
  privateKey = std::move(key);
  if (currencyHandle && loadedWithoutKey_ && !privateKey.empty()) {
    // Cleared so the stored amounts are added once only. With 5 earned so far and 40 stored, this
    // load gives 45; a later change of prefix reloads nothing.
    loadedWithoutKey_ = false;
    LoadCurrencyData(currencyTypes, false);
  }
}

void CurrencyManager::Save() { SaveCurrencyData(currencyTypes); }

void CurrencyManager::SaveCurrencyData(const std::vector<Type>& types) {
  Logger::Info("Save currency data!!!!!!");
  // One transaction for every kind: a purchase changes two balances (gems for bought stars), and a
  // kill between their writes must not keep the gems spent and lose what they bought.
  OfflineData::Batch save;
  // The raw balance is stored, since GetCurrencyValue reports a negative one as 0.
  for (Type type : types) SaveData(CurrencyEnum::Name(type), Handle().RawValue(type));
}

void CurrencyManager::SaveData(const std::string& key, int value) {
  // The prefix is part of the key name too, so a write without it would go to a different entry.
  if (privateKey.empty()) {
    Logger::Error("No currency key is set; the " + key + " balance was not saved", kCurrencyManagerTag);
    return;
  }
  OfflineData::SetString(StoredKey(key), Encode(std::to_string(value)));
}

int CurrencyManager::LoadData(const std::string& key) {
  if (privateKey.empty()) {
    Logger::Error("No currency key is set; the " + key + " balance reads 0", kCurrencyManagerTag);
    return 0;
  }
  const std::string storedKey = StoredKey(key);
  std::optional<engine::PreferenceType> type = Prefs().TypeOf(storedKey);
  if (!type) return 0;

  std::string raw;
  std::optional<int> balance;
  switch (*type) {
    case engine::PreferenceType::String:
      raw = Prefs().GetString(storedKey);
      if (raw.empty()) return 0;
      balance = ParseBalance(raw);
      break;
    case engine::PreferenceType::Int:
      // A numeric entry is not accepted as a balance: balance stays unset, and the number's text
      // goes to the backup below.
      raw = std::to_string(Prefs().GetInt(storedKey));
      break;
    case engine::PreferenceType::Float:
      raw = fmt::format("{}", Prefs().GetFloat(storedKey));
      break;
  }
  if (balance) return *balance;

  std::string kept = KeepAside(key, raw);
  Logger::Error(
      "The stored " + key + " balance is unreadable; " +
          (kept.empty() ? std::string("it could not be kept aside") : "it is kept under its backup key") +
          " and the balance reads 0",
      kCurrencyManagerTag);
  return 0;
}

std::optional<int> CurrencyManager::ParseBalance(const std::string& stored) const {
  std::optional<std::string> number = Decode(stored);
  if (!number || number->empty()) return std::nullopt;
  int value = 0;
  const std::string& digits = *number;
  const char* begin = digits.data();
  const char* end = begin + digits.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // Both tests are needed: "12x" parses as 12 but stops before the end, and a number too large for
  // int reports an error. A leading minus is accepted.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string CurrencyManager::KeepAside(std::string_view name, const std::string& rawText) {
  return OfflineData::KeepAside(BackupKey(name), rawText);
}

// With the prefix "ab" and the text "7", the joined "ab7" is stored as "YWI3"; Decode cuts the
// first two characters again and returns "7".
std::string CurrencyManager::Encode(std::string_view text) const {
  std::string plain = privateKey;
  plain += text;
  return Utils::EncodeBase64(plain);
}

std::optional<std::string> CurrencyManager::Decode(std::string_view text) const {
  std::string plain;
  try {
    plain = Utils::DecodeBase64(text);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  // substr throws when its start lies past the end. Text exactly as long as the prefix passes and
  // gives an empty string, which ParseBalance rejects.
  if (plain.size() < privateKey.size()) return std::nullopt;
  return plain.substr(privateKey.size());
}

void CurrencyManager::AddCurrencyData(Type type) {
  if (!currencyHandle) InitCurrencyData({});
  if (currencyHandle->Contains(type)) {
    Logger::Error("Currency " + CurrencyEnum::Name(type) + " is already held", kCurrencyManagerTag);
    return;
  }
  currencyHandle->currencyInfo[type] = 0;
}

void CurrencyManager::SetValue(Type type, int amount) { Handle().currencyInfo[type] = amount; }

void CurrencyManager::SetCurrencyValue(Type type, int amount) {
  CurrencyHandle& handle = Handle();
  handle.SetCurrencyValue(type, amount);
  Logger::Info(
      fmt::format("Set currency value: {0} - Amount: {1}", CurrencyEnum::Name(type), handle.RawValue(type)));
}

int CurrencyManager::GetCurrencyValue(Type type) { return Handle().GetCurrencyValue(type); }

CurrencyHandle& CurrencyManager::Handle() {
  if (!currencyHandle) SetupCurrency();
  return *currencyHandle;
}

}  // namespace capshot
