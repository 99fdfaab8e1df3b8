#pragma once

#include "engine/core/Component.h"
#include "game/levels/Level.h"

namespace engine {
class GameObject;
}

namespace capshot {

class TeleportObject;

// One end of a teleport, placed in world coordinates. The entry hands moving lids to its teleport;
// the exit only marks where they come out.
class TeleportInOutObject : public engine::Component {
 public:
  // Speed (per axis, units a second) above which a lid counts as moving, as the lids report it.
  static constexpr float kMovingSpeed = 0.05f;

  // Authored.
  TeleportData _data;
  bool isIn = false;  // this end is the entry
  TeleportObject* parentObject = nullptr;

  void SetData(const TeleportData& data);
  TeleportData GetData() const;

  // The free, moving lid whose collider this is (its own body, tag "lid"), or nullptr. A lid still
  // on its bottle has no body of its own and is never carried.
  static engine::GameObject* MovingLidOf(engine::Collider2D& collider);

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace capshot
