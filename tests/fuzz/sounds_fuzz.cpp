// The sound table (sounds.json) as the boot scene builds its players from it. The folder holds no
// sound files, so every named clip is a missing one; the table itself is what is read.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"
#include "game/audio/SoundSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = capshot::fuzz::ScratchFolder() / "sounds";
    std::filesystem::create_directories(made);
    return made;
  }();
  capshot::fuzz::WriteFile(folder / capshot::SoundSet::kSoundsFile, capshot::fuzz::AsText(data, size));
  // A fresh world each time: the sound manager is built once per world.
  engine::World world;
  if (!capshot::SoundSet::Build(world.scene(), folder.string()))
    capshot::fuzz::Fail("no sound manager built");
  world.RunFrames(1);
  return 0;
}
