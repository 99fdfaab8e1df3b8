#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/World.h"

namespace capshot::test {

// Runs frames of 1/60 s as fast as the machine allows until pred() holds or `realSeconds` of wall
// time passed; HTTP answers arrive in real time while the virtual clock races ahead.
inline bool PumpUntil(engine::World& world, const std::function<bool()>& pred, double realSeconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    world.RunFrame(1.0 / 60.0);
  }
  return true;
}

// Frames paced near real time (a short sleep each), for counting frames while a request waits.
inline bool PacedUntil(engine::World& world, const std::function<bool()>& pred, double realSeconds,
                       int& frames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    world.RunFrame(1.0 / 60.0);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace capshot::test
