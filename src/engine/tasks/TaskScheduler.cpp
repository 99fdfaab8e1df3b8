/*
 * Runs frame tasks as stacks of coroutine frames, the innermost sub-task on top. Start drives a
 * new task at once up to its first wait; after that the public Resume calls test the top frame's
 * wait for their phase and drive the tasks that are ready. Code run by a task may start or stop
 * tasks in the middle of a pass, so a finished entry is only marked, and Compact sweeps it once
 * depth_ is back at 0.
 */
#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace engine {

namespace {
std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}
}  // namespace

TaskScheduler::~TaskScheduler() { Clear(); }

TaskId TaskScheduler::Start(Task task, FrameOwner* owner) {
  if (!task.valid()) return 0;
  if (owner && (!owner->ownerLife()->alive || !owner->ownerActive())) {
    Log(LogLevel::Error, "[Task]", "cannot start a task on inactive object " + owner->ownerName());
    return 0;
  }
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  if (owner) entry->ownerLife = owner->ownerLife();
  entry->stack.push_back(task.release());
  Entry& e = *entry;
  byId_[e.id] = &e;
  entries_.push_back(std::move(entry));
  ++depth_;
  Drive(e);
  --depth_;
  // Read before Compact, which frees the entry; a task that ended without waiting gives 0.
  TaskId id = e.finished ? 0 : e.id;
  if (depth_ == 0) Compact();
  return id;
}

void TaskScheduler::Drive(Entry& e) {
  e.running = true;
  while (!e.stack.empty() && !e.stopRequested) {
    Task::Handle leaf = e.stack.back();
    // Cleared so that a suspension that sets no wait reads as None, and goes on at the next
    // ResumeFrame.
    leaf.promise().wait = {};
    leaf.resume();
    if (e.stopRequested) break;
    if (leaf.done()) {
      std::exception_ptr error = leaf.promise().error;
      leaf.destroy();
      e.stack.pop_back();
      if (e.stack.empty()) {
        if (error)
          Log(LogLevel::Error, "[Task]", OwnerName(e) + ": task ended by exception: " + Describe(error));
        break;
      }
      e.stack.back().promise().childError = error;
      continue;  // the awaiting task goes on at once
    }
    if (leaf.promise().wait.kind == TaskWait::Kind::SubTask) {
      // The exchange moves ownership to the stack; left in pendingChild as well, the frame would
      // be destroyed twice by Destroy.
      e.stack.push_back(std::exchange(leaf.promise().pendingChild, {}));
      continue;  // a sub-task starts at once
    }
    break;  // waiting
  }
  e.running = false;
  if (e.stopRequested || e.stack.empty()) Destroy(e);
}

void TaskScheduler::Destroy(Entry& e) {
  if (e.running) {
    e.stopRequested = true;  // frames are freed once the running coroutine has suspended
    return;
  }
  for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) {
    // A stop during the run makes Drive leave before it takes the child over, so a child handed
    // over just then is freed here.
    if (it->promise().pendingChild) it->promise().pendingChild.destroy();
    it->destroy();
  }
  e.stack.clear();
  e.finished = true;
  hasFinished_ = true;
  byId_.erase(e.id);
}

bool TaskScheduler::Ready(Entry& e, Phase phase) {
  if (e.finished || e.running || e.stack.empty()) return false;
  const TaskWait& w = e.stack.back().promise().wait;
  // A wait begun during frame 10 has afterFrame 10, so even Seconds(0) is first ready in frame 11.
  const bool laterFrame = time_.frameCount > w.afterFrame;
  try {
    switch (phase) {
      case Phase::Fixed:
        return w.kind == TaskWait::Kind::FixedStep;
      case Phase::EndOfFrame:
        return w.kind == TaskWait::Kind::EndOfFrame;
      case Phase::Frame:
        switch (w.kind) {
          case TaskWait::Kind::Seconds:
            return laterFrame && time_.time >= w.until;
          case TaskWait::Kind::RealSeconds:
            return laterFrame && time_.unscaledTime >= w.until;
          case TaskWait::Kind::NextFrame:
            return laterFrame;
          case TaskWait::Kind::Until:
            return laterFrame && w.predicate && w.predicate();
          case TaskWait::Kind::While:
            return laterFrame && !(w.predicate && w.predicate());
          case TaskWait::Kind::None:
            return true;
          default:
            return false;
        }
    }
  } catch (...) {
    Log(LogLevel::Error, "[Task]",
        OwnerName(e) + ": wait condition failed: " + Describe(std::current_exception()));
    Destroy(e);
  }
  return false;
}

void TaskScheduler::Resume(Phase phase) {
  ++depth_;
  // Fixed before the loop: tasks started during the pass have already run to their first wait in
  // Start and are not tested until a later pass. Indexing stays valid while entries_ grows.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.finished) continue;
    // The life record is tested first, because owner is a plain pointer that must not be followed
    // once the object is gone.
    if (e.owner && !e.ownerLife->alive) {
      Destroy(e);
      continue;
    }
    if (e.owner && !e.owner->ownerActive()) {
      if (phase == Phase::Frame) HoldClock(e);
      continue;  // paused with its object, as its tweens are
    }
    if (Ready(e, phase)) Drive(e);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void TaskScheduler::HoldClock(Entry& e) {
  // A paused wait does not count the frames it sleeps through: it ends as long after the object comes
  // back as it had left when the object went.
  if (e.running || e.stack.empty()) return;
  TaskWait& w = e.stack.back().promise().wait;
  // With until at 12 and a deltaTime of 0.5, one paused frame moves it to 12.5, so the time left
  // stays the same.
  if (w.kind == TaskWait::Kind::Seconds) w.until += time_.deltaTime;
  if (w.kind == TaskWait::Kind::RealSeconds) w.until += time_.unscaledDeltaTime;
}

void TaskScheduler::ResumeFixedStep() { Resume(Phase::Fixed); }
void TaskScheduler::ResumeFrame() { Resume(Phase::Frame); }
void TaskScheduler::ResumeEndOfFrame() { Resume(Phase::EndOfFrame); }

void TaskScheduler::Stop(TaskId id) {
  auto it = byId_.find(id);
  if (it != byId_.end()) Destroy(*it->second);
  if (depth_ == 0) Compact();
}

void TaskScheduler::StopAllOf(const FrameOwner* owner) {
  for (auto& e : entries_)
    if (!e->finished && e->owner == owner) Destroy(*e);
  if (depth_ == 0) Compact();
}

bool TaskScheduler::IsRunning(TaskId id) const {
  auto it = byId_.find(id);
  // A task that stops itself reads as not running at once, though Count includes it until Drive
  // has destroyed it.
  return it != byId_.end() && !it->second->finished && !it->second->stopRequested;
}

size_t TaskScheduler::Count() const { return byId_.size(); }

void TaskScheduler::Clear() {
  for (auto& e : entries_)
    if (!e->finished) {
      e->running = false;
      Destroy(*e);
    }
  entries_.clear();
  byId_.clear();
}

void TaskScheduler::Compact() {
  // Most frames end no task: nothing to sweep.
  if (!hasFinished_) return;
  hasFinished_ = false;
  // remove_if keeps the order of what stays, so tasks go on being resumed in the order they were
  // started.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->finished; }),
                 entries_.end());
}

std::string TaskScheduler::OwnerName(const Entry& e) const {
  if (!e.owner) return "(service task)";
  if (!e.ownerLife->alive) return "(destroyed owner)";
  return e.owner->ownerName();
}

}  // namespace engine
