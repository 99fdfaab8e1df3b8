// The menu and popup stack in a headless world: real templates, the real animator playing the default
// show and hide clips, the game's menu channels.
#include <gtest/gtest.h>

#include "MenuTestKit.h"
#include "engine/render/VisualPose.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

using Lines = std::vector<std::string>;

class MenuStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int type : {1, 2, 3}) ui.Register(type);
    ui.Register(101, Anim::Default, true);
    ui.Register(102, Anim::Default, true);
  }
  // Shows menus bottom first, each over the last, and waits for each.
  void ShowMenus(std::initializer_list<int> types) {
    for (int t : types) {
      manager()->PushMenu(static_cast<MenuType>(t), {}, false);
      ASSERT_TRUE(ui.Settle());
    }
  }
  UIManager* manager() { return ui.manager; }
  MenuWorld ui;
};

TEST_F(MenuStackTest, APushOverTwoMenusHidesBothTopFirstThenShowsTheNewOne) {
  ShowMenus({1, 2});
  ui.journal.clear();
  bool done = false;
  manager()->PushMenu(static_cast<MenuType>(3), [&] { done = true; });
  ASSERT_TRUE(ui.Settle());
  EXPECT_TRUE(done);
  EXPECT_EQ(
      ui.Only({"defocusEvent", "popEvent", "pushEvent", "focusEvent"}),
      (Lines{"defocusEvent 2", "popEvent 2", "defocusEvent 1", "popEvent 1", "pushEvent 3", "focusEvent 3"}));
  EXPECT_EQ(ui.Menus(), (std::vector<int>{3}));
  // The hidden ones wait, hidden, in the background.
  for (int t : {1, 2})
    EXPECT_EQ(manager()->GetMenuItem(static_cast<MenuType>(t))->transform().parent(),
              &manager()->Holder(MenuPosition::BACKGROUND)->transform());
  EXPECT_FALSE(manager()->Holder(MenuPosition::BACKGROUND)->activeSelf());
}

TEST_F(MenuStackTest, APushThatKeepsTheOldMenusShowsTheNewOneOverThem) {
  ShowMenus({1, 2});
  ui.journal.clear();
  manager()->PushMenu(static_cast<MenuType>(3), {}, false);
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1, 2, 3}));
  // Nobody lost focus: the menu under a new menu is not told.
  EXPECT_EQ(ui.Only({"defocusEvent", "popEvent", "defocus"}), Lines{});
  engine::GameObject* foreground = manager()->Holder(MenuPosition::FOREGROUND);
  ASSERT_EQ(foreground->children().size(), 3u);
  EXPECT_EQ(foreground->children().back(), &manager()->GetCurrentMenu()->gameObject());  // drawn on top
}

// The push keeps its flag through the old menus' pops, so a second push asked for on any frame of the
// first is dropped, and never runs alongside it.
TEST_F(MenuStackTest, APushStaysInTransitionUntilItEndsAndDropsEveryOtherPush) {
  ShowMenus({1, 2});
  bool done = false;
  manager()->PushMenu(static_cast<MenuType>(3), [&] { done = true; });
  int frames = 0;
  while (!done && frames < 300) {
    EXPECT_TRUE(manager()->MenuTransitionRunning()) << "frame " << frames;
    manager()->PushMenu(static_cast<MenuType>(1), {}, false);
    ui.Frame();
    ++frames;
  }
  ASSERT_TRUE(done);
  EXPECT_FALSE(manager()->IsMenuInTransition());
  ui.world.RunFrames(30);
  EXPECT_EQ(ui.Menus(), (std::vector<int>{3}));
  EXPECT_EQ(ui.Only({"pushEvent"}), (Lines{"pushEvent 1", "pushEvent 2", "pushEvent 3"}));
}

TEST_F(MenuStackTest, AMenuWhoseScreenCannotBeBuiltIsRefusedAndTheShownOnesStay) {
  manager()->RegisterScreen(static_cast<MenuType>(7), "screens/missing", nullptr);
  manager()->menus.push_back({static_cast<MenuType>(8), "screens/nowhere"});
  manager()->RegisterScreen(
      static_cast<MenuType>(9), "screens/throws",
      [](engine::Scene&, engine::GameObject*) -> engine::GameObject* { throw std::runtime_error("no art"); });
  manager()->RegisterScreen(
      static_cast<MenuType>(10), "screens/plain",
      [](engine::Scene& s, engine::GameObject* p) { return s.CreateObject("Plain", p); });
  struct Case {
    int type;
    const char* error;
  } cases[] = {
      {6, "[UIManager]Should add infomation for menu Type 6 in Menus elements from the inspector"},
      {7, "no screen template \"screens/missing\""},
      {8, "no screen template \"screens/nowhere\""},
      {9, "the screen template \"screens/throws\" built nothing"},
      {10, "the screen template \"screens/plain\" has no MenuItem on its root"},
  };
  ShowMenus({1, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    LogCapture log;
    bool called = false;
    manager()->PushMenu(static_cast<MenuType>(c.type), [&] { called = true; });
    EXPECT_TRUE(log.ContainsError(c.error));
    EXPECT_TRUE(log.ContainsError("PushMenu(" + std::to_string(c.type) + ") refused"));
    EXPECT_FALSE(manager()->IsMenuInTransition());
    ui.world.RunFrames(30);
    EXPECT_FALSE(called);
    EXPECT_EQ(ui.Menus(), (std::vector<int>{1, 2}));
    // A popup of that type is refused the same way.
    manager()->PushPopUp(static_cast<MenuType>(c.type));
    EXPECT_FALSE(manager()->IsMenuInTransition());
    EXPECT_EQ(ui.Popups(), std::vector<int>{});
  }
  EXPECT_EQ(ui.world.scene().Find("Plain"), nullptr);  // the screen without a MenuItem did not stay
  // The stack is free: the next push runs.
  manager()->PushMenu(static_cast<MenuType>(3));
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.Menus(), (std::vector<int>{3}));
}

TEST_F(MenuStackTest, AScreenDestroyedByForceIsBuiltAfreshOnItsNextPush) {
  ShowMenus({1});
  engine::Ref<MenuItem> first = manager()->GetCurrentMenu();
  manager()->PushMenu(static_cast<MenuType>(2), {}, true, true);
  ASSERT_TRUE(ui.Settle());
  ui.Frame();  // the destroyed screen's memory goes at the end of a frame
  EXPECT_FALSE(first);
  const int builds = ui.builds;
  manager()->PushMenu(static_cast<MenuType>(1));
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.builds, builds + 1);
  ASSERT_NE(manager()->GetCurrentMenu(), nullptr);
  EXPECT_TRUE(manager()->GetCurrentMenu()->IsAlive());
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1}));
  // Reused, not built again, while it lives.
  manager()->PushMenu(static_cast<MenuType>(2));
  ASSERT_TRUE(ui.Settle());
  manager()->PushMenu(static_cast<MenuType>(1));
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.builds, builds + 1);
}

TEST_F(MenuStackTest, InitializeAllMenusBuildsEachScreenOnceAndKeepsItHidden) {
  manager()->InitializeAllMenus();
  EXPECT_EQ(ui.builds, 5);
  EXPECT_EQ(manager()->Holder(MenuPosition::BACKGROUND)->children().size(), 5u);
  for (engine::GameObject* screen : manager()->Holder(MenuPosition::BACKGROUND)->children())
    EXPECT_FALSE(screen->activeInHierarchy());
  manager()->PushMenu(static_cast<MenuType>(2));
  ASSERT_TRUE(ui.Settle());
  manager()->InitializeAllMenus();  // leaves the shown one where it is
  EXPECT_EQ(ui.builds, 5);
  EXPECT_EQ(ui.Menus(), (std::vector<int>{2}));
  EXPECT_TRUE(manager()->GetCurrentMenu()->gameObject().activeInHierarchy());
}

// Destroyed behind the manager's back (a popup closing itself with Destroy, a scene rebuild): the
// stacks no longer count it and nothing reads it.
TEST_F(MenuStackTest, AScreenDestroyedWhileShownLeavesTheStacksWithoutADanglingEntry) {
  ShowMenus({1, 2});
  manager()->PushPopUp(static_cast<MenuType>(101));
  ASSERT_TRUE(ui.Settle());
  ui.world.scene().Destroy(&manager()->GetCurrentPopup()->gameObject());
  ui.world.scene().Destroy(&manager()->GetCurrentMenu()->gameObject());
  ui.Frame();
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1}));
  EXPECT_EQ(ui.Popups(), std::vector<int>{});
  EXPECT_EQ(static_cast<int>(manager()->GetCurrentMenu()->GetMenuType()), 1);
  manager()->PopPopup();  // nothing left to pop
  EXPECT_FALSE(manager()->IsMenuInTransition());
  ui.journal.clear();
  manager()->ResetAllUI();
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.Only({"popEvent", "pushEvent"}), (Lines{"popEvent 1", "pushEvent 1"}));
  manager()->PushPopUp(static_cast<MenuType>(101));
  manager()->PushMenu(static_cast<MenuType>(2), {}, false);
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1, 2}));
  EXPECT_EQ(ui.Popups(), (std::vector<int>{101}));
}

TEST_F(MenuStackTest, TheSecondOfTwoQuickPopupPushesIsDroppedAndSoIsAPushOfTheTopPopup) {
  ShowMenus({1});
  int callbacks = 0;
  manager()->PushPopUp(static_cast<MenuType>(101), [&] { ++callbacks; });
  manager()->PushPopUp(static_cast<MenuType>(101), [&] { ++callbacks; });
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(ui.Popups(), (std::vector<int>{101}));
  manager()->PushPopUp(static_cast<MenuType>(101), [&] { ++callbacks; });
  EXPECT_FALSE(manager()->IsMenuInTransition());
  ui.world.RunFrames(30);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(ui.Popups(), (std::vector<int>{101}));
  // Another popup goes over it.
  manager()->PushPopUp(static_cast<MenuType>(102));
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.Popups(), (std::vector<int>{101, 102}));
}

TEST_F(MenuStackTest, FocusGoesToTheScreenInFrontAsPopupsComeAndGo) {
  ShowMenus({1});
  ui.journal.clear();
  manager()->PushPopUp(static_cast<MenuType>(101));
  ASSERT_TRUE(ui.Settle());
  manager()->PushPopUp(static_cast<MenuType>(102));
  ASSERT_TRUE(ui.Settle());
  // The new popup gets no focus call; what it covers loses focus.
  EXPECT_EQ(ui.Only({"focus", "defocus", "focusEvent", "defocusEvent"}),
            (Lines{"defocus 1", "defocusEvent 1", "defocus 101", "defocusEvent 101"}));
  ui.journal.clear();
  bool closed = false;
  manager()->PopPopup(false, [&] { closed = true; });
  ASSERT_TRUE(ui.Settle());
  EXPECT_TRUE(closed);
  EXPECT_EQ(ui.Only({"focus", "focusEvent"}), (Lines{"focus 101", "focusEvent 101"}));
  ui.journal.clear();
  // The popup's close button.
  static_cast<PopupItem*>(manager()->GetCurrentPopup())->OnCloseButton();
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.Only({"focus", "focusEvent"}), (Lines{"focus 1", "focusEvent 1"}));
  EXPECT_EQ(ui.Popups(), std::vector<int>{});
}

TEST_F(MenuStackTest, ResetAllUIHidesTopFirstAndShowsBottomFirstThenCallsBack) {
  ShowMenus({1, 2});
  manager()->PushPopUp(static_cast<MenuType>(101));
  ASSERT_TRUE(ui.Settle());
  ui.journal.clear();
  int done = 0;
  manager()->ResetAllUI([&] {
    ++done;
    ui.journal.push_back("done 0");
  });
  // Nothing else runs meanwhile.
  manager()->PushMenu(static_cast<MenuType>(3));
  manager()->PushPopUp(static_cast<MenuType>(102));
  ASSERT_TRUE(ui.Settle(5));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ui.Only({"popEvent", "pushEvent", "done"}),
            (Lines{"popEvent 101", "popEvent 2", "popEvent 1", "pushEvent 1", "pushEvent 2", "pushEvent 101",
                   "done 0"}));
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1, 2}));
  EXPECT_EQ(ui.Popups(), (std::vector<int>{101}));
}

// The rebuild puts each screen back on the stack it came from, whatever its type's number: a popup of
// the default popup type (100) or one shown by object comes back as a popup.
TEST_F(MenuStackTest, ResetAllUIBringsAPopupBackAsAPopupWhateverItsType) {
  ShowMenus({1});
  engine::GameObject* loose = ui.Build(ui.world.scene(), nullptr, Anim::Default, true);
  auto* popup = loose->GetComponent<PopupItem>();
  popup->menuType = MenuType::POPUP_DEFAULT;
  manager()->PushPopup(popup);
  ASSERT_TRUE(ui.Settle());
  manager()->ResetAllUI();
  ASSERT_TRUE(ui.Settle(5));
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1}));
  EXPECT_EQ(ui.Popups(), (std::vector<int>{100}));
  EXPECT_EQ(popup->transform().parent(), &manager()->GetOverlayTransform()->transform());
}

TEST_F(MenuStackTest, AScreenIsNeverOnTheStacksTwice) {
  ShowMenus({1, 2});
  LogCapture log;
  manager()->PushMenu(static_cast<MenuType>(1), {}, false);
  EXPECT_FALSE(manager()->IsMenuInTransition());
  manager()->PushPopup(manager()->GetCurrentMenu());
  EXPECT_FALSE(manager()->IsMenuInTransition());
  EXPECT_TRUE(log.Contains("refused: that screen is shown already"));
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1, 2}));
  // Pushed again over the others it is taken down first, then shown alone.
  manager()->PushMenu(static_cast<MenuType>(1));
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1}));
}

// ---- Animations ----

TEST_F(MenuStackTest, TheDefaultClipsFadeTheScreenInAndOutAndParkItHidden) {
  MenuItem* menu = manager()->GetMenuItem(static_cast<MenuType>(1));
  manager()->PushMenu(static_cast<MenuType>(1));
  ui.Frame();
  engine::VisualPose* pose = menu->GetComponent<engine::VisualPose>();
  ASSERT_NE(pose, nullptr);
  ASSERT_NE(menu->animator(), nullptr);
  EXPECT_EQ(pose->alpha(), 0);  // not drawn before its show starts
  std::vector<float> alphas;
  while (manager()->IsMenuInTransition() && alphas.size() < 120) {
    ui.Frame();
    alphas.push_back(pose->alpha());
  }
  ASSERT_FALSE(manager()->IsMenuInTransition());
  EXPECT_EQ(alphas.back(), 1);
  EXPECT_TRUE(std::any_of(alphas.begin(), alphas.end(), [](float a) { return a > 0.2f && a < 0.8f; }));
  // About the clip's length, not a frame or two (no fade) nor much longer.
  EXPECT_GE(alphas.size(), 12u);
  EXPECT_LE(alphas.size(), 24u);
  manager()->PopMenu();
  ASSERT_TRUE(ui.Settle());
  EXPECT_EQ(pose->alpha(), 0);
  EXPECT_FALSE(menu->gameObject().activeInHierarchy());
}

TEST_F(MenuStackTest, ScreensComeAndGoWhileScaledTimeStands) {
  ui.world.time().timeScale = 0;  // the pause panel
  manager()->PushMenu(static_cast<MenuType>(1));
  ASSERT_TRUE(ui.Settle(1));
  manager()->PushPopUp(static_cast<MenuType>(101));
  ASSERT_TRUE(ui.Settle(1));
  EXPECT_EQ(manager()->GetCurrentPopup()->GetComponent<engine::VisualPose>()->alpha(), 1);
  manager()->PopPopup();
  ASSERT_TRUE(ui.Settle(1));
  EXPECT_EQ(ui.Popups(), std::vector<int>{});
}

// A screen whose animation cannot call its end hook completes at once; one whose hook never comes
// is cut after the time cap with an error, and the stack goes on.
TEST_F(MenuStackTest, TransitionsThatCannotOrDoNotEndNeverLockTheStack) {
  struct Case {
    const char* name;
    Anim anim;
    double atLeast, atMost;  // seconds the push takes
    bool cut;
  } cases[] = {
      {"no animator", Anim::None, 0, 0.15, false},
      {"no end hook", Anim::NoEndHook, 0, 0.15, false},
      {"never ends", Anim::NeverEnds, UIManager::kTransitionTimeCap - 0.05,
       UIManager::kTransitionTimeCap + 0.2, true},
  };
  int type = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Register(type, c.anim);
    ui.Register(type + 100, c.anim, true);
    for (bool popup : {false, true}) {
      LogCapture log;
      ui.journal.clear();
      const double start = ui.world.time().unscaledTime;
      if (popup)
        manager()->PushPopUp(static_cast<MenuType>(type + 100));
      else
        manager()->PushMenu(static_cast<MenuType>(type));
      ASSERT_TRUE(ui.Settle(5));
      const double took = ui.world.time().unscaledTime - start;
      EXPECT_GE(took, c.atLeast) << popup;
      EXPECT_LE(took, c.atMost) << popup;
      EXPECT_EQ(log.ContainsError("did not end within"), c.cut) << popup;
      // The show's start was told once, by the clip or in its place.
      EXPECT_EQ(ui.Only({"pushEvent"}).size(), 1u) << popup;
      // And the way back.
      const double back = ui.world.time().unscaledTime;
      if (popup)
        manager()->PopPopup();
      else
        manager()->PopMenu();
      ASSERT_TRUE(ui.Settle(5));
      EXPECT_LE(ui.world.time().unscaledTime - back, c.atMost) << popup;
      EXPECT_EQ(ui.Only({"popEvent"}).size(), 1u) << popup;
    }
    EXPECT_EQ(ui.Menus(), std::vector<int>{});
    EXPECT_EQ(ui.Popups(), std::vector<int>{});
    type += 1;
  }
}

TEST_F(MenuStackTest, AShowThatNeverEndsIsCutAndTheScreenCanBeShownAgain) {
  ui.Register(30, Anim::NeverEnds);
  manager()->transitionTimeCap = 0.5f;
  manager()->PushMenu(static_cast<MenuType>(30));
  ASSERT_TRUE(ui.Settle(1));
  EXPECT_EQ(ui.Menus(), (std::vector<int>{30}));
  EXPECT_FALSE(manager()->GetCurrentMenu()->IsInAnimation());
  manager()->PushMenu(static_cast<MenuType>(1));
  ASSERT_TRUE(ui.Settle(2));
  EXPECT_EQ(ui.Menus(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace capshot::test
