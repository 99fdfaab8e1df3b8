#pragma once

#include <string>

namespace capshot {

// Typed values by key over the preferences store. Every set is committed before it returns. A null or
// empty key is refused by the setters (logged) and reads as absent.
class OfflineData {
 public:
  static bool ContainsKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetFloat(const std::string& key, float value = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value = "");
  // Stored as the integer 1 or 0; only a stored 1 reads as true.
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static void SetBool(const std::string& key, bool value = false);
  static void DeleteKey(const std::string& key);
  // Keeps an unreadable stored text under `backupKey` (then backupKey2, 3, ... when that one holds other
  // text) before anything can overwrite the original. The same text is kept once. Returns the key used,
  // empty when it could not be kept.
  static std::string KeepAside(const std::string& backupKey, const std::string& rawText);

  // Every write made while one lives lands together or not at all (see PreferencesStore::BeginBatch).
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};

}  // namespace capshot
