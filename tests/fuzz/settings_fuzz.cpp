// The settings file (assets/config/settings.json): the settings record, the values derived from it
// and the currency key read from the same file.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "game/progress/CurrencySettings.h"
#include "game/services/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  const std::filesystem::path file = capshot::fuzz::ScratchFolder() / "settings.json";
  capshot::fuzz::WriteFile(file, capshot::fuzz::AsText(data, size));

  // No variable overrides the file: the file alone decides.
  const capshot::GameInfoLoadResult loaded =
      capshot::GameInfo::Load(file.string(), [](const char*) -> const char* { return nullptr; });
  if (loaded.ok) {
    (void)loaded.info.BaseUrl();
    (void)loaded.info.EndpointUrl(loaded.info.remoteConfigAPI);
    (void)loaded.info.BuildNumberValue();
    const nlohmann::json described = nlohmann::json::parse(loaded.info.DescribeForLog(), nullptr, false);
    if (!described.is_object()) capshot::fuzz::Fail("the settings description is not one JSON object");
    for (const auto& [name, value] : described.items())
      if (capshot::GameInfo::IsSecret(name) && value != "***")
        capshot::fuzz::Fail("a secret reaches the log");
  }
  (void)capshot::CurrencySettings::ReadPrivateKey(file.string());
  return 0;
}
