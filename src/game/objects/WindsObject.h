#pragma once

#include "engine/core/Component.h"
#include "game/levels/Level.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace capshot {

// A wind zone: placed, scaled and turned from its record. The push itself is the zone's area
// effector, which blows along the zone's own x axis, so turning the zone turns the wind.
class WindsObject : public engine::Component {
 public:
  // Authored.
  engine::Transform* platformObj = nullptr;  // the zone
  engine::SpriteRenderer* _sprite = nullptr;
  engine::Collider2D* platformcollider = nullptr;
  WindData windData;

  void SetData(const WindData& data);
  WindData GetData() const;

 protected:
  void OnEnable() override;

 private:
  void WaitAndPlace();

  bool placePending_ = false;
  engine::TaskId placeTask_ = 0;
};

}  // namespace capshot
