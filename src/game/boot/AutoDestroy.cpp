/*
 * Tests the boot flag once, in Awake; a missing Boot counts as not finished.
 */
#include "game/boot/AutoDestroy.h"

#include "game/boot/Boot.h"

namespace capshot {

void AutoDestroy::Awake() {
  const Boot* boot = Boot::Instance();
  if (boot && boot->IsBootLoaded()) gameObject().scene().Destroy(&gameObject());
}

}  // namespace capshot
