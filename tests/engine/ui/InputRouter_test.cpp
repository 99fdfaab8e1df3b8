/*
 * Feeds pointer and back-key input into a small test world and checks who hears it. Presses go in
 * at screen pixels; the router finds a target in the UI or, through a picker supplied by the test,
 * among world objects. The tests then read click counts, component state or a recorded list of
 * events. Input pushed straight into the world's queue needs a Frame before its effects can be
 * read.
 */
#include "engine/ui/InputRouter.h"

#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VisualPose.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using uitest::UiWorld;

// Writes down every pointer event it gets, in order.
class Recorder : public Component {
 public:
  std::vector<std::string> events;
  PointerEvent last;

 protected:
  bool WantsPointer() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
  void OnDrag(const PointerEvent& e) override { Note("drag", e); }
  void OnEndDrag(const PointerEvent& e) override { Note("end", e); }

 private:
  // Folds a run of drags into one entry, so begin, drag, drag, drag is listed as begin, drag and a
  // test need not know how many moves there were. The event itself is kept in last even when its
  // name is not added.
  void Note(const char* what, const PointerEvent& e) {
    if (events.empty() || events.back() != what || std::string(what) != "drag") events.push_back(what);
    last = e;
  }
};

class InputTest : public ::testing::Test {
 protected:
  // The box is centred on pos, so the default size reaches 150 units sideways and 60 up and down.
  // Each button made here adds to the same clicks: with two buttons, the count cannot tell which
  // one fired.
  Button* MakeButton(Vec2 pos, Vec2 size = {300, 120}) {
    Image* img = ui.Box("button", nullptr, size, pos, {1, 1, 1, 1});
    auto* b = img->gameObject().AddComponent<Button>();
    b->onClick().AddListener([this] { ++clicks; });
    return b;
  }
  GameObject* WorldObject(const std::string& name, int order) {
    GameObject* o = ui.world.scene().CreateObject(name);
    o->AddComponent<SpriteRenderer>()->SetSortingOrder(order);
    o->AddComponent<Recorder>();
    return o;
  }
  UiWorld ui;
  int clicks = 0;
};

TEST_F(InputTest, TapOnAButtonReachesOnClick) {
  Button* b = MakeButton({0, 0});
  ui.Frame();
  ui.Tap(ui.Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  ui.Tap(ui.Screen({140, 50}));  // near its corner
  EXPECT_EQ(clicks, 2);
  ui.Tap(ui.Screen({170, 0}));  // just outside
  EXPECT_EQ(clicks, 2);
  (void)b;
}

TEST_F(InputTest, ReleasingAwayFromTheButtonIsNoClick) {
  MakeButton({0, 0});
  MakeButton({0, 400});
  ui.Frame();
  ui.Press(ui.Screen({0, 0}));
  ui.Frame();
  // Pushed straight into the queue: with no move before it, the release position is the only sign
  // that the finger has left the first button.
  ui.world.input().PushPointer({RawPointerEvent::Type::Up, 0, ui.Screen({0, 400})});  // no moves in between
  ui.Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, ANonInteractableButtonIgnoresPresses) {
  Button* b = MakeButton({0, 0});
  b->SetInteractable(false);
  ui.Frame();
  ui.Tap(ui.Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b->targetGraphic()->tint(), b->colors().disabled);
  // The button's own flag goes back on first, so only the group, which sits on the button's own
  // object, can be what stops the next tap.
  b->SetInteractable(true);
  b->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);  // a group above switches it off too
  ui.Tap(ui.Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  b->GetComponent<CanvasGroup>()->SetInteractable(true);
  ui.Tap(ui.Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, APressedButtonShrinksAndComesBack) {
  Button* b = MakeButton({0, 0});
  ui.Frame();
  ui.Press(ui.Screen({0, 0}));
  ui.world.RunFrames(30);
  EXPECT_TRUE(b->IsPressed());
  EXPECT_NEAR(b->GetComponent<VisualPose>()->feedbackScale(), b->pressedScale(), 1e-3f);
  EXPECT_EQ(b->targetGraphic()->tint(), b->colors().pressed);
  ui.Release(ui.Screen({0, 0}));
  ui.world.RunFrames(30);
  EXPECT_FALSE(b->IsPressed());
  EXPECT_FLOAT_EQ(b->GetComponent<VisualPose>()->feedbackScale(), 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TapAndDragAreToldApart) {
  GameObject* bottle = WorldObject("bottle", 0);
  ui.input->SetWorldPicker([&](Vec2) { return std::vector<GameObject*>{bottle}; });
  auto* rec = bottle->GetComponent<Recorder>();
  const float t = ui.input->DragThresholdPixels();
  EXPECT_FLOAT_EQ(t, 5);  // 10 reference pixels at 540 x 960
  const Vec2 at{270, 480};

  ui.Drag(at, at + Vec2{t * 0.8f, 0}, 3);  // a shaky tap is still a tap
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));

  rec->events.clear();
  ui.Drag(at, at + Vec2{0, 60}, 6);
  // Six moves of 10 px, the first already past the threshold of 5. A real drag ends with up before
  // end and gives no click; drag is listed once because Note folds repeats.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
  EXPECT_TRUE(rec->last.dragging);
  EXPECT_EQ(rec->last.pressPosition, at);
  // World position under the finger, through the main camera.
  const Vec2 expected = ui.camera->ScreenToWorldPoint(at + Vec2{0, 60});
  EXPECT_NEAR(rec->last.worldPosition.y, expected.y, 1e-4f);
}

TEST_F(InputTest, WorldPressesGoToTheTopmostObjectWithAHandler) {
  GameObject* back = WorldObject("back", 0);
  GameObject* front = WorldObject("front", 3);
  GameObject* decor = ui.world.scene().CreateObject("decor");  // in front, but nobody listens
  decor->AddComponent<SpriteRenderer>()->SetSortingOrder(9);
  // The sorting orders in this list are 0, 9 and 3. Taking the first entry would give back, and
  // taking the highest order would give decor, which has no handler, so the press has to pass over
  // decor to front.
  ui.input->SetWorldPicker([&](Vec2) { return std::vector<GameObject*>{back, decor, front}; });
  ui.Tap({100, 100});
  EXPECT_EQ(front->GetComponent<Recorder>()->events.size(), 3u);
  EXPECT_TRUE(back->GetComponent<Recorder>()->events.empty());

  // The UI comes first: a panel over the point swallows the press.
  ui.Box("panel", nullptr, {2000, 4000}, {0, 0}, {0, 0, 0, 0.5f});
  front->GetComponent<Recorder>()->events.clear();
  // At two units to a pixel the panel measures 1000 x 2000 px, more than the 540 x 960 screen. It
  // has no handler of its own, yet the press must not go on to the world.
  ui.Tap({100, 100});
  EXPECT_TRUE(front->GetComponent<Recorder>()->events.empty());
}

TEST_F(InputTest, EventsBubbleUpToTheFirstObjectThatWantsThem) {
  GameObject* body = WorldObject("body", 0);
  GameObject* touchArea = ui.world.scene().CreateObject("touch", body);
  ui.input->SetWorldPicker([&](Vec2) { return std::vector<GameObject*>{touchArea}; });
  ui.Tap({10, 10});
  EXPECT_EQ(body->GetComponent<Recorder>()->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputTest, DraggingAButtonInAScrollViewScrollsInsteadOfClicking) {
  RectTransform* view = ui.Element("scroll", nullptr, {600, 800});
  view->gameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.2f});
  view->gameObject().AddComponent<RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  RectTransform* content = ui.Element("content", &view->gameObject(), {600, 2000});
  content->SetAnchors({0, 1}, {1, 1});
  // With anchors and pivot on the top edge, anchoredPosition().y is 0 while the content's top
  // meets the view's top, and it grows as the list scrolls up.
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 2000});
  scroll->SetContent(content);
  Image* item = ui.Box("item", &content->gameObject(), {300, 120}, {0, -200}, {1, 1, 1, 1});
  item->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});  // 200 below the content's top
  auto* button = item->gameObject().AddComponent<Button>();
  button->onClick().AddListener([this] { ++clicks; });
  ui.Frame();
  const Vec2 itemCentre = ui.Screen(item->transform().position().xy());

  ui.Tap(itemCentre);
  EXPECT_EQ(clicks, 1);
  ui.Drag(itemCentre, itemCentre + Vec2{0, -100}, 5, false);  // up the screen: content moves up
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FALSE(button->IsPressed());  // the press was let go when the drag began
  ui.Release(itemCentre + Vec2{0, -100});
  ui.Frame();
  EXPECT_EQ(clicks, 1);
  // Five moves of 20 px: the first only starts the drag, which leaves 80 px, or 160 units, of
  // scrolling. That is why the bound is 150 and not close to 200.
  EXPECT_GT(content->anchoredPosition().y, 150);  // 100 px at scale 0.5 is 200 units
}

TEST_F(InputTest, TogglesFlipOnClickAndGroupsKeepOneOn) {
  Image* a = ui.Box("a", nullptr, {100, 100}, {-200, 0}, {1, 1, 1, 1});
  Image* b = ui.Box("b", nullptr, {100, 100}, {200, 0}, {1, 1, 1, 1});
  Image* check = ui.Box("check", &a->gameObject(), {50, 50}, {0, 0}, {0, 1, 0, 1});
  // The check lies over the toggle's centre, where the taps land. Taken out of raycasts, it leaves
  // them to the toggle's own image.
  check->SetRaycastTarget(false);
  auto* ta = a->gameObject().AddComponent<Toggle>();
  auto* tb = b->gameObject().AddComponent<Toggle>();
  ta->SetGraphic(check);
  std::vector<bool> changes;
  ta->onValueChanged().AddListener([&](bool on) { changes.push_back(on); });
  ui.Frame();
  ui.Tap(ui.Screen({-200, 0}));
  EXPECT_FALSE(ta->isOn());
  EXPECT_EQ(check->alphaMultiplier(), 0);
  ui.Tap(ui.Screen({-200, 0}));
  EXPECT_TRUE(ta->isOn());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  auto* group = ui.world.scene().CreateObject("group")->AddComponent<ToggleGroup>();
  // Both toggles are on at this point. The one that joins later stays on and the earlier member is
  // switched off.
  ta->SetGroup(group);
  tb->SetGroup(group);  // b was on: a goes off
  EXPECT_FALSE(ta->isOn());
  ui.Tap(ui.Screen({200, 0}));  // the one that is on cannot be switched off
  EXPECT_TRUE(tb->isOn());
  ui.Tap(ui.Screen({-200, 0}));
  EXPECT_TRUE(ta->isOn());
  EXPECT_FALSE(tb->isOn());
}

TEST_F(InputTest, BackPressesAreCountedAndToldToListeners) {
  int heard = 0;
  GameObject* screen = ui.world.scene().CreateObject("screen");
  // Passing screen->life() ties the listener to that object, so destroying screen silences it
  // without a call to remove it.
  ui.input->BackKeyPressed().AddListener([&] { ++heard; }, screen->life());
  ui.world.input().PushBack();
  ui.world.input().PushBack();
  ui.Frame();
  EXPECT_EQ(ui.input->backPressesThisFrame(), 2);
  EXPECT_EQ(heard, 2);
  ui.Frame();
  EXPECT_FALSE(ui.input->BackPressedThisFrame());
  ui.world.scene().Destroy(screen);  // a destroyed owner hears nothing more
  ui.world.input().PushBack();
  ui.Frame();
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(ui.input->BackPressedThisFrame());
}

TEST_F(InputTest, HandlersThatDestroyThemselvesOrThrowDoNotBreakRouting) {
  Button* b = MakeButton({0, 0});
  // One click now has three listeners: the counter from MakeButton, this one, which destroys the
  // button, and one that throws. The count must still reach 1, and the exception must not come out
  // of Tap, or the test would fail there.
  b->onClick().AddListener([&] { ui.world.scene().Destroy(&b->gameObject()); });
  b->onClick().AddListener([] { throw std::runtime_error("broken handler"); });
  ui.Frame();
  ui.Tap(ui.Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  ui.Tap(ui.Screen({0, 0}));  // gone
  EXPECT_EQ(clicks, 1);
  ui.Release({1, 1});  // a release with no press is ignored
  ui.MoveTo({2, 2});
  ui.Frame();
}

}  // namespace
}  // namespace engine
