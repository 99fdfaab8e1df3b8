/*
 * Disables the button on its own object and recolours the listed objects.
 */
#include "game/ui/ButtonAnimationInactive.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace capshot {

void ButtonAnimationInactive::OnDisableMe() {
  // An object without a Button still gets its listed pictures tinted.
  if (engine::Button* button = GetComponent<engine::Button>()) button->SetInteractable(false);
  for (const engine::Ref<engine::GameObject>& object : listColorObject) {
    // Unset entries in the list are skipped.
    if (!object) continue;
    for (engine::Image* image : object->GetComponents<engine::Image>()) image->SetColor(inactiveColor);
    for (engine::Text* text : object->GetComponents<engine::Text>()) text->SetColor(inactiveColor);
  }
}

}  // namespace capshot
