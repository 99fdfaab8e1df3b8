/*
 * Passes pointer clicks to the listeners while the button can be pressed.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick_.Invoke();
}

}  // namespace engine
