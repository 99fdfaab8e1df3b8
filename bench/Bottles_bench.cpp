// One frame of a play scene (8 bottles resting on a floor, 10 stars) against a bare Box2D world
// holding the same bodies and shapes, stepped once.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ArtLibrary.h"
#include "game/levels/LoadLevelManager.h"
#include "game/levels/PhysicLookup.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/ForceController.h"
#include "game/objects/LevelReport.h"
#include "game/objects/StarObject.h"
#include "game/templates/BottleTemplates.h"
#include "game/templates/PickupTemplates.h"

namespace {

using capshot::BottleTemplates;

class LiveLevel : public capshot::LevelReport {
 public:
  bool GameStart() const override { return true; }
  void MakeAShoot() override {}
  void SetMoreMovingObject(bool) override {}
  void UpdateScoreText(int) override {}
  void CheckEndGame() override {}
  void BreakBottle(engine::GameObject*) override {}
};

// Template names (the soda templates are named apart from their art folders).
const char* const kBottles[8] = {"wine_0",      "soda1",     "milk_0", "cokeleft",
                                 "energyright", "sprayleft", "wine_1", "soda3"};

void BM_BottleSceneFrame(benchmark::State& state) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
  LiveLevel level;
  capshot::LevelReport::Install(&level, nullptr);
  BottleTemplates::Register(world);
  capshot::PickupTemplates::Register(world);
  auto table = capshot::LoadLevelManager::Instance()->DataPhysic();
  engine::GameObject* floor = world.scene().CreateObject("Floor");
  floor->transform().SetPosition({0, -2.0f, 0});
  floor->AddComponent<engine::BoxCollider2D>()->SetSize({60, 1});
  for (int i = 0; i < 8; ++i) {
    engine::GameObject* o = world.Instantiate(kBottles[i]);
    if (!o) {  // a renamed template: report it, and let the rest of the suite run
      state.SkipWithError((std::string("no bottle template ") + kBottles[i]).c_str());
      return;
    }
    capshot::Bottle record;
    record.type = o->GetComponent<capshot::BaseBottle>()->type;
    record.bottleBody.x = -10.5f + 3.0f * static_cast<float>(i);
    record.bottleBody.scaleX = 1;
    record.bottleBody.scaleY = 2;
    record.lid.scaleX = record.lid.scaleY = 0.3f;
    std::string kind;
    for (const auto& v : BottleTemplates::Variants())
      if (v.templateName == kBottles[i]) kind = capshot::WordOf(v.kind);
    o->GetComponent<capshot::BaseBottle>()->Init(record, *capshot::GetPhysicValue(table, kind));
  }
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* s = world.Instantiate(capshot::PickupTemplates::kStar);
    capshot::Star star;
    star.isStar = true;
    star.x = -9.0f + 2.0f * static_cast<float>(i);
    star.y = 5;
    star.scaleX = star.scaleY = 1;
    s->GetComponent<capshot::StarObject>()->Init(star);
  }
  world.RunFrames(1, 0.02);
  for (auto* c : world.scene().FindObjectsOfType<capshot::ForceController>()) c->InitPhysic();
  world.RunFrames(100, 0.02);  // settled on the floor
  for (auto _ : state) world.RunFrame(0.02);
}
BENCHMARK(BM_BottleSceneFrame)->Unit(benchmark::kMicrosecond);

// The same bodies in plain Box2D: 8 dynamic bottles of about the same number of convex pieces, their
// lids and touch sensors, 10 static star sensors and a floor.
void BM_BottleSceneBareBox2D(benchmark::State& state) {
  b2World world({0, -9.81f});
  b2BodyDef groundDef;
  groundDef.position = {0, -2.0f};
  b2PolygonShape groundBox;
  groundBox.SetAsBox(30, 0.5f);
  world.CreateBody(&groundDef)->CreateFixture(&groundBox, 0);
  for (int i = 0; i < 8; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {-10.5f + 3.0f * static_cast<float>(i), 0};
    def.gravityScale = 3;
    b2Body* body = world.CreateBody(&def);
    for (int piece = 0; piece < 10; ++piece) {  // a bottle outline splits into about ten pieces
      b2PolygonShape shape;
      shape.SetAsBox(0.45f, 0.14f, {0, -1.35f + 0.28f * static_cast<float>(piece)}, 0);
      body->CreateFixture(&shape, 1);
    }
    b2PolygonShape lid;
    lid.SetAsBox(0.15f, 0.12f, {0, 1.6f}, 0);
    body->CreateFixture(&lid, 1);
    b2PolygonShape touch;
    touch.SetAsBox(0.65f, 1.65f);
    b2FixtureDef sensor;
    sensor.shape = &touch;
    sensor.isSensor = true;
    body->CreateFixture(&sensor);
  }
  for (int i = 0; i < 10; ++i) {
    b2BodyDef def;
    def.position = {-9.0f + 2.0f * static_cast<float>(i), 5};
    b2CircleShape circle;
    circle.m_radius = 0.42f;
    b2FixtureDef sensor;
    sensor.shape = &circle;
    sensor.isSensor = true;
    world.CreateBody(&def)->CreateFixture(&sensor);
  }
  for (int i = 0; i < 100; ++i) world.Step(0.02f, 8, 3);
  for (auto _ : state) world.Step(0.02f, 8, 3);
}
BENCHMARK(BM_BottleSceneBareBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace
