#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "support/TempDir.h"

namespace capshot::test {

// A headless world with what the game's services need: a real preferences file and private folder in
// a temporary folder, the shipped streaming assets, and the HTTP poll.
class GameWorld {
 public:
  explicit GameWorld(std::string streamingAssets = std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming");
  ~GameWorld();
  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  const TempDir& dir() const { return dir_; }
  // Closes and reopens the preferences file, as a restart of the program would.
  void ReopenPreferences();

 private:
  TempDir dir_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace capshot::test
