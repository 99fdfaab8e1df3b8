/*
 * Answers false while no Boot exists, so callers need no null test.
 */
#include "game/boot/BootLoaded.h"

#include "game/boot/Boot.h"

namespace capshot {

bool IsBootLoaded() {
  const Boot* boot = Boot::Instance();
  return boot && boot->IsBootLoaded();
}

}  // namespace capshot
