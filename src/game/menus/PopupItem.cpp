/*
 * Sends a popup's close button to the manager, which hides the top popup and parks it undestroyed.
 */
#include "game/menus/PopupItem.h"

#include "game/menus/UIManager.h"

namespace capshot {

void PopupItem::OnCloseButton() {
  if (UIManager* manager = UIManager::Instance()) manager->PopPopup(false);
}

}  // namespace capshot
