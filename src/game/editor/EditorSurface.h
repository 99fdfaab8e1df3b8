#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerReceiver.h"

namespace capshot {

class LevelEditor;

// The editor's surface over the level: presses, drags and releases on it go to the editor (a mouse
// acts as a finger).
class EditorSurface : public engine::Component, public engine::PointerReceiver {
 public:
  LevelEditor* editor = nullptr;
  uint32_t HandledPointerEvents() const override { return engine::PointerEvents::kAll; }

 protected:
  bool WantsPointer() const override { return true; }
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
};

}  // namespace capshot
