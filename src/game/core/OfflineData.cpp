/*
 * Puts key checks and defaults in front of the engine's preferences store. Getters return the
 * caller's default for an empty or absent key, while setters log an empty key and store nothing.
 * The class holds no state of its own: each call goes to the one store behind Prefs, which Batch
 * also opens and closes.
 */
#include "game/core/OfflineData.h"

#include "engine/store/Storage.h"
#include "game/core/Logger.h"

namespace capshot {

namespace {
engine::PreferencesStore& Prefs() { return engine::Storage::Instance().prefs; }
}  // namespace

bool OfflineData::ContainsKey(const std::string& key) { return !key.empty() && Prefs().HasKey(key); }

int OfflineData::GetInt(const std::string& key, int defaultValue) {
  if (key.empty() || !Prefs().HasKey(key)) return defaultValue;
  return Prefs().GetInt(key, defaultValue);
}

void OfflineData::SetInt(const std::string& key, int value) {
  if (key.empty()) {
    Logger::Error("TarvockOfflineData - SetInt: Key can't null");
    return;
  }
  Prefs().SetInt(key, value);
}

float OfflineData::GetFloat(const std::string& key, float defaultValue) {
  if (key.empty() || !Prefs().HasKey(key)) return defaultValue;
  return Prefs().GetFloat(key, defaultValue);
}

void OfflineData::SetFloat(const std::string& key, float value) {
  if (key.empty()) {
    Logger::Error("TarvockOfflineData - SetFloat: Key can't null");
    return;
  }
  Prefs().SetFloat(key, value);
}

std::string OfflineData::GetString(const std::string& key, const std::string& defaultValue) {
  if (key.empty() || !Prefs().HasKey(key)) return defaultValue;
  return Prefs().GetString(key, defaultValue);
}

void OfflineData::SetString(const std::string& key, const std::string& value) {
  if (key.empty()) {
    Logger::Error("TarvockOfflineData - SetString: Key can't null");
    return;
  }
  Prefs().SetString(key, value);
}

bool OfflineData::GetBool(const std::string& key, bool defaultValue) {
  if (key.empty() || !Prefs().HasKey(key)) return defaultValue;
  // The default covers only an absent key: a stored 0 or 2 reads as false even when the default is
  // true.
  return Prefs().GetInt(key, 0) == 1;
}

void OfflineData::SetBool(const std::string& key, bool value) {
  if (key.empty()) {
    Logger::Error("TarvockOfflineData - SetBool: Key can't null");
    return;
  }
  // Shares the integer form with SetInt, so GetInt on the same key gives 1 or 0.
  Prefs().SetInt(key, value ? 1 : 0);
}

// Unlike the setters, an empty key is ignored without a log line.
void OfflineData::DeleteKey(const std::string& key) {
  if (!key.empty()) Prefs().DeleteKey(key);
}

// For a backupKey of "save" the names tried are save, save2, save3 and so on up to save1000.
std::string OfflineData::KeepAside(const std::string& backupKey, const std::string& rawText) {
  for (int n = 1; n <= 1000; ++n) {
    std::string key = n == 1 ? backupKey : backupKey + std::to_string(n);
    // The first free name takes the text; a write the store refuses gives an empty result at once,
    // without trying further names.
    if (!Prefs().HasKey(key)) return Prefs().SetString(key, rawText) ? key : std::string();
    // The same text kept on an earlier start: nothing new to keep.
    if (Prefs().TypeOf(key) == engine::PreferenceType::String && Prefs().GetString(key) == rawText)
      return key;
  }
  // Reached when all 1000 names hold something else.
  return {};
}

// Tied to scope, so leaving early by return or exception still ends the batch.
OfflineData::Batch::Batch() { Prefs().BeginBatch(); }
OfflineData::Batch::~Batch() { Prefs().EndBatch(); }

}  // namespace capshot
