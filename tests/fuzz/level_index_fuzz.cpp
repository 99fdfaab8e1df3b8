// The level index (leveldata.txt).
#include <optional>

#include "fuzz/FuzzSupport.h"
#include "game/levels/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  const std::optional<capshot::LevelData> index = capshot::ReadLevelData(capshot::fuzz::AsText(data, size));
  if (!index) return 0;
  // Only success of the second read is checked, not that both indexes hold the same entries. Input
  // that does not parse has already returned above as an ordinary outcome.
  if (!capshot::ReadLevelData(capshot::WriteLevelData(*index)))
    capshot::fuzz::Fail("a written level index does not read back");
  return 0;
}
