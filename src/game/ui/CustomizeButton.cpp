/*
 * Keeps a status and uses it as the index for colour and icon art.
 */
#include "game/ui/CustomizeButton.h"

#include "engine/render/Sprite.h"

namespace capshot {

void CustomizeButton::SetEnable(bool enable) {
  // Set first, because both lookups below index by it.
  status_ = enable ? ACTIVE : INACTIVE;
  if (engine::Image* image = CustomButton.get()) image->SetColor(statusColor[status_]);
  if (engine::Image* icon = ButtonIcon.get())
    if (!statusIcon[status_].empty()) icon->SetSprite(engine::Sprite::Art(statusIcon[status_]));
}

}  // namespace capshot
