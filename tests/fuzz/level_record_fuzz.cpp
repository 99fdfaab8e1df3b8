// Level files (levelN.txt) as the loader reads them, and the game's own writing of what it read.
#include <optional>

#include "fuzz/FuzzSupport.h"
#include "game/levels/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  const std::optional<capshot::Level> level = capshot::ReadLevel(capshot::fuzz::AsText(data, size));
  if (!level) return 0;
  // The level tools write back what they read; that text must read again, or an edit loses the level.
  const std::string written = capshot::WriteLevel(*level);
  if (!capshot::ReadLevel(written)) capshot::fuzz::Fail("a written level does not read back");
  return 0;
}
