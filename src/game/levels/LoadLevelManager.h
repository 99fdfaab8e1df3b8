#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/levels/Level.h"
#include "game/levels/PhysicTable.h"

namespace capshot {

// Reads the level index once at start and one level file each time a level is played, and keeps the
// physics tuning table for the run. Creates itself on first use.
class LoadLevelManager : public engine::SingletonPersistentAutoCreate<LoadLevelManager> {
 public:
  static constexpr int kDefaultLevelCount = 80;
  // Progress keeps a record per level and the select screens a button per level: a count past this is a
  // damaged index, not a game.
  static constexpr int kMaxLevelCount = 10000;

  // The level index; 80 levels until the index file has been read, and still 80 when it cannot be.
  LevelData levelData;
  // The record of the last level load: an empty record while a load runs, none when the file was
  // missing or empty.
  std::optional<Level> level;

  int GetCountLevel() const { return levelData.levels; }
  bool IsIndexLoaded() const { return indexLoaded_; }
  // Starts the index load again.
  void LoadLevelData();
  // A task to wait on; when it ends `level` holds that level's record (or none).
  engine::Task LoadLevelNumber(int number);
  // Reads a level synchronously from the plain file system (never through the HTTP path).
  std::optional<Level> GetLevelData(int lid) const;

  // The tuning table, filled from the built-in text when empty; never null.
  DataPhysicPtr DataPhysic() { return physic_.DataPhysic(); }
  void ForceInitPhysicData() { physic_.ForceInitPhysicData(); }
  void InitPhysicData(DataPhysicPtr data) { physic_.InitPhysicData(std::move(data)); }

  // The streaming assets folder joined with a file name, as the loads read it.
  static std::string PathOf(const std::string& fileName);
  // The text at a path: through the HTTP client when it is a URL, else from the file system. Empty (and
  // logged) when it cannot be read.
  static engine::Task ReadText(std::string path, std::string* out);

 protected:
  void Awake() override;

 private:
  engine::Task LoadIndex();

  PhysicTable physic_;
  bool indexLoaded_ = false;
  // The last level text that read without a problem, and its record.
  std::string cleanText_;
  Level cleanLevel_;
};

}  // namespace capshot
