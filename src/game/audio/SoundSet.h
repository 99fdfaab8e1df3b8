#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace capshot {

class SoundManager;
class SoundSystem;

// Builds the persistent sound objects as the boot scene holds them: "SoundManager" with one child
// player (an engine::AudioSource) per sound of sounds.json, and "SoundSystem" with its music player.
//
// sounds.json maps each SoundManager field to a file, or to a list of files for the families
// (bottleOpen, the voices, listStars, listEndStars, listUIBtn). A list field gets one player per file,
// named "<field> <n>" (1-based). Clips load through AudioClip::Load: a missing or broken file is
// logged and its player stays silent; a missing or unreadable sounds.json is logged and every single
// player is made without a clip (the lists stay empty).
class SoundSet {
 public:
  static constexpr const char* kSoundsFile = "sounds.json";

  // The folder beside the art folder: <ArtLibrary root>/../sounds ("assets/sounds" by default).
  static std::string DefaultFolder();

  // Both objects. An existing instance is kept and returned instead of building a second one.
  static SoundManager* Build(engine::Scene& scene, const std::string& folder = DefaultFolder());
  static SoundManager* BuildSoundManager(engine::Scene& scene, const std::string& folder = DefaultFolder());
  static SoundSystem* BuildSoundSystem(engine::Scene& scene);
};

}  // namespace capshot
