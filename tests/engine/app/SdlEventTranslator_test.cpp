/*
 * Checks how SDL events become the game's pointer, back-press and lifecycle calls. The fixture's
 * tests feed hand-built events to one translator bound to a world, and a recorder in that world
 * writes down what it receives as text lines. Pointer and back input waits in the world until Take
 * drains it, while blur, focus, pause, resume and quit are logged as soon as Handle runs. That
 * difference decides when a test may read log.lines directly and in what order the lines appear.
 */
#include "engine/app/SdlEventTranslator.h"

#include <gtest/gtest.h>

#include "AppTestRecorder.h"
#include "engine/app/Letterbox.h"

namespace {

using capshot::test::AppLog;
using engine::SdlEventTranslator;

// SDL_Event is a union, so the type decides which member is filled; a motion event drops the
// button argument. The default which of 0 acts as a real mouse, while SDL_TOUCH_MOUSEID marks a
// copy that SDL makes from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// Takes x and y the way SDL reports touches, as fractions of the window from 0 to 1 and not as
// pixels. The default touch device differs from SDL_MOUSE_TOUCHID, which marks touches that SDL
// makes from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// Window changes share one event type; what happened is in window.event, so both have to be set.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  SdlEventTranslatorTest() : events(world) {
    world.scene().CreateObject("recorder")->AddComponent<capshot::test::AppEventRecorder>()->log = &log;
  }
  // Draining delivers the queued input, so its lines land after those already logged at once. The
  // log is emptied afterwards, so a second call returns only newer lines.
  std::vector<std::string> Take() {
    capshot::test::DrainInput(world, log);
    auto out = log.lines;
    log.lines.clear();
    return out;
  }

  // Declared before events, whose constructor takes it: members are built in declaration order.
  engine::World world;
  AppLog log;
  SdlEventTranslator events;
};

TEST(Letterbox, WideWindowsGetBarsAndTallOnesKeepEverything) {
  struct Case {
    int w, h;
    engine::PixelRect area;
  };
  // Wide windows are cut to 9:16: 1920x1080 gives a width of 1080 * 9 / 16 = 607.5, cut to 607,
  // and a left bar of (1920 - 607) / 2 = 656.5, cut to 656. A taller window such as 540x1200 is
  // used whole, and an empty one still yields 1x1.
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},   {1080, 960, {270, 0, 540, 960}},
      {540, 1200, {0, 0, 540, 1200}}, {1920, 1080, {656, 0, 607, 1080}},
      {0, 0, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(engine::Letterbox::GameArea(c.w, c.h), c.area);
  }
}

TEST_F(SdlEventTranslatorTest, MouseIsAPointerInGameAreaPixels) {
  events.SetLayout(1080, 960, 1080, 960);               // bars of 270 on each side
  events.Handle(Mouse(SDL_MOUSEMOTION, 400, 300));      // hover: nothing
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300));  // on the bar: nothing
  events.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 300));
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_BUTTON_RIGHT));  // not the pointer button
  // The left bar is taken off x: 300 - 270 = 30. A drag that began inside may leave the area, so
  // 900 - 270 = 630 is reported although the area is only 540 wide.
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 300, 100));
  events.Handle(Mouse(SDL_MOUSEMOTION, 320, 110));
  events.Handle(Mouse(SDL_MOUSEMOTION, 900, 110));  // dragged onto the bar: still followed
  events.Handle(Mouse(SDL_MOUSEBUTTONUP, 900, 110));
  EXPECT_EQ(Take(), (std::vector<std::string>{"down#0 30.0 100.0", "move#0 50.0 110.0", "move#0 630.0 110.0",
                                              "up#0 630.0 110.0"}));
}

TEST_F(SdlEventTranslatorTest, HighDensityScreensReportDrawablePixels) {
  // The window size comes first, then the drawable size. Mouse events arrive in window units, so
  // the factor 1080 / 540 = 2 turns 10, 20 into 20, 40; a 9:16 drawable adds no bars.
  events.SetLayout(540, 960, 1080, 1920);
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  EXPECT_EQ(Take(), (std::vector<std::string>{"down#0 20.0 40.0"}));
}

TEST_F(SdlEventTranslatorTest, FingersArePointersAndTheirMouseCopiesAreIgnored) {
  events.SetLayout(540, 960, 540, 960);
  // Fractions are scaled by the 540x960 area, so 0.5, 0.5 becomes 270, 480. Pointer ids are small
  // reusable numbers and not SDL's finger ids: finger 11 gets 0 and finger 12 gets 1.
  events.Handle(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  events.Handle(Finger(SDL_FINGERDOWN, 12, 0.25f, 0.25f));
  events.Handle(Finger(SDL_FINGERMOTION, 11, 0.5f, 0.75f));
  events.Handle(Finger(SDL_FINGERUP, 11, 0.5f, 0.75f));
  events.Handle(Finger(SDL_FINGERDOWN, 13, 0.0f, 0.1f, SDL_MOUSE_TOUCHID));  // a touch copy of the mouse
  events.Handle(Finger(SDL_FINGERDOWN, 14, 0.1f, 0.1f));                     // takes the freed id 0
  events.Handle(Finger(SDL_FINGERUP, 99, 0.1f, 0.1f));                       // never pressed here
  EXPECT_EQ(Take(), (std::vector<std::string>{"down#0 270.0 480.0", "down#1 135.0 240.0",
                                              "move#0 270.0 720.0", "up#0 270.0 720.0", "down#0 54.0 96.0"}));
}

TEST_F(SdlEventTranslatorTest, EscapeBackspaceAndThePhoneBackKeyAreBackPresses) {
  events.Handle(Key(SDL_SCANCODE_ESCAPE));
  events.Handle(Key(SDL_SCANCODE_ESCAPE, 1));  // held key repeating
  events.Handle(Key(SDL_SCANCODE_BACKSPACE));
  events.Handle(Key(SDL_SCANCODE_AC_BACK));
  events.Handle(Key(SDL_SCANCODE_SPACE));
  EXPECT_EQ(Take(), (std::vector<std::string>{"back", "back", "back"}));
}

TEST_F(SdlEventTranslatorTest, FocusAndPauseFollowTheWindowAndTheApp) {
  events.SetLayout(540, 960, 540, 960);
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 50, 60));
  // The release is sent at the last known position, 50, 60, so no pointer stays stuck down while
  // the window is out of focus. The second loss adds no second blur.
  events.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // the held press is let go
  events.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  events.Handle(Mouse(SDL_MOUSEBUTTONUP, 50, 60));  // already released
  events.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
  events.Handle(Plain(SDL_APP_WILLENTERBACKGROUND));  // already paused
  events.Handle(Window(SDL_WINDOWEVENT_RESTORED));
  events.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  events.Handle(Plain(SDL_APP_WILLENTERBACKGROUND));
  events.Handle(Plain(SDL_APP_DIDENTERFOREGROUND));
  events.Handle(Window(SDL_WINDOWEVENT_MAXIMIZED));  // not paused: nothing
  // Read without draining, to see the lifecycle calls alone; the pointer lines are still queued
  // and come out of Take below.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"blur", "pause", "resume", "focus", "pause", "resume"}));
  log.lines.clear();
  EXPECT_EQ(Take(), (std::vector<std::string>{"down#0 50.0 60.0", "up#0 50.0 60.0"}));
}

TEST_F(SdlEventTranslatorTest, ClosingDeliversPauseThenQuitOnce) {
  EXPECT_TRUE(events.Handle(Key(SDL_SCANCODE_AC_BACK)));
  EXPECT_FALSE(events.Handle(Window(SDL_WINDOWEVENT_CLOSE)));
  EXPECT_FALSE(events.Handle(Plain(SDL_QUIT)));
  EXPECT_FALSE(events.Handle(Key(SDL_SCANCODE_ESCAPE)));  // nothing after quit
  EXPECT_TRUE(events.quit());
  EXPECT_TRUE(world.IsQuitting());
  // The back press came first but was only queued, while pause and quit were logged inside Handle,
  // so it is listed last. A single back line shows that the escape after quitting was dropped.
  EXPECT_EQ(Take(), (std::vector<std::string>{"pause", "quit", "back"}));
}

TEST_F(SdlEventTranslatorTest, ClosingWhilePausedOnlyQuits) {
  events.Handle(Plain(SDL_APP_WILLENTERBACKGROUND));
  events.Handle(Plain(SDL_APP_TERMINATING));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(SdlEventTranslatorTest, RenderResetReachesTheRenderer) {
  int resets = 0;
  // SDL reports the loss of the whole device and of the render targets alone as separate events;
  // both run this callback, hence two calls.
  events.onRenderDeviceReset = [&] { ++resets; };
  events.Handle(Plain(SDL_RENDER_DEVICE_RESET));
  events.Handle(Plain(SDL_RENDER_TARGETS_RESET));
  EXPECT_EQ(resets, 2);
}

}  // namespace
