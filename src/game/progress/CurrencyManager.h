#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/progress/CurrencyEnum.h"
#include "game/progress/CurrencyHandle.h"

namespace capshot {

// Holds every balance and is the only place balances change. Balances are stored in the preferences
// under disguised keys and values:
//   key   = Base64(privateKey + kind name)            e.g. Base64(prefix + "Gems")
//   value = Base64(privateKey + balance in decimal)   (a text entry)
// Nothing here saves by itself except Save/SaveCurrencyData (every kind in one transaction); callers
// save right after each change.
//
// A stored value that does not decode to a number (not Base64, too short, not a decimal integer, or
// an entry of another type) is logged, its raw text is copied to BackupKey(kind) — the stored key
// followed by "_backup" ("_backup2", "_backup3", ... when that one already holds other text) — and
// the balance reads 0, so the next save cannot destroy the only copy.
class CurrencyManager : public engine::SingletonPersistentAutoCreate<CurrencyManager> {
 public:
  using Type = CurrencyEnum::Type;
  static constexpr const char* kBackupSuffix = "_backup";

  // privateKey starts as the world's setting (CurrencySettings).
  CurrencyManager();

  // The balances in memory; created once by InitCurrencyData.
  std::unique_ptr<CurrencyHandle> currencyHandle;
  // Prefix mixed into stored keys and values: a setting, never a literal, never logged.
  std::string privateKey;
  // The kinds that are loaded and saved.
  std::vector<Type> currencyTypes;

  // currencyTypes = [Stars, Gems, BuyingStar]; creates the handle when missing; replaces the balances
  // in memory by the stored ones.
  void SetupCurrency();
  void InitCurrencyData(const std::vector<Type>& types);
  // Reads each kind's stored balance; isFirstTime replaces the balance in memory, otherwise the stored
  // one is added to it. Nothing happens without a handle.
  void LoadCurrencyData(const std::vector<Type>& types, bool isFirstTime);
  void Save();
  void SaveCurrencyData(const std::vector<Type>& types);
  // Stores value under the disguised key of `key` (a kind name). Refused (logged) without a prefix.
  void SaveData(const std::string& key, int value);
  // The stored balance of `key` (a kind name); 0 when absent, empty or unreadable (see above).
  int LoadData(const std::string& key);

  // Base64 of privateKey + text.
  std::string Encode(std::string_view text) const;
  // The Base64-decoded text without its first privateKey-length characters (the prefix itself is not
  // compared); nullopt when the text is not Base64 or is shorter than the prefix.
  std::optional<std::string> Decode(std::string_view text) const;

  void AddCurrencyData(Type type);
  // The balance becomes exactly amount.
  void SetValue(Type type, int amount);
  // Adds amount and logs the new balance.
  void SetCurrencyValue(Type type, int amount);
  // The balance; 0 when it is 0 or negative.
  int GetCurrencyValue(Type type);

  // A new prefix (from CurrencySettings). Balances set up while there was none started from 0 and
  // hold only what was earned since; the stored balances are then added to them, so the next save
  // cannot write those small numbers over the player's real ones.
  void SetPrivateKey(std::string key);

  // The disguised preference key of a kind name, and where an unreadable value of it is kept.
  std::string StoredKey(std::string_view name) const { return Encode(name); }
  std::string BackupKey(std::string_view name) const { return StoredKey(name) + kBackupSuffix; }

 private:
  // Balances read or changed before SetupCurrency ran would otherwise be lost or crash; the holder
  // then sets itself up from storage first.
  CurrencyHandle& Handle();
  // Copies an unreadable stored text aside; returns the key it went to (empty when nothing was kept).
  std::string KeepAside(std::string_view name, const std::string& rawText);
  std::optional<int> ParseBalance(const std::string& stored) const;

  bool loadedWithoutKey_ = false;
};

}  // namespace capshot
