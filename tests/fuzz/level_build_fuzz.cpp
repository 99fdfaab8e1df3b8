// A level file built and played for a moment through the real scene, headless (as levelcheck does):
// the loader, the builder, the physics and the objects' first steps. Slow next to the record reader,
// so it runs few frames an input.
#include <filesystem>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "game/levels/LevelFile.h"
#include "levelcheck/LevelSession.h"

namespace {

// The shipped streaming assets, copied, with level 1 replaced by each input; the art and sounds
// beside them are the shipped ones, so bottles get their real shapes.
std::filesystem::path Assets() {
  const std::filesystem::path shipped = std::filesystem::path(CAPSHOT_SOURCE_DIR) / "assets";
  std::filesystem::path assets = capshot::fuzz::ScratchFolder() / "streaming";
  std::filesystem::copy(
      shipped / "streaming", assets,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  for (const char* beside : {"art", "sounds"})
    std::filesystem::create_directory_symlink(shipped / beside, capshot::fuzz::ScratchFolder() / beside);
  return assets;
}

std::filesystem::path OfflineSettings() {
  // The shipped settings with the network reported down, so no input waits on a backend.
  std::filesystem::path file = capshot::fuzz::ScratchFolder() / "settings.json";
  capshot::fuzz::WriteFile(
      file, R"({"bundleId":"co.tarvock.capshot","apiURL":"aHR0cDovLzEyNy4wLjAuMTo5Lw==",)"
            R"("buildNumber":"1","buildVersion":"0.1.0","currencyPrivateKey":"fuzzkey0123456789a",)"
            R"("networkReachable":false})");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  static const std::filesystem::path assets = Assets();
  static const std::unique_ptr<levelcheck::LevelSession> session =
      std::make_unique<levelcheck::LevelSession>(assets.string(), OfflineSettings().string());
  capshot::fuzz::WriteFile(assets / capshot::LevelFileName(1), capshot::fuzz::AsText(data, size));

  // Every bottle tapped once, early, so lids fly and objects meet.
  levelcheck::Schedule taps;
  for (int bottle = 0; bottle < 8; ++bottle) taps.push_back({bottle, 0.1 + 0.1 * bottle});
  (void)session->Attempt(1, taps, false, 1.5);
  return 0;
}
