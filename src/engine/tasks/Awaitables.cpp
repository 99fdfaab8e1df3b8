#include "engine/tasks/Awaitables.h"

#include <atomic>

#include "engine/base/Time.h"

namespace engine {

namespace {
// Set by every world as it is made, and a world may be made on a thread of its own while another runs.
std::atomic<WaitClock> g_clock{nullptr};

const Time& Now() {
  static const Time kBeforeAnyWorld;
  const WaitClock clock = g_clock.load(std::memory_order_relaxed);
  return clock ? clock() : kBeforeAnyWorld;
}

TaskWait MakeWait(TaskWait::Kind kind) {
  TaskWait w;
  w.kind = kind;
  const Time& t = Now();
  // Waits begun between frames count from the frame that just ended.
  w.afterFrame = t.inFrame ? t.frameCount : t.frameCount - 1;
  return w;
}
}  // namespace

void SetWaitClock(WaitClock clock) { g_clock.store(clock, std::memory_order_relaxed); }

WaitAwaiter Seconds(double seconds) {
  TaskWait w = MakeWait(TaskWait::Kind::Seconds);
  w.until = Now().time + seconds;
  return {std::move(w)};
}

WaitAwaiter RealSeconds(double seconds) {
  TaskWait w = MakeWait(TaskWait::Kind::RealSeconds);
  w.until = Now().unscaledTime + seconds;
  return {std::move(w)};
}

WaitAwaiter NextFrame() { return {MakeWait(TaskWait::Kind::NextFrame)}; }
WaitAwaiter EndOfFrame() { return {MakeWait(TaskWait::Kind::EndOfFrame)}; }
WaitAwaiter FixedStep() { return {MakeWait(TaskWait::Kind::FixedStep)}; }

WaitAwaiter Until(std::function<bool()> predicate) {
  TaskWait w = MakeWait(TaskWait::Kind::Until);
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

WaitAwaiter While(std::function<bool()> predicate) {
  TaskWait w = MakeWait(TaskWait::Kind::While);
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

}  // namespace engine
