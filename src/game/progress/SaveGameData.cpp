/*
 * Keeps one progress record per world and moves it between memory and the offline preferences as
 * JSON text, reading and writing under the same key.
 */
#include "game/progress/SaveGameData.h"

#include "engine/core/Singleton.h"
#include "engine/json/RecordText.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"

namespace capshot {

namespace {
struct RunRecord {
  SaveGameData record;
  RunRecord() { record.LoadLocal(); }
};
}  // namespace

SaveGameData& SaveGameData::OfRun() { return engine::Singleton<RunRecord>::Instance().record; }

void SaveGameData::LoadLocal() {
  // Resets first, so a missing key leaves a default record and not the earlier values.
  data_ = SyncGameData{};
  if (!OfflineData::ContainsKey(SaveString::SAVE_GAME_DATA)) return;
  engine::json::ParseInto(OfflineData::GetString(SaveString::SAVE_GAME_DATA), data_, "SyncGameData");
}

void SaveGameData::SaveLocal() const { OfflineData::SetString(SaveString::SAVE_GAME_DATA, GetJSON()); }

std::string SaveGameData::GetJSON() const { return engine::json::Write(data_, "SyncGameData"); }

}  // namespace capshot
