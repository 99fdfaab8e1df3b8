/*
 * Turns the objects laid out in the scene into a level file, and restarts play on a chosen level.
 * A save goes from the name text through ParseLevelNumber and the URL check to SaveLevel, where
 * ReadScene fills the shared level record and WriteWhole puts its text on disk; a newly added
 * level then goes through WriteIndex too. ReadScene has to reset the record before the per-kind
 * Save methods run, since they only append to it. Those methods also keep references to the
 * objects they found, in the same order as the records.
 */
#include "game/editor/SaveLevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/files/AtomicFileWriter.h"
#include "engine/files/DataFolders.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Storage.h"
#include "engine/ui/TextBox.h"
#include "game/core/Logger.h"
#include "game/editor/LevelNameRule.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LoadLevelManager.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/BottleKinds.h"
#include "game/objects/BouncyObject.h"
#include "game/objects/ForceController.h"
#include "game/objects/GateObject.h"
#include "game/objects/PlatformObject.h"
#include "game/objects/RecordPose.h"
#include "game/objects/StarCheck.h"
#include "game/objects/StarObject.h"
#include "game/objects/TeleportObject.h"
#include "game/objects/WindsObject.h"
#include "game/play/InGameManager.h"
#include "game/progress/GamePopTopManager.h"

namespace capshot {

namespace {

// KindOf and ReadBottle both go through this, so the kind and the pose come from the same object;
// without a separate body that is the bottle's own transform.
engine::Transform& BodyOf(const BaseBottle& b) { return b.bottleBody ? *b.bottleBody : b.transform(); }

// Null stands for a missing transform as well as a missing renderer, so callers need one test and
// leave the record's defaults when it fails.
const engine::SpriteRenderer* SpriteOf(const engine::Transform* t) {
  return t ? t->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Active components of a kind under a container, in hierarchy order.
template <class T>
std::vector<T*> Under(engine::GameObject* container) {
  // A missing or inactive container gives an empty list, so its part of the level is saved empty.
  if (!container || !container->activeInHierarchy()) return {};
  return container->GetComponentsInChildren<T>(false);
}

// The kind comes from the controller on the body, not from the bottle's own type field; without a
// controller or its kind info the result is empty.
std::optional<BottleKind> KindOf(const BaseBottle& b) {
  const engine::GameObject& body = BodyOf(b).gameObject();
  if (const ForceController* c = body.GetComponent<ForceController>())
    if (const BottleKindInfo* info = c->KindInfo()) return info->kind;
  return std::nullopt;
}

int LevelCount() {
  LoadLevelManager* loader = LoadLevelManager::Instance();
  return loader ? loader->GetCountLevel() : LoadLevelManager::kDefaultLevelCount;
}

bool WriteWhole(const std::string& path, const std::string& text, std::string* error) {
  engine::AtomicFileWriter writer;
  // The steps short-circuit: a failed open or write never reaches Commit, which is the step that
  // replaces the old file.
  if (writer.Open(path) && writer.Write(text) && writer.Commit()) return true;
  if (error) *error = writer.Error();
  writer.Abort();
  return false;
}

}  // namespace

Bottle ReadBottle(const BaseBottle& b, bool spray) {
  Bottle r;
  const engine::Transform& body = BodyOf(b);
  const ForceController* controller = body.gameObject().GetComponent<ForceController>();
  // The controller's type wins; the bottle's own type is used only when the body has no
  // controller.
  r.type = controller ? controller->type : b.type;
  if (const engine::SpriteRenderer* lid = SpriteOf(b.lid)) {
    r.lid.r = lid->color().r;
    r.lid.g = lid->color().g;
    r.lid.b = lid->color().b;
    // scaleX and scaleY hold the sprite's size, not the transform's scale.
    r.lid.scaleX = lid->size().x;
    r.lid.scaleY = lid->size().y;
  }
  BottleBody& out = r.bottleBody;
  WriteLocalPose(body, out);
  // Only sprays record the transform's scale; for the other kinds sx and sy are left as
  // WriteLocalPose set them or at their defaults.
  if (spray) {
    out.sx = body.localScale().x;
    out.sy = body.localScale().y;
  }
  if (const engine::SpriteRenderer* sprite = SpriteOf(&body)) {
    out.r = sprite->color().r;
    out.g = sprite->color().g;
    out.b = sprite->color().b;
    out.scaleX = sprite->size().x;
    out.scaleY = sprite->size().y;
  }
  if (const auto* rb = body.gameObject().GetComponent<engine::Rigidbody2D>()) {
    out.freezeConstraints = rb->constraints();
    // freezeZ is a bit test on the mask stored above, so a body that freezes its position as well
    // as its rotation still sets it.
    out.freezeZ = (rb->constraints() & engine::FreezeRotation) != 0;
  }
  return r;
}

Star ReadStar(const StarObject& pickup) {
  Star s;
  // The search includes inactive children, so a StarCheck that is switched off still marks the
  // pickup as a star.
  s.isStar = pickup.gameObject().GetComponentInChildren<StarCheck>(true) != nullptr;
  s.type = pickup.type;
  // Pose and size are read from the inner part when there is one, while type, speed and moving
  // time come from the pickup itself.
  const engine::Transform* part = pickup.starObj ? pickup.starObj : &pickup.transform();
  WriteLocalPose(*part, s);
  if (const engine::SpriteRenderer* sprite = SpriteOf(part)) {
    s.scaleX = sprite->size().x;
    s.scaleY = sprite->size().y;
  }
  s.speed = {pickup.speed.x, pickup.speed.y};
  s.timeMoving = pickup.star.timeMoving;
  return s;
}

void SaveLevelManager::Start() {
  if (saveToolObject) saveToolObject->SetActive(false);
  if (topButtonsObject) topButtonsObject->SetActive(true);
  if (btnToolObject) btnToolObject->SetActive(false);
}

void SaveLevelManager::showSaveTool() {
  // The old state is read before anything changes, and the top buttons and gem counter get the
  // opposite of the panel: with the panel open, shown is true, so the panel closes and the other
  // two appear.
  const bool shown = saveToolObject && saveToolObject->activeSelf();
  if (saveToolObject) saveToolObject->SetActive(!shown);
  if (topButtonsObject) topButtonsObject->SetActive(shown);
  if (objGems) objGems->SetActive(shown);
}

std::string SaveLevelManager::NameText() const {
  if (levelName && !levelName->text().empty()) return levelName->text();
  const GamePopTopManager* pointer = GamePopTopManager::Instance();
  return std::to_string(pointer ? pointer->currentLevel : 1);
}

std::optional<int> SaveLevelManager::SaveNumber() const { return ParseLevelNumber(NameText(), LevelCount()); }

SaveOutcome SaveLevelManager::OnClickSaveButton() {
  SaveOutcome outcome;
  const std::string name = NameText();
  // Read once, so the range check, the message and the test for an added level all use the same
  // count. With 40 levels, "41" is accepted as a new level and "42" is refused.
  const int count = LevelCount();
  const std::optional<int> number = ParseLevelNumber(name, count);
  if (!number) {
    outcome.message =
        "Not saved: the level name must be a whole number from 1 to " + std::to_string(count + 1);
    Logger::Error(outcome.message + " (got \"" + name + "\")", kTag);
    return outcome;
  }
  const std::string streaming = engine::Storage::Instance().folders.StreamingAssetsPath();
  // Tested before any file is touched, because the writer needs a file path and cannot write to a
  // URL.
  if (engine::DataFolders::IsUrl(streaming)) {
    outcome.message = "Not saved: the streaming assets are a URL (" + streaming +
                      "); run from a plain folder to write levels";
    Logger::Error(outcome.message, kTag);
    return outcome;
  }
  outcome.number = *number;
  outcome.path = LoadLevelManager::PathOf(LevelFileName(*number));
  std::string error;
  if (!SaveLevel(outcome.path, &error)) {
    outcome.message = "Not saved: " + LevelFileName(*number) + " could not be written (" + error + ")";
    return outcome;
  }
  // One past the last: the index counts the new level.
  if (*number == count + 1) {
    // The index is raised only after the level file is written, so a failed level write cannot
    // leave it counting a level without a file. If this step fails, the level file stays but ok
    // remains false.
    if (!WriteIndex(count + 1, &error)) {
      outcome.message =
          "Saved " + LevelFileName(*number) + ", but the index could not be raised (" + error + ")";
      return outcome;
    }
  }
  outcome.ok = true;
  outcome.message = "Saved " + LevelFileName(*number);
  return outcome;
}

bool SaveLevelManager::WriteIndex(int levels, std::string* error) {
  const std::string path = LoadLevelManager::PathOf(std::string(kLevelIndexFileName));
  if (!WriteWhole(path, WriteLevelData(LevelData{levels}), error)) {
    Logger::Error("cannot write " + path + ": " + (error ? *error : std::string()), kTag);
    return false;
  }
  // The loader's count changes only after the file is written, so a failed write leaves the old
  // count in memory as well.
  if (LoadLevelManager* loader = LoadLevelManager::Instance()) loader->levelData.levels = levels;
  Logger::Important("the index now counts " + std::to_string(levels) + " levels", kTag);
  return true;
}

bool SaveLevelManager::OnClickTryButton() {
  if (!levelName) return false;
  // Reads the box directly rather than through NameText, so an empty box is refused instead of
  // replaying the current level.
  const std::optional<int> number = ParseLevelNumber(levelName->text(), LevelCount());
  // ParseLevelNumber also accepts one past the last, which can be saved but not played yet: with
  // 40 levels, 41 stops here.
  if (!number || *number > LevelCount()) return false;
  GamePopTopManager* pointer = GamePopTopManager::Instance();
  InGameManager* manager = InGameManager::Instance();
  if (!pointer || !manager) return false;
  // OnReplayLevel takes no number, so the current level must be set first.
  pointer->UpdateCurrentLevel(*number);
  manager->OnReplayLevel();
  return true;
}

Level SaveLevelManager::ReadScene() {
  // Starting from an empty record keeps a second save from appending the same objects again.
  level = Level{};
  level.levelName = "level" + NameText();
  // A valid number replaces the raw text, so "007" is named from 7; a name that is not valid, such
  // as "abc", stays as "levelabc".
  if (const std::optional<int> n = SaveNumber()) level.levelName = LevelName(*n);
  SaveWine();
  SaveMilk();
  SaveCoke();
  SaveEnergy();
  SaveSpray();
  SaveSoda();
  SaveStar();
  SavePlatform();
  SaveTeleport();
  SaveWinds();
  SaveGates();
  SaveBouncy();
  return level;
}

bool SaveLevelManager::SaveLevel(const std::string& filePath, std::string* error) {
  ReadScene();
  const std::string json = WriteLevel(level);
  // A local string, so the log has the reason even when the caller passes no error pointer.
  std::string why;
  if (!WriteWhole(filePath, json, &why)) {
    Logger::Error("cannot write " + filePath + ": " + why + "; the old file is kept", kTag);
    if (error) *error = why;
    return false;
  }
  Logger::Important("Save Json - " + NameText() + " : " + json, kTag);
  return true;
}

// Makes one pass over all the bottles for a single kind. It clears found but not into, which
// relies on the reset in ReadScene; after that, found[i] is the scene object behind into[i].
void SaveLevelManager::SaveBottles(const char* word, std::vector<Bottle>& into,
                                   std::vector<engine::Ref<BaseBottle>>& found) {
  found.clear();
  const std::optional<BottleKind> wanted = BottleKindFromWord(word);
  for (BaseBottle* b : Under<BaseBottle>(parentBottles)) {
    // Two empty optionals compare equal, so the word must name a known kind for bottles without
    // one to be left out.
    if (KindOf(*b) != wanted) continue;
    found.emplace_back(b);
    into.push_back(ReadBottle(*b, wanted == BottleKind::Spray));
  }
}

void SaveLevelManager::SaveWine() { SaveBottles("wine", level.wine, wineBottles); }
void SaveLevelManager::SaveMilk() { SaveBottles("milk", level.milk, milkBottles); }
void SaveLevelManager::SaveCoke() { SaveBottles("coke", level.coke, cokeBottles); }
void SaveLevelManager::SaveEnergy() { SaveBottles("energy", level.energy, energyBottles); }
void SaveLevelManager::SaveSpray() { SaveBottles("spray", level.spray, sprayBottles); }
void SaveLevelManager::SaveSoda() { SaveBottles("soda", level.soda, sodaBottles); }

// Stars have a container of their own, and ReadStar builds each record here, whereas the
// environment objects below supply theirs.
void SaveLevelManager::SaveStar() {
  stars.clear();
  for (StarObject* s : Under<StarObject>(parentStars)) {
    stars.emplace_back(s);
    level.star.push_back(ReadStar(*s));
  }
}

// Platforms, teleports, winds, gates and bouncy objects share one container, and each method picks
// out its own component type. Inactive objects are not found, so hiding one before a save drops it
// from the level.
void SaveLevelManager::SavePlatform() {
  platforms.clear();
  for (PlatformObject* p : Under<PlatformObject>(parentEnviroments)) {
    platforms.emplace_back(p);
    level.platform.push_back(p->getPlatformData());
  }
}

void SaveLevelManager::SaveTeleport() {
  teleports.clear();
  for (TeleportObject* t : Under<TeleportObject>(parentEnviroments)) {
    teleports.emplace_back(t);
    level.teleport.push_back(t->GetData());
  }
}

void SaveLevelManager::SaveWinds() {
  winds.clear();
  for (WindsObject* w : Under<WindsObject>(parentEnviroments)) {
    winds.emplace_back(w);
    level.winds.push_back(w->GetData());
  }
}

// Records follow hierarchy order, so reordering gates in the scene reorders them in the file.
void SaveLevelManager::SaveGates() {
  gates.clear();
  for (GateObject* g : Under<GateObject>(parentEnviroments)) {
    gates.emplace_back(g);
    level.gates.push_back(g->GetData());
  }
}

void SaveLevelManager::SaveBouncy() {
  bouncies.clear();
  for (BouncyObject* b : Under<BouncyObject>(parentEnviroments)) {
    bouncies.emplace_back(b);
    level.bouncies.push_back(b->GetData());
  }
}

}  // namespace capshot
