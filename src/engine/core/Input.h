#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {

// A raw pointer event from the device (mouse or touch), in window pixels, origin top-left.
struct RawPointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int pointerId = 0;
  Vec2 screen;
};

// Size of the drawable area in pixels; set by the runner, read by cameras and the UI canvas.
struct Screen {
  int width = 540;
  int height = 960;
};

// What the device delivered since the last frame. The runner (or a test, or a replayed script)
// pushes; the input router drains once a frame.
class InputQueue {
 public:
  void PushPointer(RawPointerEvent e) { pointers_.push_back(e); }
  void PushBack() { ++backPresses_; }  // Android back key; Escape or Backspace on the desktop
  std::vector<RawPointerEvent> DrainPointers() {
    std::vector<RawPointerEvent> out;
    out.swap(pointers_);
    return out;
  }
  int DrainBackPresses() {
    int n = backPresses_;
    backPresses_ = 0;
    return n;
  }

 private:
  std::vector<RawPointerEvent> pointers_;
  int backPresses_ = 0;
};

}  // namespace engine
