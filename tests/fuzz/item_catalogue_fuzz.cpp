// The item catalogue (itemdata.txt), merged into a first run's looks as the looks controller does.
#include <optional>

#include "engine/json/RecordText.h"
#include "fuzz/FuzzSupport.h"
#include "game/looks/CharacterDataController.h"
#include "game/looks/ItemConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  capshot::ItemConfigData catalogue;
  if (!engine::json::ParseInto(capshot::fuzz::AsText(data, size), catalogue, "itemdata.txt").Parsed())
    return 0;
  for (const auto& theme : catalogue.themes) (void)theme.GetColor();
  const capshot::CharacterData looks = capshot::CharacterDataController::Merge(std::nullopt, catalogue);
  // A merge of the merged record with the same catalogue changes nothing the player owns.
  const capshot::CharacterData again = capshot::CharacterDataController::Merge(looks, catalogue);
  if (again.listFace.size() != looks.listFace.size() || again.listColor.size() != looks.listColor.size() ||
      again.listTheme.size() != looks.listTheme.size())
    capshot::fuzz::Fail("merging looks twice changes what is owned");
  return 0;
}
