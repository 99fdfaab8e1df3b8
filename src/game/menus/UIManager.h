#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/events/EventChannels.h"
#include "game/menus/MenuDef.h"
#include "game/menus/MenuItem.h"
#include "game/menus/MenuPosition.h"

namespace capshot {

// The menu and popup stack: full-screen menus and the popups over them, each built once from its
// template on first use and parked hidden between uses. Every push and pop plays the screen's show or
// hide animation to its end before the next step; per stack one transition runs at a time and
// requests that arrive meanwhile are dropped. A transition that never ends is cut after
// transitionTimeCap seconds of unscaled time, so the stack never locks.
class UIManager : public engine::SingletonPersistent<UIManager> {
 public:
  using Callback = std::function<void()>;

  static constexpr int kSortingOrder = 50;  // above the play screen's interface
  static constexpr float kTransitionTimeCap = 3.0f;

  // The manager's object: a canvas holding the three layer holders, wired to the game's menu channels.
  // Returns the existing manager when there is one.
  static UIManager* Create(engine::World& world, int sortingOrder = kSortingOrder);

  // ---- Authored ----
  MenuTypeEvent* PushMenuEvent = nullptr;  // handed to each screen, raised when its show starts
  MenuTypeEvent* PopMenuEvent = nullptr;   // handed to each screen, raised when its hide starts
  MenuTypeEvent* MenuFocusEvent = nullptr;
  MenuTypeEvent* MenuDefocusEvent = nullptr;
  std::array<engine::Ref<engine::GameObject>, 3> PositionsTransforms;  // indexed by MenuPosition
  std::vector<MenuDef> menus;                                          // the screen registry
  float transitionTimeCap = kTransitionTimeCap;

  // Registers a screen: its builder as the object template `resourcePath` and its registry entry.
  // The builder makes the screen's root (with its MenuItem or PopupItem) under the parent it is given.
  void RegisterScreen(MenuType type, const std::string& resourcePath, engine::TemplateFactory build);

  // The screen of that type, built on first request (and again once its object was destroyed);
  // nullptr, with the reason logged, when it cannot be built.
  MenuItem* GetMenuItem(MenuType type);
  // Throws when the registry has no entry for the type.
  std::string GetMenuPath(MenuType type) const;
  void InitializeAllMenus();

  void PushMenu(MenuType type, Callback callbackDone = {}, bool popOldMenu = true,
                bool forceDestroyPopMenu = false);
  void PopMenu(bool forceDestroyPopMenu = false, Callback callbackDone = {});
  void PushPopUp(MenuType popupType, Callback callback = {});
  void PushPopup(MenuItem* popup, Callback callback = {});
  void PopPopup(bool forceDestroy = false, Callback callback = {});
  // Hides every screen and shows them again in their former order, then calls doneCallback.
  void ResetAllUI(Callback doneCallback = {});

  // Either stack in transition (or the stack being rebuilt).
  bool IsMenuInTransition() const;
  bool HasMenuOnScreen() const;
  MenuItem* GetCurrentMenu() const;
  MenuItem* GetCurrentPopup() const;
  engine::GameObject* GetOverlayTransform() const { return Holder(MenuPosition::OVERLAY); }
  engine::GameObject* Holder(MenuPosition position) const;

  // The screens shown, bottom first.
  std::vector<MenuItem*> MenusOnScreen() const;
  std::vector<MenuItem*> PopupsOnScreen() const;
  bool MenuTransitionRunning() const { return isMenuInTransition; }
  bool PopupTransitionRunning() const { return isPopupInTransition; }

 protected:
  void Awake() override;

 private:
  using Stack = std::vector<engine::Ref<MenuItem>>;

  bool MenuBusy() const { return isMenuInTransition || isRebuilding; }
  bool PopupBusy() const { return isPopupInTransition || isRebuilding; }
  static void Prune(Stack& stack);
  static MenuItem* Top(const Stack& stack);
  static bool Holds(const Stack& stack, const MenuItem* screen);
  void Place(MenuItem& screen, MenuPosition position);
  void Raise(MenuTypeEvent* channel, MenuType type);
  // The top popup, else the top menu, gains focus.
  void FocusFront();

  engine::Task MenuPushTask(engine::Ref<MenuItem> menu, bool popOldMenu, bool forceDestroyPopMenu,
                            Callback done);
  engine::Task MenuPopTask(engine::Ref<MenuItem> menu, bool forceDestroyPopMenu, Callback done);
  engine::Task HideMenu(engine::Ref<MenuItem> menu, bool forceDestroyPopMenu);
  engine::Task PopupPushTask(engine::Ref<MenuItem> popup, Callback done);
  engine::Task PopupPopTask(bool forceDestroy, Callback done);
  engine::Task RebuildTask(Callback done);
  engine::Task WaitForStart(engine::Ref<MenuItem> screen);
  engine::Task WaitForAnimation(engine::Ref<MenuItem> screen, bool show);

  Stack menusStack;
  Stack popupStack;
  std::map<MenuType, engine::Ref<MenuItem>> menuList;
  bool isMenuInTransition = false;
  bool isPopupInTransition = false;
  bool isRebuilding = false;
};

}  // namespace capshot
