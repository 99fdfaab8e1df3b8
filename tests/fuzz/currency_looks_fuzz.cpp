// The stored looks record (CHARACTER_SAVE_DATA) merged with the shipped catalogue, and a stored
// currency balance read back through the preferences file. Input: the looks text, a "----" line,
// the stored balance text.
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/json/RecordText.h"
#include "engine/store/Storage.h"
#include "fuzz/FuzzSupport.h"
#include "game/looks/CharacterDataController.h"
#include "game/progress/CurrencyManager.h"
#include "support/GameWorld.h"

namespace {

constexpr const char* kFuzzKey = "fuzzkey0123456789a";  // 18 characters, as the settings give one

const capshot::ItemConfigData& ShippedCatalogue() {
  static const capshot::ItemConfigData catalogue = [] {
    std::ifstream in(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming/itemdata.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    capshot::ItemConfigData read;
    engine::json::ParseInto(text, read, "itemdata.txt");
    return read;
  }();
  return catalogue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  static capshot::test::GameWorld world;
  const auto parts = capshot::fuzz::SplitParts(capshot::fuzz::AsText(data, size), 2);

  capshot::CharacterData saved;
  if (engine::json::ParseInto(parts[0], saved, capshot::CharacterDataController::CHARACTER_SAVE_DATA)
          .Parsed())
    (void)capshot::CharacterDataController::Merge(saved, ShippedCatalogue());

  capshot::CurrencyManager* currency = capshot::CurrencyManager::Instance();
  if (!currency) capshot::fuzz::Fail("no currency manager");
  currency->privateKey = kFuzzKey;
  engine::PreferencesStore& prefs = engine::Storage::Instance().prefs;
  prefs.SetString(currency->StoredKey("Gems"), parts[1]);
  (void)currency->LoadData("Gems");
  prefs.DeleteAll();
  return 0;
}
