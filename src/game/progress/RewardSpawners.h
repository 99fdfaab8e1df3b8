#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

namespace capshot {

class GemAmount;

// Bursts of reward icons, started by setting their flags (from an animation or from the code that
// pays the reward) and spawned at the next physics step.

// Stars that fly from the spawner to the star counter.
class StarSpawnAnimation : public engine::Component {
 public:
  bool starSpawn = false;
  bool spawn = false;  // the animator's "Spawn"
  std::vector<engine::Template> starFly;
  engine::GameObject* _starObj = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::Animator* anim = nullptr;

  void SpawnDisable() { spawn = false; }

 protected:
  void FixedUpdate() override;
};

// What the gem bursts share: spawning gem icons that carry `cash` gems between them to the counter.
class GemBurst : public engine::Component {
 public:
  static constexpr float kSpawnSpeed = 100.0f;

  std::vector<engine::Template> gemFly;
  engine::GameObject* _gemObj = nullptr;  // the gem counter
  engine::GameObject* gemSpawnPosition = nullptr;
  engine::RectTransform* rect = nullptr;
  // Gems the next burst carries to the counter, which holds them back until they land (0: a show
  // only). The last icon carries what does not divide evenly; a burst of no icon lands it all at once.
  int cash = 0;

  static constexpr const char* kUnlockTag = "Bottle Unlock";

 protected:
  // Spawns the first `count` templates under `parent`; returns how many it made.
  int Spawn(size_t count, engine::GameObject* parent);
  // The unlock screen's objects, found by their names.
  void FindUnlockScreenParts();
};

class GemSpawnAnimation : public GemBurst {
 public:
  bool gemSpawn = false;
  bool gemWheelSpawn = false;
  int gemWheelAmount = 0;  // icons of the next wheel burst (set by the wheel)

 protected:
  void Start() override;
  void FixedUpdate() override;
};

// The unlock screen's burst: every template, under "GemSpawnPosition".
class UnlockGemSpawnAnimation : public GemBurst {
 public:
  bool gemSpawn = false;
  int gemWheelAmount = 0;

 protected:
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace capshot
