/*
 * Runs a game in an SDL window on the real clock. Once video and the world are up, the set-up
 * builds the game, and each pass of the loop then handles events, refreshes the layout, feeds any
 * replay script and runs one frame. The measured length of one pass becomes the time step of the
 * next. The context is shared with the set-up, whose hooks serve the script, device resets and the
 * closing screenshot.
 */
#include "engine/app/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/RunSeed.h"
#include "engine/app/SdlEventTranslator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr const char* kDesktopRunnerTag = "[App]";

// SDL video for the length of one run.
struct VideoSession {
  bool ok = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Releases in reverse order of creation, whichever return ends the run; members still null from
  // an early failure are skipped.
  ~VideoSession() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    // ok is set only after a successful start, so a failed one is not matched by a shutdown.
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

// Repeated before each frame, so a resize takes effect in pointer mapping, screen size and
// viewport together. Window units and output pixels can differ: on a display scaled by 2, a
// 540x960 window has 1080x1920 pixels to draw in.
void UpdateLayout(SDL_Window* window, SDL_Renderer* renderer, SdlEventTranslator& events, World& world,
                  AppContext& context) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0 || dw <= 0 || dh <= 0) {
    // Without a usable output size, one window unit counts as one pixel.
    dw = ww;
    dh = wh;
  }
  events.SetLayout(ww, wh, dw, dh);
  const PixelRect area = events.gameArea();
  context.gameArea = area;
  world.screen() = Screen{area.w, area.h};
  const SDL_Rect viewport{area.x, area.y, area.w, area.h};
  SDL_RenderSetViewport(renderer, &viewport);
}

}  // namespace

DesktopRunner::DesktopRunner(CommandLine commandLine, std::string title)
    : commandLine_(std::move(commandLine)), title_(std::move(title)) {}

int DesktopRunner::Run(const AppSetup& setup) {
  framesRun_ = 0;
  std::optional<ScriptReplay> script;
  // Read before video starts, so a bad script ends the run without opening a window.
  if (!LoadReplayScript(commandLine_, script)) return kExitUsage;

  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Touch and mouse are told apart by their own events; no synthetic copies of either.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");

  VideoSession video;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log(LogLevel::Error, kDesktopRunnerTag, std::string("cannot start video: ") + SDL_GetError());
    return kExitFailure;
  }
  video.ok = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#if defined(__ANDROID__)
  flags |= SDL_WINDOW_FULLSCREEN;
#endif
  video.window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  commandLine_.width, commandLine_.height, flags);
  if (!video.window) {
    Log(LogLevel::Error, kDesktopRunnerTag, std::string("cannot open a window: ") + SDL_GetError());
    return kExitFailure;
  }
  video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!video.renderer) {
    Log(LogLevel::Warning, kDesktopRunnerTag,
        std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!video.renderer) {
    Log(LogLevel::Error, kDesktopRunnerTag, std::string("cannot create a renderer: ") + SDL_GetError());
    return kExitFailure;
  }

  int code = kExitOk;
  {
    // The world goes before the renderer and window it draws with.
    World world;
    SeedWorld(world, commandLine_, false);
    SdlEventTranslator events(world);
    AppContext context;
    context.commandLine = commandLine_;
    context.headless = false;
    context.window = video.window;
    context.renderer = video.renderer;
    // Done once before the set-up, so that it already finds the real screen size and game area.
    UpdateLayout(video.window, video.renderer, events, world, context);
    // The hook is looked up when the reset happens, because the set-up fills it in only later.
    events.onRenderDeviceReset = [&context] {
      if (context.renderDeviceReset) context.renderDeviceReset();
    };
    if (setup) {
      try {
        setup(world, context);
      } catch (const std::exception& e) {
        Log(LogLevel::Error, kDesktopRunnerTag, std::string("set-up failed: ") + e.what());
        return kExitFailure;
      }
    }

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Taken after the set-up, so loading time does not count towards the first measured frame.
    Uint64 last = SDL_GetPerformanceCounter();
    // No frame has been measured yet, so the first gets the nominal step.
    double delta = kTargetFrameSeconds;
    for (;;) {
      SDL_Event event;
      while (!events.quit() && SDL_PollEvent(&event)) events.Handle(event);
      if (events.quit() || world.IsQuitting()) break;
      // Checked before the frame runs, so a limit of N gives exactly N frames unless something
      // quits earlier.
      if (commandLine_.frames && framesRun_ >= *commandLine_.frames) break;

      UpdateLayout(video.window, video.renderer, events, world, context);
      // The script is given the time the coming frame will reach, so actions due within that frame
      // are in the input before it runs.
      if (script)
        script->Pump(world.time().unscaledTime + delta, world.input(), world.screen(), context.worldToScreen);
      world.RunFrame(delta);
      ++framesRun_;
      // A mark for start-up timing (bench/coldstart.sh).
      if (framesRun_ == 1) Log(LogLevel::Important, kDesktopRunnerTag, "first frame presented");

      // Vsync paces the frames when the renderer presents; this keeps 60 a second when it does not.
      Uint64 now = SDL_GetPerformanceCounter();
      double spent = static_cast<double>(now - last) / frequency;
      // The 2 ms margin avoids sleeping for a tiny remainder: a pass of 15 ms goes straight on,
      // while one of 5 ms waits about 11 ms, the fraction being cut off.
      if (spent < kTargetFrameSeconds - 0.002) {
        SDL_Delay(static_cast<Uint32>((kTargetFrameSeconds - spent) * 1000.0));
        now = SDL_GetPerformanceCounter();
        spent = static_cast<double>(now - last) / frequency;
      }
      // Time is measured again after the sleep, so the next step includes the wait. A stall of 0.5
      // s advances the game by 0.1 s only.
      last = now;
      delta = std::clamp(spent, 0.0, kMaxFrameSeconds);
    }

    // Taken while the world and renderer still exist and before the game is told to close. A
    // failed screenshot changes the exit code but does not skip the close.
    if (!TakeRequestedScreenshot(commandLine_, context)) code = kExitFailure;
    if (!world.IsQuitting()) events.DeliverClose();
  }
  return code;
}

}  // namespace engine
