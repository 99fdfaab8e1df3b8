/*
 * Points the shared storage at a temporary folder and opens the preferences there, so one world at
 * a time should use it.
 */
#include "support/GameWorld.h"

#include "engine/net/HttpSystem.h"
#include "engine/store/Storage.h"

namespace capshot::test {

GameWorld::GameWorld(std::string streamingAssets) : world_(std::make_unique<engine::World>()) {
  engine::Storage& storage = engine::Storage::Instance();
  storage.folders.SetPersistentDataPath((dir_.path() / "data").string());
  storage.folders.SetStreamingAssetsPath(std::move(streamingAssets));
  // The folder must exist before the preferences file is opened in it.
  storage.folders.EnsurePersistentDataFolder();
  storage.prefs.Open(storage.folders.PersistentFile("prefs.db"));
  world_->AddSystem(std::make_unique<engine::HttpSystem>());
}

// The world goes first, while its temporary folder still exists.
GameWorld::~GameWorld() { world_.reset(); }

void GameWorld::ReopenPreferences() {
  engine::Storage& storage = engine::Storage::Instance();
  storage.prefs.Close();
  storage.prefs.Open(storage.folders.PersistentFile("prefs.db"));
}

}  // namespace capshot::test
