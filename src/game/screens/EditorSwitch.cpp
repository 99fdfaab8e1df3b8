/*
 * Keeps one EditorSwitch per world, made on first request, and shows a ShowWhenEditor's children
 * only when that switch holds an opener.
 */
#include "game/screens/EditorSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace capshot {

EditorSwitch& EditorSwitch::Of(engine::World& world) {
  if (EditorSwitch* s = world.FindPlainSingleton<EditorSwitch>()) return *s;
  return world.EmplacePlainSingleton<EditorSwitch>();
}

// The opener is checked only here, so one installed later shows at the next enable. The object
// itself stays active and only its children are switched.
void ShowWhenEditor::OnEnable() {
  const bool available = static_cast<bool>(EditorSwitch::Of(world()).open);
  for (int i = 0; i < transform().childCount(); ++i)
    transform().GetChild(i)->gameObject().SetActive(available);
}

}  // namespace capshot
