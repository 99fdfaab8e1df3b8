/*
 * Runs the windowed runner on SDL's dummy video driver and checks what reaches the game. A
 * scripted system pushes SDL events at chosen frames, the runner turns them into engine input and
 * lifecycle calls, and the recorders write those down in order. The other tests cover the
 * letterboxed game area, the end of a run with a frame limit, and a script that cannot be read.
 */
#include "engine/app/DesktopRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppTestRecorder.h"

namespace {

using capshot::test::AppLog;

// Pushes real SDL events into the queue at chosen frames, as the window system would.
class EventScript : public engine::ISystem {
 public:
  EventScript(SDL_Window* window, std::function<void(int frame, Uint32 windowId)> push)
      : windowId_(SDL_GetWindowID(window)), push_(std::move(push)) {}
  // The first call passes 0. Pushing at the end of a frame leaves the events queued until the
  // runner polls again, so the game sees them one frame later.
  void OnFrameEnd() override { push_(frame_++, windowId_); }

 private:
  Uint32 windowId_;
  int frame_ = 0;
  std::function<void(int, Uint32)> push_;
};

// SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
// number on failure. The ASSERT leaves only this helper, not the test that called it.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

class DesktopRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No display in tests: SDL's dummy video driver gives a real window with a software renderer.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Only a probe: the subsystem is closed again at once so that the runner starts SDL itself,
    // and a machine without the dummy driver skips these tests instead of failing them.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video: " << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

TEST_F(DesktopRunnerTest, SdlEventsReachTheGameAndClosingPausesThenQuits) {
  engine::CommandLine cl;
  cl.frames = 600;  // a safety net; the close ends the run long before
  AppLog log;
  bool windowed = false;
  engine::DesktopRunner runner(cl, "Test");
  const int code = runner.Run([&](engine::World& world, engine::AppContext& context) {
    windowed = !context.headless && context.window && context.renderer;
    ASSERT_TRUE(context.window);
    capshot::test::AttachRecorders(world, log);
    world.AddSystem(std::make_unique<EventScript>(context.window, [](int frame, Uint32 windowId) {
      SDL_Event e{};
      if (frame == 2) {
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 200;
        Push(e);
        // SDL_Event is a union, so it is cleared before reuse; otherwise fields of the previous
        // event would show through in the next one.
        e = {};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 110;
        e.button.y = 200;
        Push(e);
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        Push(e);
      } else if (frame == 4) {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        Push(e);
        // Only the kind of window event changes; type and window id carry over from the push
        // above. Minimising must come out as "pause" and restoring as "resume".
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        Push(e);
      } else if (frame == 6) {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        Push(e);
      }
    }));
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(windowed);
  EXPECT_LT(runner.framesRun(), 600);
  // The input of frame 2 is read at the start of frame 3; the close comes before frame 7 runs.
  EXPECT_EQ(runner.framesRun(), 7);
  // The second "pause" comes from the close, which pauses the game before it quits.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"down#0 100.0 200.0", "up#0 110.0 200.0", "back", "pause",
                                                 "resume", "pause", "quit"}));
}

// The window is 1080 wide but the game keeps 540 by 960, so the spare 540 pixels are split into
// bars of 270 on each side. That is where the area's x of 270 comes from.
TEST_F(DesktopRunnerTest, WideWindowIsLetterboxedAndFramesEndWithPauseQuitAndScreenshot) {
  engine::CommandLine cl;
  cl.frames = 3;
  cl.width = 1080;
  cl.height = 960;
  cl.screenshot = "last.png";
  AppLog log;
  engine::PixelRect area;
  engine::Screen screen;
  std::string shot;
  engine::DesktopRunner runner(cl, "Test");
  const int code = runner.Run([&](engine::World& world, engine::AppContext& context) {
    capshot::test::AttachRecorders(world, log);
    // The hook runs after the last frame, long after the set-up has returned. It copies the area
    // and the screen into locals of the test, as both are checked once the run is over.
    context.capture = [&, w = &world, c = &context](const std::string& path) {
      shot = path;
      area = c->gameArea;
      screen = w->screen();
      return true;
    };
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(runner.framesRun(), 3);
  EXPECT_EQ(shot, "last.png");
  EXPECT_EQ(area, (engine::PixelRect{270, 0, 540, 960}));
  EXPECT_EQ(screen.width, 540);
  EXPECT_EQ(screen.height, 960);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(DesktopRunnerTest, AMissingScriptFailsBeforeAnyWindowOpens) {
  engine::CommandLine cl;
  cl.scriptFile = "/nonexistent/script.txt";
  bool setUp = false;
  // Code 2 with the set-up never called means the script is read before the game is built.
  EXPECT_EQ(engine::DesktopRunner(cl, "Test").Run([&](engine::World&, engine::AppContext&) { setUp = true; }),
            2);
  EXPECT_FALSE(setUp);
}

}  // namespace
