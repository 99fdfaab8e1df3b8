/*
 * Steps small worlds frame by frame and checks which hooks a component receives, in what order,
 * and how objects read once they are switched off or destroyed. Recorder reports into the vector
 * behind g_calls, or bumps a counter for the per-frame hooks; the fixture owns that vector and
 * sets the pointer around each test. The tests mostly alternate a change to the scene with
 * RunFrame, then compare strings or counters. The rest cover templates, look-ups, changes made
 * inside Update, exceptions and transform poses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using engine::Component;
using engine::GameObject;

// Set only between SetUp and TearDown. The fixture declares world before calls, so calls is
// destroyed first; with the pointer cleared by then, a hook run while the world goes down writes
// nowhere.
std::vector<std::string>* g_calls = nullptr;

// Records every lifecycle hook it receives.
class Recorder : public Component {
 public:
  explicit Recorder(std::string id = "r") : id_(std::move(id)) {}
  int updates = 0;
  int fixedUpdates = 0;
  std::string peer;  // an "authored" field that a builder sets after AddComponent

 protected:
  // Puts the value peer has at this moment into the record, so a field set too late shows up as
  // "Awake:" with nothing after the colon.
  void Awake() override { Note("Awake:" + peer); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // The per-frame hooks count instead of noting, so tests can compare the whole call list however
  // many frames ran.
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { ++updates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& what) {
    if (g_calls) g_calls->push_back(id_ + "." + what);
  }
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  engine::World world;
  std::vector<std::string> calls;
  engine::Scene& scene() { return world.scene(); }
};

TEST_F(LifecycleTest, OrderOnAnActiveObject) {
  GameObject* o = scene().CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake:", "r.OnEnable"}));
  // Awake and OnEnable already ran inside AddComponent; Start waits for the first frame and is not
  // repeated in the second.
  world.RunFrame(1.0 / 60);
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake:", "r.OnEnable", "r.Start"}));
  EXPECT_EQ(r->updates, 2);
  scene().Destroy(o);
  // Both pointers can still be read here because the memory is kept until the end of the next
  // frame; after that RunFrame they must not be used.
  EXPECT_FALSE(o->IsAlive());
  EXPECT_FALSE(r->IsAlive());
  EXPECT_EQ(calls.back(), "r.OnDestroy");
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivated) {
  GameObject* o = scene().CreateObject("o");
  // Switched off before the component is added, so AddComponent runs no hook and SetActive(true)
  // later runs Awake and OnEnable at once.
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  world.RunFrames(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(r->updates, 0);
  o->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake:", "r.OnEnable"}));
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(calls.back(), "r.Start");
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndStartRunsOnce) {
  GameObject* parent = scene().CreateObject("p");
  GameObject* child = scene().CreateObject("c", parent);
  auto* r = child->AddComponent<Recorder>("c");
  world.RunFrame(1.0 / 60);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag stays on while the parent is off, which is why reactivating the parent
  // alone brings the child back.
  EXPECT_TRUE(child->activeSelf());
  world.RunFrames(2);
  EXPECT_EQ(r->updates, 1);
  parent->SetActive(true);
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(r->updates, 2);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"c.Awake:", "c.OnEnable", "c.Start", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesAndStartWaitsForEnable) {
  GameObject* o = scene().CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  // Disabled before any frame has run, so Start is still owed; it stays pending through two frames
  // and comes with the first one after enabling.
  r->SetEnabled(false);
  world.RunFrames(2);
  EXPECT_EQ(r->updates, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake:", "r.OnEnable", "r.OnDisable"}));
  r->SetEnabled(true);
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(calls.back(), "r.Start");
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, FixedUpdateRunsPerFixedStep) {
  auto* r = scene().CreateObject("o")->AddComponent<Recorder>();
  world.RunFrame(0.1);  // five steps of 0.02 s
  EXPECT_EQ(r->fixedUpdates, 5);
  world.RunFrame(1.0);  // capped at eight
  // One second would be 50 steps of 0.02 s; the cap leaves 8, and 5 + 8 = 13.
  EXPECT_EQ(r->fixedUpdates, 13);
}

TEST_F(LifecycleTest, TemplatesWireFieldsBeforeAwake) {
  world.templates().Register("thing", [](engine::Scene& s, GameObject* parent) {
    GameObject* root = s.CreateObject("thing", parent);
    auto* r = root->AddComponent<Recorder>();
    // Set after AddComponent, yet Awake must see it, so Instantiate has to hold Awake back until
    // the builder has returned. On an active object outside a template, Awake would already have
    // run.
    r->peer = "wired";
    root->SetTag("bottle");
    return root;
  });
  GameObject* holder = scene().CreateObject("holder");
  holder->transform().SetPosition({10, 0});
  GameObject* made = world.Instantiate("thing", holder, {12, 3}, 90);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(calls.front(), "r.Awake:wired");
  EXPECT_EQ(made->parent(), holder);
  EXPECT_FLOAT_EQ(made->transform().position().x, 12);
  // The position given to Instantiate is a world one: 12 less the holder's 10 leaves a local x of
  // 2.
  EXPECT_FLOAT_EQ(made->transform().localPosition().x, 2);
  EXPECT_FLOAT_EQ(made->transform().rotationZ(), 90);
  EXPECT_EQ(scene().FindWithTag("bottle"), made);
  capshot::test::LogCapture log;
  EXPECT_EQ(world.Instantiate("missing"), nullptr);
  EXPECT_TRUE(log.ContainsError("no template named \"missing\""));
}

TEST_F(LifecycleTest, LookUpsByTypeNameAndTag) {
  GameObject* root = scene().CreateObject("root");
  GameObject* a = scene().CreateObject("a", root);
  GameObject* b = scene().CreateObject("b", a);
  b->SetTag("lid");
  auto* rb = b->AddComponent<Recorder>("b");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
  // The search upwards starts at the object itself, so b finds its own component.
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), rb);
  // Find follows a path of names from the object, while FindDeep takes a bare name at any depth.
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(root->FindDeep("b"), b);
  EXPECT_EQ(scene().Find("b"), b);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(), rb);
  a->SetActive(false);
  // b's own flag is still on; being under an inactive object is enough to hide it from look-ups,
  // unless they are passed true.
  EXPECT_EQ(scene().Find("b"), nullptr);
  EXPECT_EQ(scene().FindWithTag("lid"), nullptr);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(true), rb);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rb);
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsGoneAtOnceAndMemoryGoesAtFrameEnd) {
  GameObject* parent = scene().CreateObject("p");
  GameObject* child = scene().CreateObject("c", parent);
  engine::Ref<GameObject> ref(child);
  auto* r = child->AddComponent<Recorder>("c");
  engine::Ref<Recorder> rref(r);
  scene().Destroy(parent);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  EXPECT_EQ(scene().Find("c"), nullptr);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(true), nullptr);
  scene().Destroy(parent);  // twice is harmless
  world.RunFrame(1.0 / 60);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene().ObjectCount(), 0u);
  // The second Destroy added no hooks, and there is no Start because the object was destroyed
  // before its first frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake:", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
}

// A component that destroys another object and creates a new one while the frame walks the scene.
class Mutator : public Component {
 public:
  GameObject* victim = nullptr;
  int spawned = 0;

 protected:
  void Update() override {
    if (victim) {
      gameObject().scene().Destroy(victim);
      // Cleared at once, so the next Update does not pass on a pointer whose memory has been
      // released.
      victim = nullptr;
    }
    // Spawns while the count before the increment is 0, 1 or 2, so three objects in all however
    // many frames follow.
    if (spawned++ < 3) gameObject().scene().CreateObject("spawn")->AddComponent<Recorder>("s");
  }
};

TEST_F(LifecycleTest, StructuralChangesDuringUpdateAreSafe) {
  GameObject* victim = scene().CreateObject("victim");
  engine::Ref<Recorder> vr(victim->AddComponent<Recorder>("v"));
  auto* m = scene().CreateObject("m")->AddComponent<Mutator>();
  m->victim = victim;
  world.RunFrame(1.0 / 60);
  // Destroyed during the mutator's update and released at the end of the frame.
  EXPECT_FALSE(vr);
  world.RunFrames(5);
  // Six updates have run by now: the three spawned recorders remain and the victim's is gone.
  EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 3u);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
   protected:
    void Update() override { throw std::runtime_error("boom"); }
  };
  capshot::test::LogCapture log;
  scene().CreateObject("bad")->AddComponent<Thrower>();
  auto* r = scene().CreateObject("good")->AddComponent<Recorder>();
  world.RunFrames(2);
  // The throwing component was added first, so its Update comes ahead of this one in both frames
  // and must not cut the loop short.
  EXPECT_EQ(r->updates, 2);
  EXPECT_TRUE(log.ContainsError("bad Update failed: boom"));
}

TEST(TransformTest, WorldPoseFollowsParentsUnlessDriven) {
  engine::World world;
  GameObject* parent = world.scene().CreateObject("bottle");
  GameObject* lid = world.scene().CreateObject("lid", parent);
  parent->transform().SetPosition({1, 1});
  parent->transform().SetRotationZ(90);
  lid->transform().SetLocalPosition({0, 2});
  // Turning the local (0, 2) by 90 degrees gives (-2, 0); adding the parent's (1, 1) gives (-1,
  // 1).
  EXPECT_NEAR(lid->transform().position().x, -1, 1e-5);
  EXPECT_NEAR(lid->transform().position().y, 1, 1e-5);
  EXPECT_NEAR(lid->transform().rotationZ(), 90, 1e-5);

  lid->transform().SetWorldDriven(true);  // a body now owns the lid's pose
  parent->transform().SetPosition({5, 5});
  EXPECT_NEAR(lid->transform().position().x, -1, 1e-5);
  lid->transform().SetDrivenPose({3, 4}, 10);
  EXPECT_NEAR(lid->transform().position().y, 4, 1e-5);
  EXPECT_EQ(lid->parent(), parent);
  lid->transform().SetWorldDriven(false);  // handing back keeps the world pose
  EXPECT_NEAR(lid->transform().position().x, 3, 1e-5);
  parent->transform().SetPosition({6, 5});
  // The lid was handed back at x = 3 and follows its parent again, so the parent's step from 5 to
  // 6 takes it to 4.
  EXPECT_NEAR(lid->transform().position().x, 4, 1e-4);
}

}  // namespace
