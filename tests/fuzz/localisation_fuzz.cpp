// Localisation files (Localizations/XX.txt): the table is filled and every text looked up with
// arguments, as labels do.
#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"
#include "game/i18n/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  static engine::World world;
  const std::string text(capshot::fuzz::AsText(data, size));
  if (!capshot::Localization::FillTable(text, "EN")) return 0;
  int looked = 0;
  for (const auto& [id, value] : capshot::Localization::Content().texts) {
    (void)capshot::Localization::GetTextWithID(id, {"1", "two", "{0}"});
    if (++looked == 64) break;
  }
  return 0;
}
