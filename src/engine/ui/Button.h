#pragma once

#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Calls its onClick listeners when pressed and released over it without dragging, if interactable.
class Button : public Selectable {
 public:
  CallbackList<>& onClick() { return onClick_; }

 protected:
  void OnPointerClick(const PointerEvent& e) override;

 private:
  CallbackList<> onClick_;
};

}  // namespace engine
