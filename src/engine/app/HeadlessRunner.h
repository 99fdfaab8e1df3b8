#pragma once

#include <optional>

#include "engine/app/AppContext.h"
#include "engine/app/CommandLine.h"
#include "engine/app/ScriptReplay.h"

namespace engine {

// Exit codes shared by the runners.
enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitUsage = CommandLine::kUsageErrorExitCode };

// Runs the game with no window on a virtual clock: every frame is exactly frameSeconds long, so a run
// is repeatable. Runs --frames frames, or until the game quits, or (with a script and no frame count)
// until a second after the script's last action, or until Ctrl-C or SIGTERM. Ends as a phone would be
// closed: pause, then quit.
class HeadlessRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit HeadlessRunner(CommandLine commandLine);

  void SetFrameSeconds(double seconds) { frameSeconds_ = seconds > 0 ? seconds : kFrameSeconds; }

  // Builds a world of its own, runs it, and returns the exit code.
  int Run(const AppSetup& setup);
  // Runs a world the caller owns (tests and tools inspect it afterwards).
  int Run(World& world, const AppSetup& setup);

  int framesRun() const { return framesRun_; }

 private:
  // A --screenshot's PNG being written on a thread.
  struct PendingShot;
  // With `later`, the PNG is left to it to finish (after the world has closed), else finished here.
  int Run(World& world, const AppSetup& setup, PendingShot* later);

  CommandLine commandLine_;
  double frameSeconds_ = kFrameSeconds;
  int framesRun_ = 0;
};

// Loads the --script file when one is given. False (error logged with its line) when it is unreadable or
// malformed.
bool LoadReplayScript(const CommandLine& commandLine, std::optional<ScriptReplay>& out);

// Saves the --screenshot through the capture hook when one is asked for. False when it could not.
bool TakeRequestedScreenshot(const CommandLine& commandLine, const AppContext& context);

}  // namespace engine
