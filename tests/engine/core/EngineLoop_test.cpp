#include <gtest/gtest.h>

#include <string>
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

}  // namespace
