#pragma once

#include <functional>

#include "engine/tasks/Task.h"

namespace engine {

struct Time;

// The clock new waits count from: the current world installs one that reads its own clock (the
// tasks sit below the world and cannot ask for it).
using WaitClock = const Time& (*)();
void SetWaitClock(WaitClock clock);

// A wait a task can `co_await`. Every wait lasts at least until the next frame, except EndOfFrame
// (later in the same frame) and FixedStep (the next physics step).
struct WaitAwaiter {
  TaskWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

WaitAwaiter Seconds(double seconds);      // scaled time
WaitAwaiter RealSeconds(double seconds);  // unscaled time
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter FixedStep();
// GCC 12 destroys a lambda written inside a co_await expression twice. A predicate that captures by
// value something that counts its owners (a shared_ptr, a Ref) loses one owner too many: name the
// lambda in a local before the co_await, or capture only `this` and references to what the task owns.
WaitAwaiter Until(std::function<bool()> predicate);
WaitAwaiter While(std::function<bool()> predicate);

}  // namespace engine
