#pragma once

#include <string>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"

namespace engine {

// Runs the game in an SDL window on the real clock: 540x960 portrait unless told otherwise, resizable,
// letterboxed to 9:16 or taller, an accelerated renderer with vsync (software when none is available),
// mouse and touch as one pointer. --frames, --script and --screenshot work as headless. Closing the
// window (or reaching --frames) delivers pause, then quit.
//
// On a phone this same runner is the whole app: SDL's Android project calls the game's main, the window
// is the full screen, the back key arrives as SDL_SCANCODE_AC_BACK (the trap-back-button hint is set
// here), and background/foreground arrive as SDL_APP_WILLENTERBACKGROUND / SDL_APP_DIDENTERFOREGROUND,
// which deliver pause so the game saves while it still may.
class DesktopRunner {
 public:
  // Delta time is clamped so a stall (a dragged window, a debugger) does not leap the game ahead.
  static constexpr double kMaxFrameSeconds = 0.1;
  static constexpr double kTargetFrameSeconds = 1.0 / 60.0;

  DesktopRunner(CommandLine commandLine, std::string title);

  int Run(const AppSetup& setup);
  int framesRun() const { return framesRun_; }

 private:
  CommandLine commandLine_;
  std::string title_;
  int framesRun_ = 0;
};

}  // namespace engine
