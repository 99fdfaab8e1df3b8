#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/events/EventChannels.h"

namespace engine {
class Animator;
class Collider2D;
class GameObject;
}  // namespace engine

namespace capshot {

class StarObject;

// A star pickup: the first lid through it collects it once, counts it towards the level and may end
// the level; the star plays its "collect" state and is gone 1.5 s later.
class StarCheck : public engine::Component {
 public:
  static constexpr const char* kCollectState = "collect";
  static constexpr float kRemoveDelay = 1.5f;

  engine::Animator* animator = nullptr;  // authored
  StarObject* starObj = nullptr;         // authored
  engine::GameObject* particleObj = nullptr;
  engine::Template particleTemplate;
  int type = 0;
  int starEachLevel = 0;
  bool isGetTheStar = false;

  // The trigger rule; the pickup's trigger collider sits on its visible child and hands its
  // entries here (PickupTrigger).
  void HandleTriggerEnter(engine::Collider2D& other);
  void UpdateScore();

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { HandleTriggerEnter(other); }

 private:
  engine::Task RemoveLater();
};

// A gem pickup: the first lid through it adds one gem to the balance.
class GemsCheck : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  StarObject* starObj = nullptr;
  engine::GameObject* particleObj = nullptr;
  engine::Template particleTemplate;
  int type = 0;
  bool isGetGem = false;
  BasicEvent* GemChangeEvent = nullptr;  // authored; the project's channel when unset

  void HandleTriggerEnter(engine::Collider2D& other);
  void UpdateScore();

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { HandleTriggerEnter(other); }

 private:
  engine::Task RemoveLater();
};

// On the visible child of a pickup that carries the trigger collider: passes what enters to the
// pickup's star or gem rule above it.
class PickupTrigger : public engine::Component {
 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace capshot
