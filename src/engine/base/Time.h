#pragma once

#include <cstdint>

namespace engine {

// The frame clock as components read it. Headless runs advance it by a fixed frame time, so a run
// is exactly repeatable.
struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;

  float deltaTime = 0;  // scaled; equals fixedDeltaTime inside FixedUpdate
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = kFixedDeltaTime;
  float timeScale = 1;
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  double fixedTime = 0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  bool inFixedStep = false;
  bool inFrame = false;  // false between frames (set-up code, tests)
};

}  // namespace engine
