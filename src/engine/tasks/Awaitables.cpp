#include "engine/tasks/Awaitables.h"

#include "engine/core/World.h"

namespace engine {

namespace {
TaskWait MakeWait(TaskWait::Kind kind) {
  TaskWait w;
  w.kind = kind;
  const Time& t = World::Current().time();
  // Waits begun between frames count from the frame that just ended.
  w.afterFrame = t.inFrame ? t.frameCount : t.frameCount - 1;
  return w;
}
}  // namespace

WaitAwaiter Seconds(double seconds) {
  TaskWait w = MakeWait(TaskWait::Kind::Seconds);
  w.until = World::Current().time().time + seconds;
  return {std::move(w)};
}

WaitAwaiter RealSeconds(double seconds) {
  TaskWait w = MakeWait(TaskWait::Kind::RealSeconds);
  w.until = World::Current().time().unscaledTime + seconds;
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
