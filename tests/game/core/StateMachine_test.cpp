/*
 * Drives a StateMachine through its stack operations and compares the exact order of the lifecycle
 * calls, then checks how Logger builds the prefix of a line. The recording states write their id
 * and the call's name to one global list before they pass the call on to the base class, so the
 * list shows the order across all states. It is emptied before each test and again inside a test
 * where only the next operation counts.
 */
#include "game/core/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Logger.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;

std::vector<std::string> g_calls;

class RecordingState : public IState {
 public:
  std::string id;
  void onSuspend() override {
    g_calls.push_back(id + ".suspend");
    IState::onSuspend();
  }
  void onResume() override {
    g_calls.push_back(id + ".resume");
    IState::onResume();
  }
  void onEnter() override {
    g_calls.push_back(id + ".enter");
    IState::onEnter();
  }
  void onExit() override {
    g_calls.push_back(id + ".exit");
    IState::onExit();
  }
};

class StateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  engine::World world;
  // Initialized from world, so world has to stay declared above it.
  StateMachine* sm = world.scene().CreateObject("sm")->AddComponent<StateMachine>();
  RecordingState* Make(const std::string& id) {
    auto* s = world.scene().CreateObject(id)->AddComponent<RecordingState>();
    s->id = id;
    s->guiMain = world.scene().CreateObject(id + "_gui");
    return s;
  }
};

TEST_F(StateMachineTest, PushSuspendsThePreviousAndPopResumesIt) {
  auto* a = Make("a");
  auto* b = Make("b");
  sm->PushState(a);
  sm->PushState(b);
  EXPECT_FALSE(a->guiMain->activeSelf());
  EXPECT_EQ(sm->CurrentState(), b);
  sm->PopState();
  EXPECT_TRUE(a->guiMain->activeSelf());
  EXPECT_FALSE(b->guiMain->activeSelf());
  sm->PopState();
  sm->PopState();  // empty: nothing
  EXPECT_EQ(sm->CurrentState(), nullptr);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.enter", "a.suspend", "b.enter", "b.exit", "a.resume", "a.exit"}));
}

TEST_F(StateMachineTest, SwitchReplaceAndRefreshDifferInWhatTheLeavingStatesHear) {
  auto* a = Make("a");
  auto* b = Make("b");
  auto* c = Make("c");
  sm->PushState(a);
  sm->PushState(b, false);
  g_calls.clear();
  sm->SwitchState(c);
  // Switching empties the whole stack from the top down, and each leaving state hears suspend and
  // then exit before the new one enters.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.suspend", "b.exit", "a.suspend", "a.exit", "c.enter"}));
  g_calls.clear();
  sm->ReplaceState(a);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.suspend", "c.exit", "a.enter"}));
  sm->PushState(b);
  g_calls.clear();
  sm->RefreshWithState(c);
  // Refreshing empties the stack too, but the leaving states hear exit without a suspend.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.exit", "a.exit", "c.enter"}));
  EXPECT_EQ(sm->Count(), 1);
}

TEST(LoggerTest, IdentityFollowsTheTagOnceThereIsOne) {
  capshot::test::LogCapture log;
  std::string id;
  Logger::SetIdentitySource([&id] { return id; });
  Logger::Error("first");
  id = "abc123";
  Logger::Error("second", "[Boot]");
  Logger::Important("third");
  // The source holds a reference to the local id, so it is taken away before id goes out of scope.
  Logger::SetIdentitySource(nullptr);
  EXPECT_TRUE(log.ContainsError("[Tarvock]first"));
  EXPECT_TRUE(log.ContainsError("[Boot][abc123]second"));
  EXPECT_TRUE(log.Contains("[Tarvock][abc123]third"));
}

}  // namespace
