/*
 * Passes a teleport's record to its two ends and carries a lid to outPosition in a task that spans
 * two frame ends. isTransport is set before the task starts and turns away other lids until it
 * finishes.
 */
#include "game/objects/TeleportObject.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/SoundManager.h"
#include "game/objects/TeleportInOutObject.h"

namespace capshot {

void TeleportObject::SetData(const TeleportObjectData& data) {
  _teleportData = data;
  if (_inputObject) _inputObject->SetData(data.inputObject);
  if (_outputObject) _outputObject->SetData(data.outputObject);
}

TeleportObjectData TeleportObject::GetData() const {
  // Starts from the stored record, so an end that is not set keeps its stored data.
  TeleportObjectData d = _teleportData;
  if (_inputObject) d.inputObject = _inputObject->GetData();
  if (_outputObject) d.outputObject = _outputObject->GetData();
  return d;
}

void TeleportObject::OnTransportObject(engine::GameObject* obj) {
  if (isTransport || !obj || !obj->IsAlive()) return;
  isTransport = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->OnTeleport();
  // The lambda captures nothing: parameters are kept in the coroutine's frame, while captures
  // would be gone with the temporary lambda at the first wait. The Ref shows whether the lid
  // outlived the wait.
  StartTask([](TeleportObject* self, engine::Ref<engine::GameObject> carried) -> engine::Task {
    // The contact callbacks of this step are still running; move the lid once they are done.
    co_await engine::EndOfFrame();
    if (carried && self->outPosition) {
      const engine::Vec3 out = self->outPosition->position();
      if (auto* rb = carried->GetComponent<engine::Rigidbody2D>()) rb->SetPosition(out.xy());
      // The transform is moved along with the body and keeps the lid's own z.
      carried->transform().SetPosition({out.x, out.y, carried->transform().position().z});
    }
    co_await engine::EndOfFrame();
    // Reached even if the lid is gone or outPosition is unset, so the teleport always opens again.
    self->isTransport = false;
  }(this, engine::Ref<engine::GameObject>(obj)));
}

}  // namespace capshot
