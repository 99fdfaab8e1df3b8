// Private CBOR files (save.bin, tracking.bin, Android/data.bin): the tagged decoder, then the typed
// record envelope each loader opens.
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "engine/store/PrivateFile.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/Utils.h"
#include "game/services/GameConfig.h"
#include "game/services/TrackingEvent.h"

namespace {

template <class T>
void OpenAs(std::span<const std::uint8_t> bytes) {
  try {
    if (const std::optional<T> record = capshot::Utils::ConvertByteArrayToSerializeObject<T>(bytes)) {
      // A record the game read is saved the same way; that file must open again.
      const std::vector<std::uint8_t> saved = capshot::Utils::SerializeRecord(*record);
      if (saved.empty() || !capshot::Utils::ConvertByteArrayToSerializeObject<T>(saved))
        capshot::fuzz::Fail("a saved record does not open again");
    }
  } catch (const capshot::SaveFileError&) {
    // The loaders' way of saying "not this record": they keep the file aside and go on.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  const std::span<const std::uint8_t> bytes(data, size);
  // Never throws, whatever the bytes (a throw here ends the fuzzer as a crash).
  const std::optional<nlohmann::json> decoded = engine::PrivateFile::DecodeCbor(bytes);
  if (decoded) {
    const std::vector<std::uint8_t> again = engine::PrivateFile::EncodeCbor(*decoded);
    if (!again.empty() && !engine::PrivateFile::DecodeCbor(again))
      capshot::fuzz::Fail("a decoded record does not decode again once written");
  }
  OpenAs<capshot::GameConfig>(bytes);
  OpenAs<capshot::TrackingEventList>(bytes);
  return 0;
}
