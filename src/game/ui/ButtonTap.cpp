/*
 * Switches a tab's look; either reference may be left unset.
 */
#include "game/ui/ButtonTap.h"

namespace capshot {

void ButtonTap::ActiveMe(bool isActive) {
  if (imgActive) imgActive->SetActive(!isActive);
  if (imgBackground) imgBackground->SetColor(isActive ? ActiveColor : InActiveColor);
}

}  // namespace capshot
