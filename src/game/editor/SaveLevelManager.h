#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "game/levels/Level.h"

namespace engine {
class GameObject;
class TextBox;
}  // namespace engine

namespace capshot {

class BaseBottle;
class BouncyObject;
class GateObject;
class PlatformObject;
class StarObject;
class TeleportObject;
class WindsObject;

// What a save or a try came to, for the tool to show.
struct SaveOutcome {
  bool ok = false;
  int number = 0;       // the level number the name stood for (0 when refused)
  std::string path;     // the file written (empty when refused)
  std::string message;  // for the designer: what was written, or why nothing was
};

// The level designer's writer: reads the level laid out under the level manager's three containers
// back into a level record, writes it as level{n}.txt in the streaming assets folder, and jumps to
// any level by number to try it. The file is written whole or not at all (a temporary file renamed
// over the old one); the level number is taken only as a whole number from 1 to one past the last
// level (which adds a level and raises the index), and the file name is built from that number.
class SaveLevelManager : public engine::Component {
 public:
  static constexpr const char* kTag = "[SaveLevelManager]";

  // ---- Authored ----
  engine::GameObject* parentBottles = nullptr;
  engine::GameObject* parentEnviroments = nullptr;
  engine::GameObject* parentStars = nullptr;
  engine::GameObject* saveToolObject = nullptr;    // the tool panel
  engine::GameObject* topButtonsObject = nullptr;  // the play screen's top buttons
  engine::GameObject* objGems = nullptr;           // the gem counter
  engine::GameObject* btnToolObject = nullptr;     // the button that opens the tool
  bool isActiveSaveTool = false;
  engine::TextBox* levelName = nullptr;  // the level number to save as or to try

  // ---- Found at the last save ----
  std::vector<engine::Ref<BaseBottle>> wineBottles, milkBottles, sodaBottles, cokeBottles, energyBottles,
      sprayBottles;
  std::vector<engine::Ref<StarObject>> stars;
  std::vector<engine::Ref<PlatformObject>> platforms;
  std::vector<engine::Ref<TeleportObject>> teleports;
  std::vector<engine::Ref<WindsObject>> winds;
  std::vector<engine::Ref<GateObject>> gates;
  std::vector<engine::Ref<BouncyObject>> bouncies;
  Level level;

  void showSaveTool();
  SaveOutcome OnClickSaveButton();
  // Plays the level the name box names (1 to the level count); anything else does nothing.
  bool OnClickTryButton();
  // Reads the scene back into `level` and writes it to `filePath`, replacing the file only once the
  // whole text is on the disk. False (logged, the old file untouched) when the write fails.
  bool SaveLevel(const std::string& filePath, std::string* error = nullptr);

  // The scene's level as a record, read in the writer's order (what SaveLevel writes).
  Level ReadScene();
  // The name box's text, or the current level's number when it is empty.
  std::string NameText() const;
  // The level number the name stands for when saving (1 to count + 1), or nothing.
  std::optional<int> SaveNumber() const;

 protected:
  void Start() override;

 private:
  void SaveWine();
  void SaveMilk();
  void SaveCoke();
  void SaveEnergy();
  void SaveSpray();
  void SaveSoda();
  void SaveStar();
  void SavePlatform();
  void SaveTeleport();
  void SaveWinds();
  void SaveGates();
  void SaveBouncy();
  void SaveBottles(const char* word, std::vector<Bottle>& into, std::vector<engine::Ref<BaseBottle>>& found);
  bool WriteIndex(int levels, std::string* error);
};

// The record of a built bottle as the writer reads it back.
Bottle ReadBottle(const BaseBottle& bottle, bool spray);
// The record of a built pickup.
Star ReadStar(const StarObject& pickup);

}  // namespace capshot
