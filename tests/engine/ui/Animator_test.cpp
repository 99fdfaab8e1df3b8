/*
 * Drives Animator components in a small UI world and checks states, curve values and clip events.
 * A controller holds states with their clips and the transitions between them; a trigger, a bool,
 * an exit time or a direct Play picks the state, and running frames plays its clip. Curve values
 * are read from VisualPose, events from receiver components or named listeners. The later tests
 * run event handlers that change the very object, component list or controller being played.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiTestWorld.h"
#include "engine/render/VisualPose.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

using uitest::UiWorld;

// A screen with show and hide clips, as menus use them.
std::shared_ptr<AnimatorController> ScreenController() {
  auto idle = AnimationClip::Builder("Idle").Build();
  // The empty path is the animated object itself, and "Title" is its child of that name. The scale
  // goes past its final size, to 1.1 at 0.3 s, before settling at 1.
  auto show = AnimationClip::Builder("Show")
                  .Curve("", AnimProperty::Scale, {{0, 0}, {0.3f, 1.1f}, {0.5f, 1}})
                  .Curve("Title", AnimProperty::Alpha, {{0, 0}, {0.5f, 1}}, CurveInterpolation::Linear)
                  .Event(0, "OnStartPlayingAnimShow")
                  .Event(0.5f, "OnEndPlayingAnimShow")
                  .Build();
  // The Step curve has no values in between: the badge stays active until 0.1 s and is switched
  // off then.
  auto hide = AnimationClip::Builder("Hide")
                  .Curve("", AnimProperty::Scale, {{0, 1}, {0.25f, 0}}, CurveInterpolation::Linear)
                  .Curve("Badge", AnimProperty::Active, {{0, 1}, {0.1f, 0}}, CurveInterpolation::Step)
                  .Event(0.25f, "OnEndPlayingAnimHide")
                  .Build();
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", idle).AddState("Show", show).AddState("Hide", hide);
  // Any-state transitions let Show follow Hide directly. Hide has no transition of its own and
  // stays on its last values until a trigger comes.
  c->AddTransition(AnimatorTransition::kAnyState, "Show").OnTrigger("Show");
  c->AddTransition(AnimatorTransition::kAnyState, "Hide").OnTrigger("Hide");
  // Needs no trigger: once Show has played to its end, the animator goes back to Idle by itself.
  c->AddTransition("Show", "Idle").AfterExitTime();
  return c;
}

// Notes each event it hears with the world time, so a test can check both the order and the
// moment.
class Listener : public Component, public AnimationEventReceiver {
 public:
  std::vector<std::pair<std::string, double>> heard;
  void OnAnimationEvent(const std::string& name) override { heard.emplace_back(name, world().time().time); }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Builds a panel with two children whose names match the paths in the clips. The closing frame
  // lets each test begin with Idle already in place.
  void SetUp() override {
    panel = ui.Box("Panel", nullptr, {400, 400}, {0, 0}, {1, 1, 1, 1});
    title = ui.Box("Title", &panel->gameObject(), {200, 50}, {0, 100}, {1, 1, 1, 1});
    badge = ui.Box("Badge", &panel->gameObject(), {50, 50}, {150, 150}, {1, 1, 1, 1});
    listener = panel->gameObject().AddComponent<Listener>();
    animator = panel->gameObject().AddComponent<Animator>();
    animator->SetController(ScreenController());
    ui.Frame();
  }
  UiWorld ui;
  // Plain pointers to components on the panel and its children. They must not be used after a test
  // destroys the panel.
  Image* panel = nullptr;
  Image* title = nullptr;
  Image* badge = nullptr;
  Listener* listener = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerChangesStateAndClipEventsFireAtTheirTime) {
  EXPECT_EQ(animator->currentState(), "Idle");
  const double start = ui.world.time().time;
  animator->SetTrigger("Show");
  ui.Frame();
  EXPECT_EQ(animator->currentState(), "Show");
  // A trigger is spent by the transition it sets off, unlike a bool, which keeps its value.
  EXPECT_FALSE(animator->IsTriggerSet("Show"));  // used up
  // The event at time 0 is heard in the same frame as the state change.
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0].first, "OnStartPlayingAnimShow");

  // With the first frame this makes about 0.42 s, before the event at 0.5 s; the next 0.2 s passes
  // it.
  ui.world.RunSeconds(0.4);
  EXPECT_EQ(listener->heard.size(), 1u);  // the end event waits for 0.5 s
  ui.world.RunSeconds(0.2);
  ASSERT_EQ(listener->heard.size(), 2u);
  EXPECT_EQ(listener->heard[1].first, "OnEndPlayingAnimShow");
  // Events are fired from frames, so the time heard may be later than 0.5 s by a part of a frame.
  EXPECT_NEAR(listener->heard[1].second - start, 0.5, 1.5 / 60);
  EXPECT_EQ(animator->currentState(), "Idle");  // back through the exit time
}

TEST_F(AnimatorTest, CurvesDriveTheObjectAndItsChildrenByPath) {
  animator->SetTrigger("Show");
  ui.Frame();
  VisualPose* pv = panel->GetComponent<VisualPose>();
  VisualPose* tv = title->GetComponent<VisualPose>();
  ASSERT_TRUE(pv && tv);
  // Only one frame of Show has played, so both values are still close to their start at 0.
  EXPECT_LT(pv->scale().x, 0.2f);
  EXPECT_LT(tv->alpha(), 0.2f);
  ui.world.RunSeconds(0.3);
  EXPECT_GT(pv->scale().x, 1.0f);  // the overshoot
  // The time played is 0.3 s plus the first frame of 1/60 s. On a straight line of 0.5 s this
  // gives 0.6 + 0.033 = 0.633.
  EXPECT_NEAR(tv->alpha(), 0.3 / 0.5 + 1.0 / 60 / 0.5, 0.05);
  ui.world.RunSeconds(0.5);
  // Back in Idle, which animates nothing: everything is at rest again.
  EXPECT_FLOAT_EQ(pv->scale().x, 1);
  EXPECT_FLOAT_EQ(tv->alpha(), 1);
  EXPECT_EQ(panel->transform().localScale(), (Vec3{1, 1, 1}));  // the transform itself never moved
}

TEST_F(AnimatorTest, HideShrinksHidesChildrenAndShowBringsThemBack) {
  animator->SetTrigger("Hide");
  // Longer than the 0.25 s clip, so the scale must hold its final 0 and not return to rest.
  ui.world.RunSeconds(0.3);
  EXPECT_FLOAT_EQ(panel->GetComponent<VisualPose>()->scale().x, 0);
  EXPECT_FALSE(badge->gameObject().activeSelf());
  ASSERT_FALSE(listener->heard.empty());
  EXPECT_EQ(listener->heard.back().first, "OnEndPlayingAnimHide");
  // Invisible at scale 0, and no longer hit either.
  EXPECT_EQ(ui.input->RaycastUi(ui.Screen({0, 0})), nullptr);
  animator->SetTrigger("Show");
  ui.Frame();
  EXPECT_TRUE(badge->gameObject().activeSelf());  // restored when a state does not animate it
}

// Uses bools in place of triggers. A bool stays set until it is changed, so each direction has a
// transition of its own.
TEST_F(AnimatorTest, BoolsDriveTransitionsAndListenersHearNamedEvents) {
  auto spinClip = AnimationClip::Builder("Spin")
                      .Curve("", AnimProperty::Rotation, {{0, 0}, {1, 360}}, CurveInterpolation::Linear)
                      .Loop()
                      .Event(0.5f, "OnTick")
                      .Build();
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", AnimationClip::Builder("Idle").Build()).AddState("Spin", spinClip);
  c->AddTransition("Idle", "Spin").WhenBool("Spin", true);
  c->AddTransition("Spin", "Idle").WhenBool("Spin", false);
  animator->SetController(c);
  int ticks = 0;
  // Listeners are registered on the animator by event name, with no receiver component needed.
  animator->AddEventListener("OnTick", [&] { ++ticks; });
  ui.Frame();
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetBool("Spin", true);
  // In 2.2 s of a 1 s loop the event at 0.5 s comes at 0.5 and 1.5 s; the third would come at 2.5
  // s.
  ui.world.RunSeconds(2.2);
  EXPECT_EQ(animator->currentState(), "Spin");
  EXPECT_EQ(ticks, 2);  // once per loop
  animator->SetBool("Spin", false);
  ui.Frame();
  EXPECT_EQ(animator->currentState(), "Idle");
  // Idle has no rotation curve, so the angle goes back to rest and does not stay where the spin
  // stopped.
  EXPECT_FLOAT_EQ(panel->GetComponent<VisualPose>()->rotation(), 0);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndEnablingRestartsTheDefaultState) {
  animator->SetTrigger("Show");
  ui.Frame();
  animator->SetEnabled(false);
  const float t = animator->stateTime();
  ui.world.RunSeconds(1);
  EXPECT_EQ(animator->stateTime(), t);
  animator->SetEnabled(true);
  // Checked with no frame in between: enabling returns to Idle at once and does not go on with the
  // half-played Show.
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, EventsMayDestroyTheObjectOrJumpToAnotherState) {
  // The event at 0.2 s carries a function that destroys the animated object. The one at 0.3 s must
  // then never be delivered.
  auto boom = AnimationClip::Builder("Collect")
                  .Curve("", AnimProperty::Scale, {{0, 1}, {1, 2}})
                  .Event(0.2f, "", [](GameObject& o) { o.scene().Destroy(&o); })
                  .Event(0.3f, "never")
                  .Build();
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", AnimationClip::Builder("Idle").Build()).AddState("Collect", boom);
  animator->SetController(c);
  int heardBefore = static_cast<int>(listener->heard.size());
  // The Ref turns false once its object is destroyed, while the panel pointer would be left
  // dangling.
  Ref<GameObject> object(&panel->gameObject());
  bool toldNever = false;
  animator->AddEventListener("never", [&] { toldNever = true; });
  // Play goes to a state by name; this controller has no transitions at all.
  animator->Play("Collect");
  ui.world.RunSeconds(0.5);
  EXPECT_FALSE(object);  // destroyed by its own event, the later event never ran
  EXPECT_FALSE(toldNever);
  EXPECT_EQ(heardBefore, 0);

  capshot::test::LogCapture log;
  GameObject* other = ui.world.scene().CreateObject("other");
  Animator* a = other->AddComponent<Animator>();
  a->SetController(c);
  // An unknown state name is logged as an error and leaves the current state as it was.
  a->Play("Missing");
  EXPECT_TRUE(log.ContainsError("Missing"));
  EXPECT_EQ(a->currentState(), "Idle");
}

// Hears clip events and runs game code on each.
class EventActor : public Component, public AnimationEventReceiver {
 public:
  int heard = 0;
  // May be empty, in which case the event is only counted. The count goes up first, so an action
  // that runs on the first event sees heard as 1.
  std::function<void(EventActor&)> action;
  void OnAnimationEvent(const std::string&) override {
    ++heard;
    if (action) action(*this);
  }
};

// Two events in one clip, so a handler can change things on the first and the test can see who
// gets the second. The scale stays at 1 throughout, and its keys reach to 1 s, past both events.
std::shared_ptr<AnimatorController> TwoEventController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", AnimationClip::Builder("Idle").Build())
      .AddState("Hit", AnimationClip::Builder("Hit")
                           .Curve("", AnimProperty::Scale, {{0, 1}, {1, 1}})
                           .Event(0.1f, "OnHit")
                           .Event(0.2f, "OnLater")
                           .Build());
  return c;
}

// A receiver adds 24 components to the object whose components are being told of the event.
// Delivery must not rely on a component list that can move in memory meanwhile.
TEST_F(AnimatorTest, EventReceiversMayAddComponentsToTheirObject) {
  GameObject* o = ui.world.scene().CreateObject("grower");
  auto* grower = o->AddComponent<EventActor>();
  auto* after = o->AddComponent<EventActor>();
  auto* a = o->AddComponent<Animator>();
  a->SetController(TwoEventController());
  std::vector<EventActor*> added;
  // Enough to reallocate the object's component list several times over, on the first event.
  grower->action = [&](EventActor& self) {
    if (self.heard == 1)
      for (int i = 0; i < 24; ++i) added.push_back(self.gameObject().AddComponent<EventActor>());
  };
  a->Play("Hit");
  ui.world.RunSeconds(0.5);
  EXPECT_EQ(grower->heard, 2);
  // The receiver after the one that grew the list hears both events, neither skipped nor told
  // twice.
  EXPECT_EQ(after->heard, 2);
  ASSERT_EQ(added.size(), 24u);
  // Receivers added during the first event do not hear that event; they join in from the next one.
  for (EventActor* r : added) EXPECT_EQ(r->heard, 1);  // the later event only
}

TEST_F(AnimatorTest, EventReceiversMayDestroyTheirObjectOrReplaceTheController) {
  GameObject* o = ui.world.scene().CreateObject("doomed");
  auto* destroyer = o->AddComponent<EventActor>();
  // Held through a Ref because the receiver goes away with its object, and the test asks
  // afterwards whether it did.
  Ref<EventActor> after(o->AddComponent<EventActor>());
  o->AddComponent<Animator>()->SetController(TwoEventController());
  // Counted outside the component, whose own counter cannot be read once it is destroyed.
  int destroyerHeard = 0;
  destroyer->action = [&](EventActor& self) {
    ++destroyerHeard;
    self.gameObject().scene().Destroy(&self.gameObject());
  };
  Ref<GameObject> ref(o);
  o->GetComponent<Animator>()->Play("Hit");
  ui.world.RunSeconds(0.5);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(after);
  EXPECT_EQ(destroyerHeard, 1);  // and the later event never came

  // The clip playing belongs to the controller alone: swapping controllers in a handler frees it.
  GameObject* p = ui.world.scene().CreateObject("swapper");
  auto* swapper = p->AddComponent<EventActor>();
  auto* next = p->AddComponent<EventActor>();
  auto* a = p->AddComponent<Animator>();
  a->SetController(TwoEventController());
  // Captures the animator pointer by value. The handler swaps the controller while the animator is
  // still delivering an event of the old one.
  swapper->action = [a](EventActor&) { a->SetController(ScreenController()); };
  a->Play("Hit");
  ui.world.RunSeconds(0.5);
  EXPECT_EQ(swapper->heard, 1);
  // Not even the first event reaches the second receiver: delivery ends as soon as the controller
  // is replaced.
  EXPECT_EQ(next->heard, 0);  // the old clip stopped with its controller
  // The new controller is in place and usable after the swap made during playback.
  EXPECT_TRUE(a->HasState("Show"));
}

}  // namespace
}  // namespace engine
