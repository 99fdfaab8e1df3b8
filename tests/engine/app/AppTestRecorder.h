#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace capshot::test {

// Writes down, in order, what the world delivered: pointer events and back presses (drained at the
// start of each frame, as the input router would) and application pause/focus/quit.
struct AppLog {
  std::vector<std::string> lines;
  int frames = 0;
};

class AppEventRecorder : public engine::Component {
 public:
  AppLog* log = nullptr;

 protected:
  void OnApplicationPause(bool paused) override { log->lines.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { log->lines.push_back(focused ? "focus" : "blur"); }
  void OnApplicationQuit() override { log->lines.push_back("quit"); }
};

inline std::string Describe(const engine::RawPointerEvent& e) {
  const char* type = e.type == engine::RawPointerEvent::Type::Down   ? "down"
                     : e.type == engine::RawPointerEvent::Type::Move ? "move"
                                                                     : "up";
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s#%d %.1f %.1f", type, e.pointerId, e.screen.x, e.screen.y);
  return buffer;
}

// Drains the input queue into the log, one line per event.
inline void DrainInput(engine::World& world, AppLog& log, bool withTime = false) {
  const std::string prefix = withTime ? std::to_string(world.time().frameCount) + ": " : "";
  for (const auto& e : world.input().DrainPointers()) log.lines.push_back(prefix + Describe(e));
  for (int n = world.input().DrainBackPresses(); n > 0; --n) log.lines.push_back(prefix + "back");
}

class InputRecorderSystem : public engine::ISystem {
 public:
  InputRecorderSystem(engine::World& world, AppLog& log, bool withTime)
      : world_(world), log_(log), withTime_(withTime) {}
  void OnFrameBegin() override {
    ++log_.frames;
    DrainInput(world_, log_, withTime_);
  }

 private:
  engine::World& world_;
  AppLog& log_;
  bool withTime_;
};

// Adds the recorders to a world: a component for lifecycle calls and a system for input.
inline void AttachRecorders(engine::World& world, AppLog& log, bool withTime = false) {
  world.AddSystem(std::make_unique<InputRecorderSystem>(world, log, withTime));
  world.scene().CreateObject("recorder")->AddComponent<AppEventRecorder>()->log = &log;
}

}  // namespace capshot::test
