#pragma once

#include "game/menus/MenuItem.h"
#include "game/play/BottleStoreManager.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace capshot {

// The bottle store on the menu stack.
class BottleStoreMenu : public MenuItem {
 public:
  MenuType GetMenuType() const override { return MenuType::BOTTLE_STORE_MENU; }
};

// Builds the bottle store: the bottle preview (a camera of its own drawing the displayed bottle into
// a picture of the screen), the tabs, the face and colour list, the theme grid and the shop, and the
// store's popups.
struct BottleStoreScreen {
  // Where the preview bottle stands in the scene: far to the side of every level and of the home
  // screen, inside the height band where bottles stay in play.
  static constexpr float kPreviewX = 1000;
  static constexpr float kPreviewCameraSize = 2.3f;
  static constexpr int kPreviewPixels = 560;

  // Registers the screen and its popups with the menu stack (made here when there is none yet).
  static void Register(engine::World& world);
  // Opens the store on a tab over the screen `from` (if any), which is hidden until the store closes;
  // `spendLastUnlock` as BottleStoreManager::Open has it.
  static void Open(BottleStoreManager::TabPos tab, engine::GameObject* from, bool spendLastUnlock = false);
  // Back: the top popup of the store, else the store itself, back to where it was opened from.
  static void Close();
};

}  // namespace capshot
