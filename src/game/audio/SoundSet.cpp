/*
 * Builds the persistent sound objects, filling the sound manager from a JSON table. Two static
 * tables pair each sound's name with a pointer to the manager's field, so one name serves as JSON
 * key, child object name and target. Problems in the table are logged and leave a silent player or
 * a shorter list instead of stopping the build. Each build function first looks for an existing
 * instance, so repeated calls do not add a second one.
 */
#include "game/audio/SoundSet.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ArtLibrary.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSystem.h"
#include "game/core/Logger.h"

namespace capshot {

namespace {

constexpr const char* kSoundSetTag = "[Sound]";

using Single = SoundManager::Player SoundManager::*;
using List = SoundManager::PlayerList SoundManager::*;

// The players in their authored order.
const std::pair<const char*, Single> kSingles[] = {
    {"bgm", &SoundManager::bgm},
    {"button", &SoundManager::button},
    {"buttonback", &SoundManager::buttonback},
    {"btnSwap", &SoundManager::btnSwap},
    {"levelup", &SoundManager::levelup},
    {"levelperfect", &SoundManager::levelperfect},
    {"levelFail", &SoundManager::levelFail},
    {"canOpen", &SoundManager::canOpen},
    {"StarStartAud", &SoundManager::StarStartAud},
    {"Gems", &SoundManager::Gems},
    {"wings", &SoundManager::wings},
    {"teleport", &SoundManager::teleport},
    {"redbull", &SoundManager::redbull},
    {"bouncy", &SoundManager::bouncy},
    {"spray", &SoundManager::spray},
    {"gachaclick", &SoundManager::gachaclick},
    {"gachaopen", &SoundManager::gachaopen},
    {"gachaend", &SoundManager::gachaend},
    {"spinclick", &SoundManager::spinclick},
    {"spinopen", &SoundManager::spinopen},
    {"spinclose", &SoundManager::spinclose},
    {"milkOpen", &SoundManager::milkOpen},
    {"glassHit1", &SoundManager::glassHit1},
    {"glassHit2", &SoundManager::glassHit2},
    {"glassHit3", &SoundManager::glassHit3},
    {"fizzTick", &SoundManager::fizzTick},
};

// The text is both the JSON key and the start of the child objects' names. A list field added to
// the manager needs a row here, or this builder leaves it empty.
const std::pair<const char*, List> kLists[] = {
    {"bottleOpen", &SoundManager::bottleOpen}, {"milkVoice", &SoundManager::milkVoice},
    {"cokeVoice", &SoundManager::cokeVoice},   {"canVoice", &SoundManager::canVoice},
    {"sprayVoice", &SoundManager::sprayVoice}, {"wineVoice", &SoundManager::wineVoice},
    {"listStars", &SoundManager::listStars},   {"listEndStars", &SoundManager::listEndStars},
    {"listUIBtn", &SoundManager::listUIBtn},
};

// Failure gives an empty object after one error. The caller takes an empty table as a sign to skip
// its warnings for each sound, so a missing file does not flood the log.
nlohmann::json ReadSoundTable(const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / SoundSet::kSoundsFile).string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Logger::Error("Missing sound table " + path + "; the sounds stay silent", kSoundSetTag);
    return nlohmann::json::object();
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off; broken text comes back as a discarded value, which the
  // next check catches.
  nlohmann::json table = nlohmann::json::parse(text.str(), nullptr, false);
  if (table.is_discarded() || !table.is_object()) {
    Logger::Error("Unreadable sound table " + path + "; the sounds stay silent", kSoundSetTag);
    return nlohmann::json::object();
  }
  return table;
}

// Returns a player even when there is no clip to give it, so the manager's field is filled and the
// sound is merely silent.
engine::AudioSource* MakePlayer(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                const std::string& folder, const std::string& file,
                                engine::AudioGroup group) {
  engine::GameObject* object = scene.CreateObject(name, &parent);
  auto* player = object->AddComponent<engine::AudioSource>();
  player->SetGroup(group);
  if (!file.empty()) {
    // The table names plain files inside the sound folder, never a path elsewhere.
    if (file.find("..") != std::string::npos || std::filesystem::path(file).is_absolute()) {
      // A refused name leaves the clip unset. The test looks for two dots anywhere in the text, so
      // "a..b.wav" is refused as well as "../b.wav".
      Logger::Error("Sound file name refused: " + file, kSoundSetTag);
    } else {
      player->SetClip(engine::AudioClip::Load((std::filesystem::path(folder) / file).string()));
    }
  }
  return player;
}

}  // namespace

std::string SoundSet::DefaultFolder() {
  // The root is expected without a trailing slash: "assets/art" has the parent "assets" and gives
  // "assets/sounds". With a trailing slash, the parent would be "assets/art" itself.
  const std::filesystem::path art(engine::ArtLibrary::Instance().root());
  return (art.parent_path() / "sounds").string();
}

SoundManager* SoundSet::BuildSoundManager(engine::Scene& scene, const std::string& folder) {
  // Returns before the table is read, so the folder argument has no effect once a manager exists.
  if (SoundManager* existing = SoundManager::Instance()) return existing;
  const nlohmann::json table = ReadSoundTable(folder);

  // Paired with EndConstruction at the bottom. The early return sits above this line, and a new
  // one added below it would have to close the pair first.
  scene.BeginConstruction();
  engine::GameObject* root = scene.CreateObject("SoundManager");
  auto* manager = root->AddComponent<SoundManager>();

  for (const auto& [name, member] : kSingles) {
    // Stays empty when the key is missing or its value is not a string; the player is still made,
    // just without a clip.
    std::string file;
    if (auto it = table.find(name); it != table.end()) {
      if (it->is_string())
        file = it->get<std::string>();
      else
        Logger::Error(std::string("Sound \"") + name + "\" should name one file", kSoundSetTag);
    } else if (!table.empty()) {
      Logger::Warning(std::string("No file for sound \"") + name + "\"", kSoundSetTag);
    }
    // Background music is the one sound here in the Music group, which lets the mixer treat it
    // apart from the effects.
    const auto group = std::string(name) == "bgm" ? engine::AudioGroup::Music : engine::AudioGroup::SFX;
    (manager->*member) = MakePlayer(scene, *root, name, folder, file, group);
  }

  for (const auto& [name, member] : kLists) {
    auto it = table.find(name);
    if (it == table.end()) {
      if (!table.empty())
        Logger::Warning(std::string("No files for sound list \"") + name + "\"", kSoundSetTag);
      // Unlike a single sound, a list without an entry gets no players at all, and the manager's
      // methods check for an empty list.
      continue;
    }
    // Entries that are not text are dropped, and numbering follows what is left: ["a.wav", 5,
    // "b.wav"] under listStars makes "listStars 1" and "listStars 2".
    std::vector<std::string> files;
    if (it->is_array()) {
      for (const auto& f : *it)
        if (f.is_string()) files.push_back(f.get<std::string>());
    } else if (it->is_string()) {
      // A plain string counts as a list of one file.
      files.push_back(it->get<std::string>());
    } else {
      Logger::Error(std::string("Sound list \"") + name + "\" should name files", kSoundSetTag);
    }
    for (size_t i = 0; i < files.size(); ++i) {
      (manager->*member)
          .emplace_back(MakePlayer(scene, *root, std::string(name) + " " + std::to_string(i + 1), folder,
                                   files[i], engine::AudioGroup::SFX));
    }
  }
  scene.EndConstruction();
  return manager;
}

// The music player starts without a clip; SoundSystem::PlayBGM can supply one later.
SoundSystem* SoundSet::BuildSoundSystem(engine::Scene& scene) {
  if (SoundSystem* existing = SoundSystem::Instance()) return existing;
  scene.BeginConstruction();
  engine::GameObject* root = scene.CreateObject("SoundSystem");
  auto* system = root->AddComponent<SoundSystem>();
  engine::GameObject* music = scene.CreateObject("MusicPlayer", root);
  auto* player = music->AddComponent<engine::AudioSource>();
  player->SetGroup(engine::AudioGroup::Music);
  player->SetLoop(true);
  system->MusicPlayer = player;
  scene.EndConstruction();
  return system;
}

// The two objects are checked separately, so if one exists only the other is built. Only the
// manager is returned; the system is reached through its Instance().
SoundManager* SoundSet::Build(engine::Scene& scene, const std::string& folder) {
  BuildSoundSystem(scene);
  return BuildSoundManager(scene, folder);
}

}  // namespace capshot
