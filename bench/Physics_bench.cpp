// Stepping bodies through the engine's physics against a bare Box2D world holding the same bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// Boxes in a grid above a ground; after a second most of them rest in piles, as in a level.
void PlaceBodies(int count, const std::function<void(float, float)>& add) {
  const int columns = 20;
  for (int i = 0; i < count; ++i) add(-10.0f + (i % columns) * 1.1f, 1.0f + (i / columns) * 1.1f);
}

void BM_WrapperStep(benchmark::State& state) {
  engine::World world;
  auto& physics = world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  engine::GameObject* ground = world.scene().CreateObject("ground");
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({60, 1});
  PlaceBodies(static_cast<int>(state.range(0)), [&](float x, float y) {
    engine::GameObject* o = world.scene().CreateObject("box");
    o->transform().SetPosition({x, y});
    o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::BoxCollider2D>();
  });
  world.RunFrames(60, 0.02);
  for (auto _ : state) physics.OnFixedStep(0.02f);  // the step as the frame loop runs it
}

// The whole frame around the step: every component's lifecycle calls, tasks, tweens.
void BM_WrapperFrame(benchmark::State& state) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  engine::GameObject* ground = world.scene().CreateObject("ground");
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({60, 1});
  PlaceBodies(static_cast<int>(state.range(0)), [&](float x, float y) {
    engine::GameObject* o = world.scene().CreateObject("box");
    o->transform().SetPosition({x, y});
    o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::BoxCollider2D>();
  });
  world.RunFrames(60, 0.02);
  for (auto _ : state) world.RunFrame(0.02);  // one fixed step a frame
}

void BM_BareBox2DStep(benchmark::State& state) {
  b2World world({0, -9.81f});
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape groundShape;
  groundShape.SetAsBox(30, 0.5f);
  ground->CreateFixture(&groundShape, 0);
  PlaceBodies(static_cast<int>(state.range(0)), [&](float x, float y) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {x, y};
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 0.4f;
    body->CreateFixture(&fixture);
  });
  for (int i = 0; i < 60; ++i) world.Step(0.02f, 8, 3);
  for (auto _ : state) world.Step(0.02f, 8, 3);
}

}  // namespace

BENCHMARK(BM_WrapperStep)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_WrapperFrame)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_BareBox2DStep)->Arg(10)->Arg(100)->Arg(1000);
