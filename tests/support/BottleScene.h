/*
 * Builds a play scene where tests can drop bottles, start play and read back what happened. The
 * constructor adds the systems to the world first, then the templates, then the sounds. A test
 * adds its bottles and a floor, calls GoLive to start the bottles' physics, and steps the world.
 * Results come back two ways: the play objects call the recorder, which keeps counts and lists in
 * call order, and Plays asks the audio system how often a clip was played.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphics.h"
#include "game/audio/SoundManager.h"
#include "game/levels/LoadLevelManager.h"
#include "game/levels/PhysicLookup.h"
#include "game/looks/CharacterDataController.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/ForceController.h"
#include "game/objects/LevelReport.h"
#include "game/templates/BottleTemplates.h"
#include "game/templates/FaceTemplates.h"
#include "game/templates/PickupTemplates.h"
#include "support/GameWorld.h"

namespace capshot::test {

// What the play objects told the level.
class ReportRecorder : public LevelReport {
 public:
  // GameStart answers with this; clear it to play against a level that is not running.
  bool live = true;
  int shots = 0;
  std::vector<bool> moving;
  std::vector<int> scores;
  int endChecks = 0;
  std::vector<std::string> broken;

  bool GameStart() const override { return live; }
  void MakeAShoot() override { ++shots; }
  void SetMoreMovingObject(bool ismore) override { moving.push_back(ismore); }
  void UpdateScoreText(int score) override { scores.push_back(score); }
  void CheckEndGame() override { ++endChecks; }
  // A null object is kept as "?", so the list still has one entry per call.
  void BreakBottle(engine::GameObject* obj) override { broken.push_back(obj ? obj->name() : "?"); }
};

// One play scene: real Box2D, the dummy audio driver with the bottle sounds on a sound manager,
// headless graphics, the built-in tuning table, the bottle and pickup templates and a report recorder.
class BottleScene {
 public:
  BottleScene() {
    engine::World& w = world();
    w.AddSystem(std::make_unique<engine::AudioSystem>(w, engine::AudioSystemOptions{.driver = "dummy"}));
    w.AddSystem(std::make_unique<engine::PhysicsWorld2D>(w));
    engine::InstallHeadlessGraphics(w);
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
    LevelReport::Install(&report, nullptr);
    table = LoadLevelManager::Instance()->DataPhysic();
    FaceTemplates::Register(w);
    BottleTemplates::Register(w);
    w.scene().CreateObject("Looks")->AddComponent<CharacterDataController>();
    PickupTemplates::Register(w);
    MakeSounds();
  }

  engine::World& world() { return game.world(); }
  engine::AudioSystem& audio() { return *world().GetSystem<engine::AudioSystem>(); }
  engine::PhysicsWorld2D& physics() { return *world().GetSystem<engine::PhysicsWorld2D>(); }

  // A bottle from its template, placed by its builder as the level manager does.
  engine::GameObject* AddBottle(const std::string& templateName, engine::Vec2 at, float rotationZ = 0,
                                const std::string& name = "") {
    engine::GameObject* o = world().Instantiate(templateName);
    // A failed build leaves no record behind, so the indices of later bottles are unaffected.
    if (!o) return nullptr;
    // Renamed before InitRecord, which reads the kind out of the name.
    if (!name.empty()) o->SetName(name);
    Bottle record;
    record.type = o->GetComponent<BaseBottle>()->type;
    record.bottleBody.x = at.x;
    record.bottleBody.y = at.y;
    record.bottleBody.rotationZ = rotationZ;
    const auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    // Scales come from the template's own sprites, so bottle and lid are initialised at the sizes
    // they already have.
    record.bottleBody.scaleX = sprite->size().x;
    record.bottleBody.scaleY = sprite->size().y;
    const auto* lidSprite =
        o->GetComponent<ForceController>()->_libObject->GetComponent<engine::SpriteRenderer>();
    record.lid.scaleX = lidSprite->size().x;
    record.lid.scaleY = lidSprite->size().y;
    // Stored before the lid is named, because the index is the count less one: the third bottle
    // gets 2.
    records.push_back(record);
    InitRecord(o, record);
    // Named as the level build names them: the lid's name and the bottle's index.
    o->GetComponent<ForceController>()->NameLid(static_cast<int>(records.size()) - 1);
    return o;
  }

  // Chooses the tuning row by name. A later matching variant replaces an earlier one, so a name
  // holding two kinds' words takes the variant listed last; no match falls back to "wine". The row
  // is dereferenced at once, so the table must have it.
  void InitRecord(engine::GameObject* o, const Bottle& record) {
    std::string kind;
    for (const auto& v : BottleTemplates::Variants()) {
      const std::string word(BottleKinds::Info(v.kind).word);
      if (o->name().find(word) != std::string::npos || v.templateName == o->name()) kind = word;
    }
    o->GetComponent<BaseBottle>()->Init(record, *GetPhysicValue(table, kind.empty() ? "wine" : kind));
  }

  // A static floor: a wide box whose top is at y.
  engine::GameObject* Floor(float y, float width = 60) {
    engine::GameObject* o = world().scene().CreateObject("Floor");
    // The box is 1 high and placed by its centre: for y = -3 the centre is -3.5 and the box spans
    // -4 to -3.
    o->transform().SetPosition({0, y - 0.5f, 0});
    o->AddComponent<engine::BoxCollider2D>()->SetSize({width, 1});
    return o;
  }

  // Play starts: the row goes on every bottle and the placement task runs.
  void GoLive() {
    world().RunFrames(1);
    for (ForceController* c : world().scene().FindObjectsOfType<ForceController>()) c->InitPhysic();
    world().RunFrames(3);
  }

  // audio() is not const, so the cast lets a const scene be asked for the count.
  int Plays(const std::string& clip) const { return const_cast<BottleScene*>(this)->audio().PlayCount(clip); }

  GameWorld game;
  ReportRecorder report;
  DataPhysicPtr table;
  std::vector<Bottle> records;
  SoundManager* sound = nullptr;

 private:
  void MakeSounds() {
    engine::GameObject* o = world().scene().CreateObject("SoundManager");
    sound = o->AddComponent<SoundManager>();
    // The clip name names both the child object and its file: "wings" loads
    // assets/sounds/wings.ogg.
    auto player = [&](const std::string& clip) {
      engine::GameObject* p = world().scene().CreateObject(clip, o);
      auto* source = p->AddComponent<engine::AudioSource>();
      source->SetClip(
          engine::AudioClip::Load(std::string(CAPSHOT_SOURCE_DIR) + "/assets/sounds/" + clip + ".ogg"));
      return SoundManager::Player(source);
    };
    sound->glassHit1 = player("glassHit1");
    sound->glassHit2 = player("glassHit2");
    sound->glassHit3 = player("glassHit3");
    sound->canOpen = player("canOpen");
    sound->milkOpen = player("milkOpen");
    sound->wings = player("wings");
    sound->spray = player("spray");
    sound->redbull = player("redbull");
    sound->Gems = player("Gems");
    // Each list gets a single player, so a pick from it can only land on that clip.
    sound->bottleOpen = {player("bottleOpen_1")};
    sound->wineVoice = {player("wineVoice_1")};
    sound->listStars = {player("listStars_1")};
  }
};

}  // namespace capshot::test
