/*
 * Starts coroutine tasks on a component or on the world's task list, runs the world for a set time
 * or number of frames, and checks what the tasks did. The task bodies report through a shared log
 * or a counter passed by reference. Between them the tests pin down when each kind of wait
 * resumes, how exceptions travel, and what happens to a task when its object is switched off,
 * destroyed or was inactive from the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

// Adds nothing to Component; it gives the tests an owner to start tasks from.
class Host : public Component {};

class TaskTest : public ::testing::Test {
 protected:
  World world;
  // Members are initialised in the order they are declared, so world has to stay above host.
  Host* host = world.scene().CreateObject("host")->AddComponent<Host>();
  std::vector<std::string> log;
};

TEST_F(TaskTest, RunsAtOnceUpToItsFirstWaitThenResumesAfterTheSeconds) {
  // The log is a parameter and not a capture: a coroutine keeps its parameters in its own frame,
  // while captures stay in the lambda object and are lost with it.
  auto task = [](std::vector<std::string>& log) -> Task {
    log.push_back("start");
    co_await Seconds(0.5);
    log.push_back("after");
  };
  host->StartTask(task(log));
  // No frame has run yet, so "start" was logged inside StartTask itself.
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  // 0.45 s is short of the 0.5 s wait; the next 0.1 s takes the total to 0.55 s and past it.
  world.RunSeconds(0.45);
  EXPECT_EQ(log.size(), 1u);
  world.RunSeconds(0.1);
  EXPECT_EQ(log.back(), "after");
  EXPECT_EQ(world.tasks().Count(), 0u);
}

// Goes through the awaitables one after another in a single task, so a wait that never resumed
// would cut the expected log short at that point.
TEST_F(TaskTest, EveryAwaitableResumesInItsPhase) {
  auto task = [](World& w, std::vector<std::string>& log) -> Task {
    auto frame = w.time().frameCount;  // started between frames: the next frame is this one
    co_await NextFrame();
    log.push_back("next:" + std::to_string(w.time().frameCount - frame));
    co_await FixedStep();
    log.push_back(w.time().inFixedStep ? "fixed" : "not fixed");
    co_await EndOfFrame();
    log.push_back("end");
    // The flag lives in the coroutine's frame, which outlasts each wait, so the tween callback and
    // the condition may both hold a reference to it.
    bool flag = false;
    w.tweens().DelayedCall(nullptr, 0.2f, [&flag] { flag = true; });
    co_await Until([&flag] { return flag; });
    log.push_back("until");
    // While holds the task as long as its condition is true, the reverse of Until. The start time
    // is captured by value when the lambda is made.
    co_await While([&w, t0 = w.time().time] { return w.time().time < t0 + 0.1; });
    log.push_back("while");
    // From here scaled time stands still, so "real" can be logged only if RealSeconds counts
    // unscaled time.
    w.time().timeScale = 0;
    co_await RealSeconds(0.1);
    log.push_back("real");
  };
  host->StartTask(task(world, log));
  world.RunSeconds(1);
  EXPECT_EQ(log, (std::vector<std::string>{"next:0", "fixed", "end", "until", "while", "real"}));
}

// The parent waits for a child twice, first for one that finishes and then for one that throws.
// The two waits of 0.1 s fit well within the 0.5 s run.
TEST_F(TaskTest, SubTaskIsAwaitedAndItsExceptionReachesTheParent) {
  auto child = [](std::vector<std::string>& log, bool fail) -> Task {
    log.push_back("child");
    co_await Seconds(0.1);
    // Thrown after a wait, when the call that made the child has long returned. The exception
    // therefore has to be carried over to the parent's co_await.
    if (fail) throw std::runtime_error("child failed");
    log.push_back("child done");
  };
  auto parent = [child](std::vector<std::string>& log) -> Task {
    co_await child(log, false);
    log.push_back("parent resumed");
    try {
      co_await child(log, true);
    } catch (const std::exception& e) {
      log.push_back(std::string("caught ") + e.what());
    }
  };
  host->StartTask(parent(log));
  world.RunSeconds(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent resumed", "child",
                                           "caught child failed"}));
}

// The failing task throws on a frame when the other one is still waiting, so the log shows that
// the second task runs on undisturbed.
TEST_F(TaskTest, AnEscapingExceptionEndsOnlyThatTask) {
  capshot::test::LogCapture capture;
  auto bad = []() -> Task {
    co_await NextFrame();
    throw std::runtime_error("bad step");
  };
  auto good = [](std::vector<std::string>& log) -> Task {
    co_await Seconds(0.1);
    log.push_back("good");
  };
  host->StartTask(bad());
  host->StartTask(good(log));
  world.RunSeconds(0.3);
  EXPECT_EQ(log, std::vector<std::string>{"good"});
  // The line names the owning object and repeats the exception's text, which leads a reader back
  // to the task.
  EXPECT_TRUE(capture.ContainsError("host: task ended by exception: bad step"));
}

TEST_F(TaskTest, PausesWithItsObjectAndStopsWhenDestroyed) {
  // Counts before each wait, so starting the task counts once and each resumed frame once more.
  auto forever = [](int& ticks) -> Task {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  int ticks = 0;
  host->StartTask(forever(ticks));
  world.RunFrames(3);
  // One from the start and three from the frames.
  EXPECT_EQ(ticks, 4);
  host->gameObject().SetActive(false);
  world.RunFrames(3);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(world.tasks().Count(), 1u);  // held, not ended
  host->gameObject().SetActive(true);
  world.RunFrames(2);
  // Two more frames after the two seen while active again: 4 + 2. The frames spent inactive are
  // not made up for.
  EXPECT_EQ(ticks, 6);

  world.scene().Destroy(&host->gameObject());
  world.RunFrames(2);
  EXPECT_EQ(ticks, 6);
  // Destroying the owner ends its task for good, while switching it off above kept the task in the
  // count.
  EXPECT_EQ(world.tasks().Count(), 0u);
}

// A parent switched off while a child's task waits on the clock: the wait does not run on meanwhile.
TEST_F(TaskTest, AWaitUnderADeactivatedParentKeepsWhatWasLeftOfIt) {
  GameObject* child = world.scene().CreateObject("child", &host->gameObject());
  auto* owner = child->AddComponent<Host>();
  bool done = false;
  // The lambda is gone after this statement. It captures nothing and takes the flag as a
  // parameter, so the running coroutine needs nothing from it.
  owner->StartTask([](bool& flag) -> Task {
    co_await Seconds(1.0f);
    flag = true;
  }(done));
  world.RunSeconds(0.5);
  host->gameObject().SetActive(false);
  // The child itself was not switched off; it counts as inactive through its parent.
  EXPECT_FALSE(owner->isActiveAndEnabled());
  world.RunSeconds(2.0);
  EXPECT_FALSE(done);
  host->gameObject().SetActive(true);
  // Half of the 1 s wait was used up before the pause. 0.5 + 0.4 = 0.9 s is still short, and the
  // next 0.2 s makes 1.1 s. Counting the 2 s of pause would have ended the wait here.
  world.RunSeconds(0.4);
  EXPECT_FALSE(done);
  world.RunSeconds(0.2);
  EXPECT_TRUE(done);
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsRefusedAndLogged) {
  capshot::test::LogCapture capture;
  host->gameObject().SetActive(false);
  auto t = []() -> Task { co_return; };
  // The id 0 stands for a task that was refused.
  EXPECT_EQ(host->StartTask(t()), 0u);
  EXPECT_TRUE(capture.ContainsError("cannot start a task on inactive object host"));
}

TEST_F(TaskTest, StopTaskAndATaskThatDestroysItsOwner) {
  int ticks = 0;
  auto ticker = [](int& n) -> Task {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  TaskId id = host->StartTask(ticker(ticks));
  EXPECT_TRUE(host->IsTaskRunning(id));
  host->StopTask(id);
  EXPECT_FALSE(host->IsTaskRunning(id));

  // Destroys its own owner while it runs. The step goes on to its next co_await and is never
  // resumed after that, so it must not use the owner once Destroy has been called.
  auto suicidal = [](Host* h, std::vector<std::string>& log) -> Task {
    co_await NextFrame();
    h->gameObject().scene().Destroy(&h->gameObject());
    log.push_back("still running until the next wait");
    co_await NextFrame();
    log.push_back("never");
  };
  host->StartTask(suicidal(host, log));
  // The first frame resumes the task and destroys the owner. The others would log "never" if the
  // task had survived.
  world.RunFrames(3);
  EXPECT_EQ(log, std::vector<std::string>{"still running until the next wait"});
}

TEST_F(TaskTest, ServiceTasksWithoutOwnerRunToTheEnd) {
  auto t = [](std::vector<std::string>& log) -> Task {
    co_await Seconds(0.2);
    log.push_back("service");
  };
  // Started directly on the world's task list, with no component to pause or end it.
  world.tasks().Start(t(log));
  world.RunSeconds(0.3);
  EXPECT_EQ(log, std::vector<std::string>{"service"});
}

}  // namespace
