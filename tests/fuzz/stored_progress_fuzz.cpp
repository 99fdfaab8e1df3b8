// Stored progress: the DEFINE_SAVE_GAME_DATA text read all or nothing, and the SyncGameData record.
#include <optional>

#include "engine/json/RecordText.h"
#include "fuzz/FuzzSupport.h"
#include "game/progress/GameData.h"
#include "game/progress/GameDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  const std::string_view text = capshot::fuzz::AsText(data, size);
  if (const std::optional<capshot::GameData> progress = capshot::ReadGameData(text)) {
    // What was read is saved again at once; losing it on the next start would lose the player's progress.
    if (!capshot::ReadGameData(engine::json::Write(*progress, "GameData")))
      capshot::fuzz::Fail("saved progress does not read back");
  }
  capshot::SyncGameData sync;
  engine::json::ParseInto(text, sync, "SyncGameData");
  return 0;
}
