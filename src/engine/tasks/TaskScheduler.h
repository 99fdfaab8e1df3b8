#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/FrameOwner.h"
#include "engine/base/Life.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskId.h"

namespace engine {

struct Time;

// Runs frame tasks. A task belongs to an owner, a component (or to nobody, for services): it pauses while
// the owner is not active (a component's object inactive in the hierarchy) (its time waits do not run on
// meanwhile), goes on when the object is active again, and is stopped when the owner is destroyed; the
// scheduler checks the owner before every resume. A task's sub-tasks form a stack; the innermost one runs. An
// exception that escapes a task is logged with the owner's name and ends that task only.
class TaskScheduler {
 public:
  explicit TaskScheduler(const Time& time) : time_(time) {}
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs the task at once up to its first wait. Returns 0 when it finished right away or could not
  // start (an owner on an inactive object).
  TaskId Start(Task task, FrameOwner* owner = nullptr);
  void Stop(TaskId id);
  void StopAllOf(const FrameOwner* owner);
  bool IsRunning(TaskId id) const;
  size_t Count() const;

  void ResumeFixedStep();
  void ResumeFrame();
  void ResumeEndOfFrame();
  void Clear();

 private:
  struct Entry {
    TaskId id = 0;
    FrameOwner* owner = nullptr;
    LifeToken ownerLife;
    std::vector<Task::Handle> stack;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
  };
  enum class Phase { Fixed, Frame, EndOfFrame };

  void Drive(Entry& e);
  bool Ready(Entry& e, Phase phase);
  void Resume(Phase phase);
  void Destroy(Entry& e);
  void HoldClock(Entry& e);
  void Compact();
  std::string OwnerName(const Entry& e) const;

  const Time& time_;
  TaskId nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<TaskId, Entry*> byId_;
  int depth_ = 0;
  bool hasFinished_ = false;  // an entry finished since the last sweep
};

}  // namespace engine
