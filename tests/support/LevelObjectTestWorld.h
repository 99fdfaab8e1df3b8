#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/SoundManager.h"
#include "game/objects/LevelReport.h"
#include "game/templates/LevelObjectTemplates.h"
#include "support/GameWorld.h"

namespace capshot::test {

// Answers for the level: the level is live unless a test says otherwise.
class LevelRecorder : public LevelReport {
 public:
  bool started = true;
  bool GameStart() const override { return started; }
  void MakeAShoot() override {}
  void SetMoreMovingObject(bool) override {}
  void UpdateScoreText(int) override {}
  void CheckEndGame() override {}
  void BreakBottle(engine::GameObject*) override {}
};

// A headless game world (real preferences in a temporary folder) with real Box2D, the level
// object templates and a live level, stepped one physics step per frame so times are exact.
class LevelObjectTestWorld {
 public:
  static constexpr double kFrame = 0.02;

  GameWorld game;
  engine::World& world = game.world();
  engine::PhysicsWorld2D& physics = world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  LevelRecorder level;
  engine::GameObject* environments = nullptr;

  LevelObjectTestWorld() {
    RegisterLevelObjectTemplates(world);
    LevelReport::Install(&level, nullptr);
    environments = world.scene().CreateObject("parentEnviroments");
  }

  // The sound manager with the level objects' two players, on the dummy audio driver.
  engine::AudioSystem* audio = nullptr;
  SoundManager* sound = nullptr;
  void InstallSound() {
    audio = &world.AddSystem(
        std::make_unique<engine::AudioSystem>(world, engine::AudioSystemOptions{.driver = "dummy"}));
    sound = world.scene().CreateObject("SoundManager")->AddComponent<SoundManager>();
    sound->teleport = Player("teleport");
    sound->bouncy = Player("bouncy");
  }
  engine::AudioSource* Player(const std::string& name) {
    engine::GameObject* o = world.scene().CreateObject(name, &sound->gameObject());
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetClip(
        engine::AudioClip::Load(std::string(CAPSHOT_SOURCE_DIR) + "/assets/sounds/" + name + ".ogg"));
    return source;
  }
  int Plays(const std::string& clip) const { return audio ? audio->PlayCount(clip) : 0; }

  // Builds a template the way the level manager does: at the origin under the container.
  engine::GameObject* Build(const std::string& name) { return world.Instantiate(name, environments); }

  void Run(double seconds) { world.RunSeconds(seconds, kFrame); }
  void Frames(int n) { world.RunFrames(n, kFrame); }

  // A free lid in flight: tag "lid", its own dynamic body with continuous collision, no gravity.
  engine::GameObject* Lid(const std::string& name, engine::Vec2 at, engine::Vec2 velocity,
                          float radius = 0.15f) {
    engine::GameObject* lid = world.scene().CreateObject(name);
    lid->SetTag("lid");
    lid->transform().SetPosition({at.x, at.y, 0});
    auto* rb = lid->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(1.2f);
    rb->SetContinuousCollision(true);
    rb->SetAngularDrag(0);
    lid->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    rb->SetVelocity(velocity);
    return lid;
  }

  // Any other dynamic body.
  engine::GameObject* Ball(const std::string& name, engine::Vec2 at, float radius = 0.2f,
                           float gravityScale = 1) {
    engine::GameObject* ball = world.scene().CreateObject(name);
    ball->transform().SetPosition({at.x, at.y, 0});
    auto* rb = ball->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(gravityScale);
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return ball;
  }

  static engine::Rigidbody2D& Body(engine::GameObject* o) { return *o->GetComponent<engine::Rigidbody2D>(); }
  static engine::Vec2 Pos(engine::GameObject* o) { return o->transform().position().xy(); }
};

}  // namespace capshot::test
