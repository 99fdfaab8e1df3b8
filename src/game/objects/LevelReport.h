#pragma once

#include "engine/core/World.h"

namespace engine {
class GameObject;
}

namespace capshot {

// What the play objects (bottles, lids, pickups, level objects) tell the level and ask of it. The
// level manager answers in the game; a test scene can answer with a small recorder of its own.
class LevelReport {
 public:
  virtual ~LevelReport() = default;

  // The level is built and live: touches and motion only happen while it is.
  virtual bool GameStart() const = 0;
  // A bottle made its one shot (its lid was released).
  virtual void MakeAShoot() = 0;
  // A lid started moving (true) or came to rest or left the play area (false).
  virtual void SetMoreMovingObject(bool ismore) = 0;
  // A pickup was collected; `score` is the number of stars still in the level.
  virtual void UpdateScoreText(int score) = 0;
  // After a star pickup: ends the attempt when enough stars are in.
  virtual void CheckEndGame() = 0;
  // A glass bottle broke.
  virtual void BreakBottle(engine::GameObject* obj) = 0;
  // A pickup may still be taken: the level is live and not yet passed.
  virtual bool TakesPickups() const { return GameStart(); }

  // The one that answers in the current world, or nullptr.
  static LevelReport* Current() {
    engine::World* w = engine::World::CurrentOrNull();
    auto* slot = w ? w->FindPlainSingleton<Slot>() : nullptr;
    return slot && slot->alive() ? slot->report : nullptr;
  }
  // Installs `report` for the current world; `life` tells when it is gone (a component's token).
  static void Install(LevelReport* report, engine::LifeToken life) {
    engine::World& w = engine::World::Current();
    Slot* slot = w.FindPlainSingleton<Slot>();
    if (!slot) slot = &w.EmplacePlainSingleton<Slot>();
    slot->report = report;
    slot->life = std::move(life);
  }

 private:
  struct Slot {
    LevelReport* report = nullptr;
    engine::LifeToken life;
    bool alive() const { return report && (!life || life->alive); }
  };
};

}  // namespace capshot
