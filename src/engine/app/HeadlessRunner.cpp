#include "engine/app/HeadlessRunner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "engine/app/RunSeed.h"
#include "engine/app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/store/Storage.h"

namespace engine {

namespace {
// A headless run with no frame count and no script stops here even if the game never quits.
constexpr double kScriptTailSeconds = 1.0;
}  // namespace

bool LoadReplayScript(const CommandLine& commandLine, std::optional<ScriptReplay>& out) {
  out.reset();
  if (commandLine.scriptFile.empty()) return true;
  ScriptParseResult parsed = ScriptReplay::LoadFile(commandLine.scriptFile);
  if (!parsed.ok) {
    Log(LogLevel::Error, "[Script]", parsed.error);
    return false;
  }
  out.emplace(std::move(parsed.actions));
  return true;
}

bool TakeRequestedScreenshot(const CommandLine& commandLine, const AppContext& context) {
  if (commandLine.screenshot.empty()) return true;
  if (!context.capture) {
    Log(LogLevel::Error, "[App]",
        "cannot save screenshot \"" + commandLine.screenshot + "\": nothing draws the game");
    return false;
  }
  bool ok = false;
  try {
    ok = context.capture(commandLine.screenshot);
  } catch (const std::exception& e) {
    Log(LogLevel::Error, "[App]", std::string("screenshot failed: ") + e.what());
  }
  if (!ok) Log(LogLevel::Error, "[App]", "cannot save screenshot \"" + commandLine.screenshot + "\"");
  return ok;
}

// The PNG is encoded and written on its thread while the game pauses and quits (which saves its own
// data) and, in a run that owns its world, while that world closes; it is done before the run ends.
struct HeadlessRunner::PendingShot {
  RgbaImage image;
  std::string path;
  std::string error;
  bool ok = true;
  std::thread writer;

  void Start(RgbaImage taken, std::string to) {
    image = std::move(taken);
    path = std::move(to);
    writer = std::thread([this] { ok = image.WritePng(path, &error); });
  }
  // False when the file could not be written (logged).
  bool Finish() {
    if (!writer.joinable()) return ok;
    writer.join();
    if (!ok) {
      Log(LogLevel::Error, "[Render]", error);
      Log(LogLevel::Error, "[App]", "cannot save screenshot \"" + path + "\"");
    }
    return ok;
  }
  ~PendingShot() {
    if (writer.joinable()) writer.join();
  }
};

HeadlessRunner::HeadlessRunner(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

int HeadlessRunner::Run(const AppSetup& setup) {
  PendingShot shot;  // outlives the world, so the file is written while the world closes
  int code;
  {
    World world;
    code = Run(world, setup, &shot);
  }
  return shot.Finish() ? code : kExitFailure;
}

int HeadlessRunner::Run(World& world, const AppSetup& setup) {
  PendingShot shot;
  const int code = Run(world, setup, &shot);
  return shot.Finish() ? code : kExitFailure;
}

int HeadlessRunner::Run(World& world, const AppSetup& setup, PendingShot* later) {
  framesRun_ = 0;
  // Nothing is heard or shown headless; the environment may still choose other drivers.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  StopSignal::Install();
  struct Uninstall {
    ~Uninstall() { StopSignal::Uninstall(); }
  } uninstall;

  std::optional<ScriptReplay> script;
  if (!LoadReplayScript(commandLine_, script)) return kExitUsage;

  world.screen() = Screen{commandLine_.width, commandLine_.height};
  SeedWorld(world, commandLine_, true);
  AppContext context;
  context.commandLine = commandLine_;
  context.headless = true;
  context.gameArea = PixelRect{0, 0, commandLine_.width, commandLine_.height};
  if (setup) {
    try {
      setup(world, context);
    } catch (const std::exception& e) {
      Log(LogLevel::Error, "[App]", std::string("set-up failed: ") + e.what());
      return kExitFailure;
    }
  }

  std::optional<double> stopAt;
  if (!commandLine_.frames && script) stopAt = script->endTime() + kScriptTailSeconds;

  // Nothing is shown headless: only the frame a screenshot captures is drawn, at its usual point in
  // that frame (software drawing would cost far more than the simulation).
  Renderer* renderer = world.GetSystem<Renderer>();
  if (renderer && !renderer->headless()) renderer = nullptr;
  if (renderer) renderer->SetRenderingEnabled(false);
  const bool wantsShot = !commandLine_.screenshot.empty();
  // The world adds each frame's length as a float to a double clock; the same sum tells the last frame.
  auto mayBeLastFrame = [&](double now) {
    if (commandLine_.frames && framesRun_ + 1 >= *commandLine_.frames) return true;
    return stopAt && now + static_cast<double>(static_cast<float>(frameSeconds_)) >= *stopAt;
  };

  const auto loopStart = std::chrono::steady_clock::now();
  while (!world.IsQuitting()) {
    if (commandLine_.frames && framesRun_ >= *commandLine_.frames) break;
    const double now = world.time().unscaledTime;
    if (stopAt && now >= *stopAt) break;
    if (StopSignal::Requested()) {
      Log(LogLevel::Important, "[App]",
          "stopped by a signal after " + std::to_string(framesRun_) + " frames");
      break;
    }
    if (script) script->Pump(now + frameSeconds_, world.input(), world.screen(), context.worldToScreen);
    if (renderer && wantsShot && mayBeLastFrame(now)) renderer->RequestDraw();
    world.RunFrame(frameSeconds_);
    ++framesRun_;
  }

  // How much faster than real time the frames went (bench/replay_speed.sh reads it); the screenshot's
  // file is written after.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
  char timing[128];
  std::snprintf(timing, sizeof timing, "%d frames (%.3f s simulated) in %.4f s", framesRun_,
                world.time().unscaledTime, wall);
  // The pixels are taken here; their PNG is written on a thread (see PendingShot).
  bool shot = true;
  if (wantsShot && context.captureImage) {
    RgbaImage image;
    try {
      image = context.captureImage();
    } catch (const std::exception& e) {
      Log(LogLevel::Error, "[App]", std::string("screenshot failed: ") + e.what());
    }
    if (image.empty()) {
      Log(LogLevel::Error, "[App]", "cannot save screenshot \"" + commandLine_.screenshot + "\"");
      shot = false;
    } else {
      later->Start(std::move(image), commandLine_.screenshot);
    }
  } else {
    shot = TakeRequestedScreenshot(commandLine_, context);
  }
  Log(LogLevel::Important, "[App]", timing);
  if (!world.IsQuitting()) {
    world.SendPause(true);
    world.SendQuit();
  }
  // What the game saved goes to the disk now, while the PNG is still being written, and not after it
  // when the world closes its storage.
  if (auto* storage = world.FindPlainSingleton<Storage>()) storage->prefs.Flush();
  return shot ? kExitOk : kExitFailure;
}

}  // namespace engine
