/*
 * Exercises the runner that plays the game without a window on a fixed 60 frames a second clock.
 * The tests set up a world through the callback, let the runner step it, and then compare the exit
 * code, the number of frames and the recorded lifecycle calls. They cover each way a run can end:
 * frame count, signal, the game's own quit, and the end of a script. They also cover failures
 * before and after the frames, where 2 stands for a bad script and 1 for a failed set-up or
 * screenshot.
 */
#include "engine/app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "AppTestRecorder.h"
#include "support/LogCapture.h"

namespace {

using capshot::test::AppLog;
using capshot::test::AttachRecorders;
using engine::HeadlessRunner;

// A negative count leaves the option unset, which is not the same as asking for zero frames: the
// run then needs something else to end it.
engine::CommandLine Headless(int frames = -1) {
  engine::CommandLine cl;
  cl.headless = true;
  if (frames >= 0) cl.frames = frames;
  return cl;
}

TEST(HeadlessRunner, RunsTheFramesOnAFixedClockThenPausesAndQuits) {
  AppLog log;
  engine::World world;
  HeadlessRunner runner(Headless(10));
  bool headless = false;
  const int code = runner.Run(world, [&](engine::World& w, engine::AppContext& context) {
    headless = context.headless && !context.window && !context.renderer;
    EXPECT_EQ(context.gameArea, (engine::PixelRect{0, 0, 540, 960}));
    AttachRecorders(w, log);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(headless);
  EXPECT_EQ(runner.framesRun(), 10);
  EXPECT_EQ(log.frames, 10);
  EXPECT_EQ(world.time().frameCount, 10);
  // Ten frames of 1/60 s give about 0.1667 s whatever the real time taken, which is what makes
  // headless runs repeatable.
  EXPECT_NEAR(world.time().unscaledTime, 10.0 / 60.0, 1e-6);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"pause", "quit"}));
  EXPECT_TRUE(world.IsQuitting());
}

// The game raises the signal itself a few frames in, as a terminal's Ctrl-C or a supervisor's SIGTERM
// would arrive; the run must end at once and still pause and quit (which is what saves).
TEST(HeadlessRunner, InterruptAndTerminateEndTheRunLikeAQuit) {
  class RaiseAtFrame : public engine::Component {
   public:
    int signal = 0;

   protected:
    void Update() override {
      // std::raise returns only after the handler has run, so the signal lands in the middle of
      // the third frame. That frame is still finished and counted, hence the expected 3.
      if (++frames_ == 3) std::raise(signal);
    }

   private:
    int frames_ = 0;
  };
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    AppLog log;
    engine::World world;
    HeadlessRunner runner(Headless());  // no frame count: only the signal ends it
    const int code = runner.Run(world, [&](engine::World& w, engine::AppContext&) {
      AttachRecorders(w, log);
      w.scene().CreateObject("raiser")->AddComponent<RaiseAtFrame>()->signal = signal;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(runner.framesRun(), 3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"pause", "quit"}));
  }
  // std::signal returns the handler that was installed before the call, so getting SIG_DFL back
  // shows that the runner's own handler is gone.
  EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL) << "the runner puts the old handler back";
}

TEST(HeadlessRunner, ScreenSizeComesFromTheCommandLine) {
  engine::CommandLine cl = Headless(1);
  cl.width = 720;
  cl.height = 1600;
  engine::World world;
  // An empty set-up is accepted; the world then runs with nothing added to it.
  EXPECT_EQ(HeadlessRunner(cl).Run(world, nullptr), 0);
  EXPECT_EQ(world.screen().width, 720);
  EXPECT_EQ(world.screen().height, 1600);
}

TEST(HeadlessRunner, ScreenshotGoesThroughTheCaptureHookAfterTheLastFrame) {
  engine::CommandLine cl = Headless(5);
  cl.screenshot = "shot.png";
  std::vector<std::pair<std::string, int64_t>> calls;
  const int code = HeadlessRunner(cl).Run([&](engine::World& world, engine::AppContext& context) {
    context.capture = [&calls, &world](const std::string& path) {
      // Records the frame count at the moment of capture as well as the path: 5 shows that the
      // hook ran after the last frame, and the single entry that it ran once.
      calls.emplace_back(path, world.time().frameCount);
      return true;
    };
  });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "shot.png");
  EXPECT_EQ(calls[0].second, 5);
}

TEST(HeadlessRunner, AFailedScreenshotIsAFailedRun) {
  capshot::test::LogCapture log;
  engine::CommandLine cl = Headless(1);
  cl.screenshot = "shot.png";
  // Two different failures share exit code 1 but not their message. Here no capture hook was
  // installed at all; in the run below there is one, and it reports that it could not save.
  EXPECT_EQ(HeadlessRunner(cl).Run(nullptr), 1);  // nothing draws
  EXPECT_TRUE(log.ContainsError("nothing draws the game"));
  const int code = HeadlessRunner(cl).Run([](engine::World&, engine::AppContext& context) {
    context.capture = [](const std::string&) { return false; };
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(log.ContainsError("cannot save screenshot \"shot.png\""));
}

// Quits from its third frame, as a game's exit button would.
class QuitSoon : public engine::Component {
 protected:
  void Update() override {
    if (++frames_ == 3) world().SendQuit();
  }
  int frames_ = 0;
};

TEST(HeadlessRunner, StopsWhenTheGameQuits) {
  AppLog log;
  HeadlessRunner runner(Headless(100));
  // The limit of 100 frames is only an upper bound: the quit in the third frame must stop the run
  // with code 0, as it is a normal end.
  EXPECT_EQ(runner.Run([&](engine::World& world, engine::AppContext&) {
    AttachRecorders(world, log);
    world.scene().CreateObject("quitter")->AddComponent<QuitSoon>();
  }),
            0);
  EXPECT_EQ(runner.framesRun(), 3);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"quit"}));  // no pause on a quit the game asked for
}

TEST(HeadlessRunner, AMalformedScriptStopsTheRunBeforeSetUp) {
  capshot::test::LogCapture log;
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's script.
  const auto path =
      std::filesystem::temp_directory_path() / ("capshot_bad_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path) << "0.5 tap 1 2\n0.7 tap 1\n";
  engine::CommandLine cl = Headless(10);
  cl.scriptFile = path.string();
  bool setUp = false;
  EXPECT_EQ(HeadlessRunner(cl).Run([&](engine::World&, engine::AppContext&) { setUp = true; }), 2);
  std::filesystem::remove(path);
  EXPECT_FALSE(setUp);
  EXPECT_TRUE(log.ContainsError(path.string() + ":2: tap needs 2 numbers"));
}

TEST(HeadlessRunner, AScriptWithoutAFrameCountEndsASecondAfterItsLastAction) {
  const auto path =
      std::filesystem::temp_directory_path() / ("capshot_end_" + std::to_string(::getpid()) + ".txt");
  // The drag starts at 0.5 s and lasts 0.5 s, so it ends at 1.0 s. One more second makes 2.0 s,
  // which is 120 frames at 60 a second.
  std::ofstream(path) << "0.5 drag 1 1 2 2 0.5\n";
  engine::CommandLine cl = Headless();
  cl.scriptFile = path.string();
  HeadlessRunner runner(cl);
  EXPECT_EQ(runner.Run(nullptr), 0);
  std::filesystem::remove(path);
  EXPECT_EQ(runner.framesRun(), 120);
}

TEST(HeadlessRunner, AFailingSetUpIsAFailedRun) {
  capshot::test::LogCapture log;
  // The runner must catch what the set-up throws, turn it into exit code 1 and put the exception's
  // text in the log.
  const int code = HeadlessRunner(Headless(5)).Run([](engine::World&, engine::AppContext&) {
    throw std::runtime_error("no GameInfo");
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(log.ContainsError("set-up failed: no GameInfo"));
}

}  // namespace
