#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace {

using namespace engine;

std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& what) {
  if (g_trace) g_trace->push_back(what);
}

// No per-frame hook at all: the loops must never call it, so its hooks would fail the test if reached.
class Quiet : public Component {};

class Ticker : public Component {
 public:
  explicit Ticker(std::string id = "t") : id_(std::move(id)) {}
  const std::string& id() const { return id_; }

 protected:
  void FixedUpdate() override { Trace(id_ + ".fixed"); }
  void Update() override { Trace(id_ + ".update"); }
  void LateUpdate() override { Trace(id_ + ".late"); }
  void OnDisable() override { Trace(id_ + ".disable"); }
  void OnDestroy() override { Trace(id_ + ".destroy"); }

 private:
  std::string id_;
};

// Overrides only Update, privately, through a class in between.
class LateOnlyBase : public Component {
 protected:
  void LateUpdate() override { Trace("base.late"); }
};
class UpdateOnly : public LateOnlyBase {
  void Update() override { Trace("derived.update"); }
};

class EngineLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  World world;
  Scene& scene = world.scene();
  std::vector<std::string> trace;
};

TEST_F(EngineLoopTest, AComponentIsVisitedOnlyInTheLoopsOfTheHooksItsClassHas) {
  EXPECT_EQ(Component::FrameHooksOf<Quiet>(), 0);
  EXPECT_EQ(Component::FrameHooksOf<Ticker>(), Component::kAllFrameHooks);
  EXPECT_EQ(Component::FrameHooksOf<UpdateOnly>(), Component::kUpdateHook | Component::kLateUpdateHook);
  EXPECT_EQ(Component::FrameHooksOf<LateOnlyBase>(), Component::kLateUpdateHook);

  GameObject* o = scene.CreateObject("o");
  o->AddComponent<UpdateOnly>();
  world.RunFrame(0.02);
  EXPECT_EQ(trace, (std::vector<std::string>{"derived.update", "base.late"}));
}

// The loops keep the order components were added in, across objects and whatever hooks lie between.
TEST_F(EngineLoopTest, UpdatesRunInTheOrderComponentsWereAdded) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  b->AddComponent<Ticker>("b1");
  a->AddComponent<Quiet>();
  a->AddComponent<Ticker>("a1");
  b->AddComponent<Ticker>("b2");
  world.RunFrame(0.02);
  EXPECT_EQ(trace, (std::vector<std::string>{"b1.fixed", "a1.fixed", "b2.fixed", "b1.update", "a1.update",
                                             "b2.update", "b1.late", "a1.late", "b2.late"}));
}

TEST_F(EngineLoopTest, ActiveInHierarchyFollowsReparentingAndFlagsUpTheChain) {
  GameObject* off = scene.CreateObject("off");
  GameObject* on = scene.CreateObject("on");
  GameObject* mid = scene.CreateObject("mid", on);
  GameObject* leaf = scene.CreateObject("leaf", mid);
  auto* ticker = leaf->AddComponent<Ticker>("leaf");
  off->SetActive(false);
  EXPECT_TRUE(leaf->activeInHierarchy());

  mid->transform().SetParent(&off->transform());
  EXPECT_FALSE(mid->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(trace, (std::vector<std::string>{"leaf.disable"}));
  trace.clear();
  world.RunFrame(0.02);
  EXPECT_TRUE(trace.empty());

  off->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  mid->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->transform().SetParent(&on->transform());  // out from under the inactive one
  EXPECT_TRUE(leaf->activeInHierarchy());
  EXPECT_TRUE(ticker->isActiveAndEnabled());
  leaf->transform().SetParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy());
  on->SetActive(false);
  EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(EngineLoopTest, LookUpsByTypeAfterComponentsComeAndGo) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  auto* q = a->AddComponent<Quiet>();
  EXPECT_EQ(a->GetComponent<Ticker>(), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Ticker>(), nullptr);
  auto* late = b->AddComponent<LateOnlyBase>();
  auto* derived = a->AddComponent<UpdateOnly>();
  // A base class finds its derived classes, the first added first.
  EXPECT_EQ(scene.FindObjectOfType<LateOnlyBase>(), late);
  EXPECT_EQ(scene.FindObjectsOfType<LateOnlyBase>(), (std::vector<LateOnlyBase*>{late, derived}));
  EXPECT_EQ(a->GetComponent<LateOnlyBase>(), derived);
  EXPECT_EQ(scene.FindObjectOfType<Component>(), q);

  scene.Destroy(late);
  EXPECT_EQ(scene.FindObjectOfType<LateOnlyBase>(), derived);
  world.RunFrame(0.02);  // memory released
  auto* again = b->AddComponent<LateOnlyBase>();
  EXPECT_EQ(scene.FindObjectsOfType<LateOnlyBase>(), (std::vector<LateOnlyBase*>{derived, again}));
  b->SetActive(false);
  EXPECT_EQ(scene.FindObjectsOfType<LateOnlyBase>(), (std::vector<LateOnlyBase*>{derived}));
  EXPECT_EQ(scene.FindObjectsOfType<LateOnlyBase>(true), (std::vector<LateOnlyBase*>{derived, again}));
  scene.Destroy(derived);
  EXPECT_EQ(a->GetComponent<LateOnlyBase>(), nullptr);
  EXPECT_EQ(a->GetComponent<Quiet>(), q);
  EXPECT_EQ(a->GetComponents<Component>(), (std::vector<Component*>{q}));
}

TEST_F(EngineLoopTest, TeardownRunsChildrenFirst) {
  GameObject* root = scene.CreateObject("root");
  GameObject* child = scene.CreateObject("child", root);
  GameObject* grandchild = scene.CreateObject("grandchild", child);
  GameObject* sibling = scene.CreateObject("sibling", root);
  root->AddComponent<Ticker>("root");
  child->AddComponent<Ticker>("child");
  grandchild->AddComponent<Ticker>("grandchild");
  sibling->AddComponent<Ticker>("sibling");
  scene.Destroy(root);
  EXPECT_EQ(trace, (std::vector<std::string>{"grandchild.disable", "grandchild.destroy", "child.disable",
                                             "child.destroy", "sibling.disable", "sibling.destroy",
                                             "root.disable", "root.destroy"}));
}

// Children that listen through scoped connections stop hearing when their parent is destroyed, both
// before their memory goes (they read as gone) and after.
class Listener : public Component {
 public:
  void Listen(Signal<int>& signal) {
    connection = signal.Connect([this](int v) { heard.push_back(v); }, life());
  }
  ScopedConnection connection;
  std::vector<int> heard;
};

TEST_F(EngineLoopTest, ADestroyedParentsChildrenStopListening) {
  Signal<int> signal;
  GameObject* parent = scene.CreateObject("parent");
  std::vector<Listener*> listeners;
  for (int i = 0; i < 3; ++i) {
    listeners.push_back(scene.CreateObject("child", parent)->AddComponent<Listener>());
    listeners.back()->Listen(signal);
  }
  signal.Emit(1);
  for (Listener* l : listeners) EXPECT_EQ(l->heard, (std::vector<int>{1}));
  scene.Destroy(parent);
  signal.Emit(2);  // the children are gone but not yet freed
  for (Listener* l : listeners) EXPECT_EQ(l->heard, (std::vector<int>{1}));
  world.RunFrame(1.0 / 60);  // freed: their connections ended with them
  EXPECT_TRUE(signal.empty());
  signal.Emit(3);
}

// Update only, and in its Update runs whatever the test hands it (switching others on and off).
class Switcher : public Component {
 public:
  explicit Switcher(std::string id) : id_(std::move(id)) {}
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    Trace(id_);
    if (onUpdate) onUpdate();
  }

 private:
  std::string id_;
};

std::vector<std::string> UpdatesOf(World& world, std::vector<std::string>& trace) {
  trace.clear();
  world.RunFrame(0.02);
  return trace;
}

// An object switched off leaves the loops (it costs them nothing) and, switched on again, takes its
// old place in attach order, whether it was its object, an ancestor or the component that went off.
TEST_F(EngineLoopTest, ASwitchedOffComponentComesBackInItsPlaceInTheLoops) {
  GameObject* group = scene.CreateObject("group");
  std::vector<GameObject*> objects;
  std::vector<Switcher*> switchers;
  for (const char* id : {"a", "b", "c", "d"}) {
    objects.push_back(scene.CreateObject(id, std::string(id) == "c" ? group : nullptr));
    switchers.push_back(objects.back()->AddComponent<Switcher>(id));
  }
  using Calls = std::vector<std::string>;
  EXPECT_EQ(UpdatesOf(world, trace), (Calls{"a", "b", "c", "d"}));
  objects[1]->SetActive(false);
  group->SetActive(false);
  switchers[3]->SetEnabled(false);
  EXPECT_EQ(UpdatesOf(world, trace), (Calls{"a"}));
  switchers[3]->SetEnabled(true);
  group->SetActive(true);
  EXPECT_EQ(UpdatesOf(world, trace), (Calls{"a", "c", "d"}));
  objects[1]->SetActive(true);
  EXPECT_EQ(UpdatesOf(world, trace), (Calls{"a", "b", "c", "d"}));
  // Off and on again between two loops: no second place in the loop.
  objects[2]->SetActive(false);
  objects[2]->SetActive(true);
  objects[2]->transform().SetParent(nullptr);
  EXPECT_EQ(UpdatesOf(world, trace), (Calls{"a", "b", "c", "d"}));
}

// During a loop, a component switched on runs in that loop when the loop has not reached its place
// yet, and not when it has; one switched off before its turn is skipped.
TEST_F(EngineLoopTest, ALoopSeesSwitchesMadeDuringItAsAWalkOverEveryComponentWould) {
  std::vector<GameObject*> objects;
  std::vector<Switcher*> switchers;
  for (const char* id : {"a", "b", "c", "d", "e"}) {
    objects.push_back(scene.CreateObject(id));
    switchers.push_back(objects.back()->AddComponent<Switcher>(id));
  }
  using Calls = std::vector<std::string>;
  UpdatesOf(world, trace);  // all started
  objects[1]->SetActive(false);
  objects[3]->SetActive(false);
  switchers[2]->onUpdate = [&] {
    objects[1]->SetActive(true);  // passed already: from the next frame
    objects[3]->SetActive(true);  // still ahead: this frame
    objects[4]->SetActive(false);
    scene.CreateObject("late")->AddComponent<Switcher>("late");  // added during the loop: next frame
  };
  EXPECT_EQ(UpdatesOf(world, trace), (Calls{"a", "c", "d"}));
  switchers[2]->onUpdate = nullptr;
  EXPECT_EQ(UpdatesOf(world, trace), (Calls{"a", "b", "c", "d", "late"}));
}

// A component stops being called the frame after anything of its own, its object's or an
// ancestor's makes it stop taking part, including a change made by another component during the loop
// before its turn; the reversible ones bring it back.
TEST_F(EngineLoopTest, EveryWayOfLeavingTheLoopsIsSeenAtOnce) {
  struct Case {
    const char* name;
    std::function<void(Scene&, GameObject& parent, GameObject& self, Component& c)> stop;
    std::function<void(Scene&, GameObject& parent, GameObject& self, Component& c)> back;
  };
  const Case cases[] = {
      {"disabled", [](Scene&, GameObject&, GameObject&, Component& c) { c.SetEnabled(false); },
       [](Scene&, GameObject&, GameObject&, Component& c) { c.SetEnabled(true); }},
      {"object off", [](Scene&, GameObject&, GameObject& o, Component&) { o.SetActive(false); },
       [](Scene&, GameObject&, GameObject& o, Component&) { o.SetActive(true); }},
      {"parent off", [](Scene&, GameObject& p, GameObject&, Component&) { p.SetActive(false); },
       [](Scene&, GameObject& p, GameObject&, Component&) { p.SetActive(true); }},
      {"moved under an inactive object",
       [](Scene& s, GameObject&, GameObject& o, Component&) {
         GameObject* off = s.CreateObject("off");
         off->SetActive(false);
         o.transform().SetParent(&off->transform());
       },
       [](Scene&, GameObject& p, GameObject& o, Component&) { o.transform().SetParent(&p.transform()); }},
      {"component destroyed", [](Scene& s, GameObject&, GameObject&, Component& c) { s.Destroy(&c); },
       nullptr},
      {"object destroyed", [](Scene& s, GameObject&, GameObject& o, Component&) { s.Destroy(&o); }, nullptr},
      {"parent destroyed", [](Scene& s, GameObject& p, GameObject&, Component&) { s.Destroy(&p); }, nullptr},
  };
  using Calls = std::vector<std::string>;
  for (const Case& c : cases)
    for (const bool duringLoop : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (duringLoop ? " during the loop" : " between frames"));
      World w;
      GameObject* parent = w.scene().CreateObject("parent");
      GameObject* self = w.scene().CreateObject("self", parent);
      auto* first = w.scene().CreateObject("first")->AddComponent<Switcher>("first");
      auto* watched = self->AddComponent<Switcher>("watched");
      EXPECT_EQ(UpdatesOf(w, trace), (Calls{"first", "watched"}));
      auto stop = [&] { c.stop(w.scene(), *parent, *self, *watched); };
      bool stopped = false;
      if (duringLoop)
        first->onUpdate = [&] {
          if (!std::exchange(stopped, true)) stop();
        };
      else
        stop();
      EXPECT_EQ(UpdatesOf(w, trace), (Calls{"first"}));
      EXPECT_EQ(UpdatesOf(w, trace), (Calls{"first"}));
      if (c.back) {
        c.back(w.scene(), *parent, *self, *watched);
        EXPECT_EQ(UpdatesOf(w, trace), (Calls{"first", "watched"}));
      }
    }
}

}  // namespace
