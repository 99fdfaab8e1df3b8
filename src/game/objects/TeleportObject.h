#pragma once

#include "engine/core/Component.h"
#include "game/levels/Level.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace capshot {

class TeleportInOutObject;

// A teleport pair: a moving lid that enters the entry reappears at the exit, keeping its velocity
// and spin. One carry at a time; a second lid arriving while one is carried stays where it is.
class TeleportObject : public engine::Component {
 public:
  // Authored.
  TeleportObjectData _teleportData;
  TeleportInOutObject* _inputObject = nullptr;
  TeleportInOutObject* _outputObject = nullptr;
  engine::Transform* outPosition = nullptr;  // where carried objects reappear
  bool isTransport = false;                  // a carry is running

  void SetData(const TeleportObjectData& data);
  TeleportObjectData GetData() const;
  // Carries `obj` (a lid) to outPosition at the end of this frame, unless a carry is running.
  void OnTransportObject(engine::GameObject* obj);
};

}  // namespace capshot
