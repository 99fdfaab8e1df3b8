/*
 * Runs a stack of menus and a stack of popups as coroutine tasks, over screens that menuList
 * caches by type. A request tests the busy flags, finds or builds its screen and starts a task;
 * the task moves the screen between the layer holders, waits for its animation, updates the stack
 * and reports focus changes. Stacks and cache hold engine::Ref, which turns null once the screen
 * is destroyed, so a task tests its ref again after a wait before using it. The flags are shared
 * by requests and tasks, and a task has to clear its own on each way out. A screen must be
 * registered before it can be requested by type.
 */
#include "game/menus/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ui/Canvas.h"
#include "game/core/Logger.h"
#include "game/events/GameChannels.h"
#include "game/menus/MenuTypeName.h"
#include "game/ui/UiKit.h"

namespace capshot {

namespace {

constexpr const char* kUIManagerTag = "[UIManager]";
// The order has to follow the values of MenuPosition: Create stores holder i in slot i, and Holder
// looks it up by the enum's value.
constexpr std::array<const char*, 3> kHolderNames{"Background", "Foreground", "Overlay"};

size_t Index(MenuPosition p) { return static_cast<size_t>(p); }

}  // namespace

UIManager* UIManager::Create(engine::World& world, int sortingOrder) {
  // An existing manager comes back as it is; sortingOrder is then ignored.
  if (engine::Component* existing = world.FindComponentSingleton(typeid(UIManager)))
    return static_cast<UIManager*>(existing);
  engine::Scene& scene = world.scene();
  GameChannels& channels = GameChannels::Instance();
  // The holders are filled in before construction ends, because Awake looks up the Background
  // holder and would skip hiding it if the slot were still empty.
  scene.BeginConstruction();
  engine::GameObject* root = scene.CreateObject("UIManager");
  root->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  auto* manager = root->AddComponent<UIManager>();
  for (size_t i = 0; i < kHolderNames.size(); ++i)
    manager->PositionsTransforms[i] = &ui::Fill(root, kHolderNames[i])->gameObject();
  manager->PushMenuEvent = &channels.PushMenuEvent;
  manager->PopMenuEvent = &channels.PopMenuEvent;
  manager->MenuFocusEvent = &channels.MenuFocusEvent;
  manager->MenuDefocusEvent = &channels.MenuDefocusEvent;
  scene.EndConstruction();
  return manager;
}

void UIManager::Awake() {
  // Screens parked here are hidden but keep their state.
  if (engine::GameObject* background = Holder(MenuPosition::BACKGROUND)) background->SetActive(false);
}

// Null when the slot is unset or its object was destroyed; Place then leaves the screen under its
// present parent.
engine::GameObject* UIManager::Holder(MenuPosition position) const {
  return PositionsTransforms[Index(position)].get();
}

void UIManager::RegisterScreen(MenuType type, const std::string& resourcePath,
                               engine::TemplateFactory build) {
  // The first registration of a type wins. The test comes before the template is registered, so a
  // refused call changes neither the registry nor the templates.
  for (const MenuDef& def : menus)
    if (def.type == type) {
      Logger::Warning("menu Type " + MenuTypeName(type) + " is registered already (\"" + def.resourcePath +
                          "\"); \"" + resourcePath + "\" is not used",
                      kUIManagerTag);
      return;
    }
  world().templates().Register(resourcePath, std::move(build));
  menus.push_back({type, resourcePath});
}

// GetMenuItem catches this throw and turns it into a log entry and a null result; other callers
// have to handle it themselves.
std::string UIManager::GetMenuPath(MenuType type) const {
  for (const MenuDef& def : menus)
    if (def.type == type) return def.resourcePath;
  throw std::runtime_error("Should add infomation for menu Type " + MenuTypeName(type) +
                           " in Menus elements from the inspector");
}

MenuItem* UIManager::GetMenuItem(MenuType type) {
  auto cached = menuList.find(type);
  if (cached != menuList.end()) {
    if (MenuItem* item = cached->second.get()) return item;
    menuList.erase(cached);  // destroyed since: built afresh
  }
  try {
    const std::string path = GetMenuPath(type);
    const engine::Template tmpl = world().templates().Get(path);
    if (!tmpl)
      throw std::runtime_error("no screen template \"" + path + "\" for menu Type " + MenuTypeName(type));
    // Built under the Background holder, which Awake deactivated, so a new screen stays hidden
    // until Place moves it to another layer.
    engine::GameObject* root = world().Instantiate(tmpl, Holder(MenuPosition::BACKGROUND), {}, 0);
    if (!root) throw std::runtime_error("the screen template \"" + path + "\" built nothing");
    MenuItem* item = root->GetComponent<MenuItem>();
    if (!item) {
      // Destroyed before throwing; otherwise each failed request would leave another unusable
      // object under the Background holder.
      world().scene().Destroy(root);
      throw std::runtime_error("the screen template \"" + path + "\" has no MenuItem on its root");
    }
    // MENU_DEFAULT counts as "no type set", and the screen takes the requested type. A screen that
    // reports a different type keeps it, but is still cached under the requested one.
    if (item->GetMenuType() == MenuType::MENU_DEFAULT)
      item->menuType = type;
    else if (item->GetMenuType() != type)
      Logger::Warning("the screen \"" + path + "\" of menu Type " + MenuTypeName(type) + " reports " +
                          MenuTypeName(item->GetMenuType()),
                      kUIManagerTag);
    menuList[type] = item;
    return item;
  } catch (const std::exception& e) {
    // A failure is not cached, so the next request for the type tries to build the screen again.
    Logger::Error(e.what(), kUIManagerTag);
    return nullptr;
  }
}

void UIManager::InitializeAllMenus() {
  // Loops over a copy, because building a screen may register further screens and so reallocate
  // menus. Screens on either stack stay where they are.
  for (const MenuDef& def : std::vector<MenuDef>(menus))
    if (MenuItem* item = GetMenuItem(def.type))
      if (!Holds(menusStack, item) && !Holds(popupStack, item)) Place(*item, MenuPosition::BACKGROUND);
}

// ---- Requests ----

void UIManager::PushMenu(MenuType type, Callback callbackDone, bool popOldMenu, bool forceDestroyPopMenu) {
  // Only a menu transition or a rebuild blocks this; a popup in transition does not. A request
  // dropped or refused here does not run its callback.
  if (MenuBusy()) {
    Logger::Info("PushMenu(" + MenuTypeName(type) + ") dropped: a menu transition runs", kUIManagerTag);
    return;
  }
  MenuItem* menu = GetMenuItem(type);
  if (!menu) {
    Logger::Error("PushMenu(" + MenuTypeName(type) + ") refused: its screen cannot be built", kUIManagerTag);
    return;
  }
  Prune(menusStack);
  Prune(popupStack);
  // One screen is in one place: a second entry would outlive the screen's pop.
  if (Holds(popupStack, menu) || (!popOldMenu && Holds(menusStack, menu))) {
    Logger::Warning("PushMenu(" + MenuTypeName(type) + ") refused: that screen is shown already",
                    kUIManagerTag);
    return;
  }
  // With popOldMenu a menu already on the stack may be pushed again, since the stack is emptied
  // first. With [A, B] shown and no forced destruction, pushing A hides B, then A, then shows A
  // and leaves [A].
  StartTask(MenuPushTask(menu, popOldMenu, forceDestroyPopMenu, std::move(callbackDone)));
}

void UIManager::PopMenu(bool forceDestroyPopMenu, Callback callbackDone) {
  if (MenuBusy()) return;
  Prune(menusStack);
  if (menusStack.empty()) return;
  // Taken off the stack before the task starts, as MenuPopTask expects, so GetCurrentMenu already
  // gives the menu below while this one hides. The last menu can be popped too, which leaves none
  // on screen.
  engine::Ref<MenuItem> menu = menusStack.back();
  menusStack.pop_back();
  StartTask(MenuPopTask(menu, forceDestroyPopMenu, std::move(callbackDone)));
}

void UIManager::PushPopUp(MenuType popupType, Callback callback) {
  if (PopupBusy()) return;
  // Asking for the popup that is already on top is ignored silently, before anything is built. The
  // same screen deeper in the stack is refused with a warning in PushPopup.
  if (MenuItem* top = GetCurrentPopup(); top && top->GetMenuType() == popupType) return;
  MenuItem* popup = GetMenuItem(popupType);
  if (!popup) {
    Logger::Error("PushPopUp(" + MenuTypeName(popupType) + ") refused: its screen cannot be built",
                  kUIManagerTag);
    return;
  }
  PushPopup(popup, std::move(callback));
}

void UIManager::PushPopup(MenuItem* popup, Callback callback) {
  // PushPopup can also be called directly with a screen that did not come from GetMenuItem, so the
  // busy, null and top-type tests are made here as well.
  if (PopupBusy() || !popup || !popup->IsAlive()) return;
  if (MenuItem* top = GetCurrentPopup(); top && top->GetMenuType() == popup->GetMenuType()) return;
  Prune(menusStack);
  Prune(popupStack);
  if (Holds(popupStack, popup) || Holds(menusStack, popup)) {
    Logger::Warning(
        "PushPopup(" + MenuTypeName(popup->GetMenuType()) + ") refused: that screen is shown already",
        kUIManagerTag);
    return;
  }
  StartTask(PopupPushTask(popup, std::move(callback)));
}

void UIManager::PopPopup(bool forceDestroy, Callback callback) {
  if (PopupBusy()) return;
  // Unlike PopMenu, this leaves the entry on the stack: PopupPopTask removes it, because
  // RebuildTask runs that task without coming through here.
  Prune(popupStack);
  if (popupStack.empty()) return;
  StartTask(PopupPopTask(forceDestroy, std::move(callback)));
}

void UIManager::ResetAllUI(Callback doneCallback) {
  // Only a second rebuild is refused. Transitions that are still running are waited for in
  // RebuildTask.
  if (isRebuilding) {
    Logger::Warning("ResetAllUI dropped: the screens are being rebuilt", kUIManagerTag);
    return;
  }
  StartTask(RebuildTask(std::move(doneCallback)));
}

// ---- State ----

bool UIManager::IsMenuInTransition() const {
  return isMenuInTransition || isPopupInTransition || isRebuilding;
}

bool UIManager::HasMenuOnScreen() const { return Top(menusStack) != nullptr; }

MenuItem* UIManager::GetCurrentMenu() const { return Top(menusStack); }

MenuItem* UIManager::GetCurrentPopup() const { return Top(popupStack); }

// A screen joins its stack after its show animation and leaves it before its hide animation, so
// one in transition is not listed here.
std::vector<MenuItem*> UIManager::MenusOnScreen() const {
  std::vector<MenuItem*> out;
  for (const auto& m : menusStack)
    if (MenuItem* item = m.get()) out.push_back(item);
  return out;
}

std::vector<MenuItem*> UIManager::PopupsOnScreen() const {
  std::vector<MenuItem*> out;
  for (const auto& p : popupStack)
    if (MenuItem* item = p.get()) out.push_back(item);
  return out;
}

void UIManager::Prune(Stack& stack) {
  // Keeps the remaining screens in order. Afterwards the stack is either empty or has a live
  // screen at its back, which lets callers use back() without a test.
  stack.erase(std::remove_if(stack.begin(), stack.end(), [](const engine::Ref<MenuItem>& s) { return !s; }),
              stack.end());
}

// Skips dead entries without removing them, so the const getters can use it: for [A, destroyed B]
// it returns A.
MenuItem* UIManager::Top(const Stack& stack) {
  // A screen destroyed by force is not on screen any more.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (MenuItem* item = it->get()) return item;
  return nullptr;
}

bool UIManager::Holds(const Stack& stack, const MenuItem* screen) {
  return std::any_of(stack.begin(), stack.end(),
                     [screen](const engine::Ref<MenuItem>& s) { return s == screen; });
}

void UIManager::Place(MenuItem& screen, MenuPosition position) {
  // The screen's own active flag is left alone when it goes to the Background. The inactive holder
  // hides it there, and moving it to another layer brings it back.
  engine::GameObject& object = screen.gameObject();
  if (engine::GameObject* holder = Holder(position))
    object.transform().SetParent(&holder->transform(), false);
  // Last child: drawn over what the layer shows already.
  if (position != MenuPosition::BACKGROUND && !object.activeSelf()) object.SetActive(true);
}

void UIManager::Raise(MenuTypeEvent* channel, MenuType type) {
  if (channel) channel->Raise(type);
}

void UIManager::FocusFront() {
  MenuItem* front = Top(popupStack);
  if (!front) front = Top(menusStack);
  if (!front) return;
  // Read before OnMenuFocus, whose handler might destroy the screen; the event still needs the
  // type.
  const MenuType type = front->GetMenuType();
  front->OnMenuFocus();
  Raise(MenuFocusEvent, type);
}

// ---- Tasks ----

engine::Task UIManager::WaitForStart(engine::Ref<MenuItem> screen) {
  // Measured in unscaled time, so the cap also runs out while the game's time scale is zero.
  const double since = world().time().unscaledTime;
  while (screen && !screen->IsStart()) {
    // With a cap of 3 s and a wait begun at 10.0, the first check at or after 13.0 gives up. The
    // push then goes on to the show animation instead of failing.
    if (world().time().unscaledTime - since >= transitionTimeCap) {
      Logger::Error(MenuTypeName(screen->GetMenuType()) + " did not start within " +
                        std::to_string(transitionTimeCap) + " s (inactive or disabled?); shown without it",
                    kUIManagerTag);
      break;
    }
    co_await engine::EndOfFrame();
  }
}

engine::Task UIManager::WaitForAnimation(engine::Ref<MenuItem> screen, bool show) {
  const double since = world().time().unscaledTime;
  while (screen && screen->IsInAnimation()) {
    if (world().time().unscaledTime - since >= transitionTimeCap) {
      Logger::Error(std::string(show ? "the show" : "the hide") + " animation of " +
                        MenuTypeName(screen->GetMenuType()) + " did not end within " +
                        std::to_string(transitionTimeCap) + " s; cut",
                    kUIManagerTag);
      // The matching end handler is called directly and the loop left, so the calling task carries
      // on with its next step instead of waiting on a stuck animation.
      if (show)
        screen->OnEndPlayingAnimShow();
      else
        screen->OnEndPlayingAnimHide();
      break;
    }
    co_await engine::NextFrame();
  }
}

engine::Task UIManager::MenuPushTask(engine::Ref<MenuItem> menu, bool popOldMenu, bool forceDestroyPopMenu,
                                     Callback done) {
  // Set for the whole push, the old menus' pops included: two pushes never run at once.
  isMenuInTransition = true;
  // Hides the old menus one by one from the top: with [A, B] shown, B finishes hiding before A
  // begins. The stack is pruned in each round, because screens may be destroyed during the wait.
  while (popOldMenu) {
    Prune(menusStack);
    if (menusStack.empty()) break;
    engine::Ref<MenuItem> old = menusStack.back();
    menusStack.pop_back();
    engine::Task hide = HideMenu(old, forceDestroyPopMenu);
    co_await std::move(hide);
  }
  if (menu) {
    Place(*menu, MenuPosition::FOREGROUND);
    co_await engine::EndOfFrame();
  }
  if (menu) {
    // Set before the show animation starts, because that is when the screen raises it.
    menu->SetPushMenuEvent(PushMenuEvent);
    engine::Task started = WaitForStart(menu);
    co_await std::move(started);
  }
  if (menu) {
    menu->PlayShowAnimation();
    engine::Task played = WaitForAnimation(menu, true);
    co_await std::move(played);
  }
  // The menu can be lost in any of the waits above. The flag has to be cleared here too, or later
  // menu requests would all be dropped. The callback is not run.
  if (!menu) {
    Logger::Warning("a menu was destroyed while it was being shown", kUIManagerTag);
    isMenuInTransition = false;
    co_return;
  }
  menusStack.push_back(menu);
  // Read first, since the focus handler might destroy the menu.
  const MenuType type = menu->GetMenuType();
  menu->OnMenuFocus();
  Raise(MenuFocusEvent, type);
  // Cleared before the callback, so that the callback can itself push or pop a menu without being
  // dropped.
  isMenuInTransition = false;
  if (done) done();
}

// Shared by MenuPushTask and MenuPopTask. The caller has already taken the menu off the stack and
// set isMenuInTransition.
engine::Task UIManager::HideMenu(engine::Ref<MenuItem> menu, bool forceDestroyPopMenu) {
  if (!menu) co_return;
  const MenuType type = menu->GetMenuType();
  menu->OnMenuDefocus();
  Raise(MenuDefocusEvent, type);
  // The defocus handler and the event's listeners run outside code that might destroy the menu, so
  // it is tested again.
  if (!menu) co_return;
  menu->SetPopMenuEvent(PopMenuEvent);
  menu->PlayHideAnimation();
  engine::Task played = WaitForAnimation(menu, false);
  co_await std::move(played);
  if (!menu) co_return;
  // A destroyed screen leaves a dead ref in menuList, and GetMenuItem builds it afresh on the next
  // request. A parked one is reused with its state.
  if (forceDestroyPopMenu)
    world().scene().Destroy(&menu->gameObject());
  else
    Place(*menu, MenuPosition::BACKGROUND);
}

engine::Task UIManager::MenuPopTask(engine::Ref<MenuItem> menu, bool forceDestroyPopMenu, Callback done) {
  isMenuInTransition = true;
  engine::Task hide = HideMenu(menu, forceDestroyPopMenu);
  co_await std::move(hide);
  isMenuInTransition = false;
  if (done) done();
}

engine::Task UIManager::PopupPushTask(engine::Ref<MenuItem> popup, Callback done) {
  if (!popup || isPopupInTransition) co_return;
  // Set before waiting for a menu transition, so a second popup request is dropped meanwhile
  // instead of queueing behind this one.
  isPopupInTransition = true;
  while (isMenuInTransition) co_await engine::NextFrame();
  if (!popup) {
    isPopupInTransition = false;
    co_return;
  }
  // Looked up only after the wait, because the menu transition may have changed which screen is in
  // front. That screen loses focus now and FocusFront gives focus back once the popup is gone.
  MenuItem* front = Top(popupStack);
  if (!front) front = Top(menusStack);
  if (front) {
    const MenuType type = front->GetMenuType();
    front->OnMenuDefocus();
    Raise(MenuDefocusEvent, type);
  }
  // The defocus handlers above might have destroyed the popup, hence another test.
  if (popup) {
    Place(*popup, MenuPosition::OVERLAY);
    co_await engine::EndOfFrame();
  }
  if (popup) {
    popup->SetPushMenuEvent(PushMenuEvent);
    engine::Task started = WaitForStart(popup);
    co_await std::move(started);
  }
  if (popup) {
    popup->PlayShowAnimation();
    engine::Task played = WaitForAnimation(popup, true);
    co_await std::move(played);
  }
  if (!popup) {
    // Nothing covers the screen in front after all.
    Logger::Warning("a popup was destroyed while it was being shown", kUIManagerTag);
    FocusFront();
    isPopupInTransition = false;
    co_return;
  }
  popupStack.push_back(popup);
  // Cleared before the callback, which may then open or close a popup itself.
  isPopupInTransition = false;
  if (done) done();
}

engine::Task UIManager::PopupPopTask(bool forceDestroy, Callback done) {
  isPopupInTransition = true;
  // Pruned again because screens may have been destroyed since the request. Past the empty test,
  // back() is live and needs no check of its own.
  Prune(popupStack);
  if (popupStack.empty()) {
    isPopupInTransition = false;
    co_return;
  }
  engine::Ref<MenuItem> popup = popupStack.back();
  popupStack.pop_back();
  popup->SetPopMenuEvent(PopMenuEvent);
  popup->PlayHideAnimation();
  engine::Task played = WaitForAnimation(popup, false);
  co_await std::move(played);
  if (popup) {
    if (forceDestroy)
      world().scene().Destroy(&popup->gameObject());
    else
      Place(*popup, MenuPosition::BACKGROUND);
  }
  // The popup is off the stack by now, so focus goes to what it covered: with popups [P, Q] over
  // menu M, popping Q focuses P, and popping P then focuses M.
  FocusFront();
  isPopupInTransition = false;
  if (done) done();
}

engine::Task UIManager::RebuildTask(Callback done) {
  // Outside requests are dropped from here on. The rebuild starts the push and pop tasks directly,
  // which bypasses the busy tests that would refuse it too.
  isRebuilding = true;
  while (isMenuInTransition || isPopupInTransition) co_await engine::NextFrame();
  // What was shown, top popup first; each screen comes back to the stack it left.
  struct Shown {
    engine::Ref<MenuItem> screen;
    // Kept beside the ref, so that a screen destroyed during the rebuild can be built again by
    // type.
    MenuType type;
    bool popup;
  };
  // Filled from the front screen down and replayed from its back. Menus [M1, M2] under popup P1
  // are recorded as P1, M2, M1 and shown again as M1, M2, P1.
  std::vector<Shown> record;
  while (MenuItem* top = Top(popupStack)) {
    record.push_back({top, top->GetMenuType(), true});
    engine::Task pop = PopupPopTask(false, {});
    co_await std::move(pop);
  }
  while (true) {
    Prune(menusStack);
    if (menusStack.empty()) break;
    engine::Ref<MenuItem> top = menusStack.back();
    // MenuPopTask expects the menu to be off the stack already, as PopMenu leaves it.
    menusStack.pop_back();
    record.push_back({top, top->GetMenuType(), false});
    engine::Task pop = MenuPopTask(top, false, {});
    co_await std::move(pop);
  }
  while (!record.empty()) {
    Shown shown = record.back();
    record.pop_back();
    engine::Ref<MenuItem> screen =
        shown.screen ? shown.screen : engine::Ref<MenuItem>(GetMenuItem(shown.type));
    // A screen that cannot be built again is left out; the rest are still restored.
    if (!screen) continue;
    if (shown.popup) {
      engine::Task push = PopupPushTask(screen, {});
      co_await std::move(push);
    } else {
      // popOldMenu is false here; otherwise each restored menu would hide the ones restored before
      // it.
      engine::Task push = MenuPushTask(screen, false, false, {});
      co_await std::move(push);
    }
  }
  // Cleared before the callback, so that requests made from it are accepted.
  isRebuilding = false;
  if (done) done();
}

}  // namespace capshot
