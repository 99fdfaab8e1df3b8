#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended task waits for. Set by the awaitables, read by the scheduler.
struct TaskWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until, While, SubTask };
  Kind kind = Kind::None;
  double until = 0;          // Seconds / RealSeconds: clock value to reach
  long long afterFrame = 0;  // never resume in the frame the wait began
  std::function<bool()> predicate;
};

// A frame task: a C++20 coroutine that the scheduler resumes when what it waits for has come.
// The handle is move-only and destroys its frame; only the scheduler resumes it.
class Task {
 public:
  struct promise_type {
    TaskWait wait;
    std::exception_ptr error;
    // A sub-task handed over by `co_await otherTask`, taken by the scheduler.
    std::coroutine_handle<promise_type> pendingChild;
    std::exception_ptr childError;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // `co_await task` inside another task runs it as a sub-task and resumes when it ends; an exception
  // that ends the sub-task is raised again in the awaiting task.
  struct SubTaskAwaiter {
    Handle child;
    Handle parent{};
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle awaiting) noexcept {
      parent = awaiting;
      awaiting.promise().wait = TaskWait{TaskWait::Kind::SubTask, 0, 0, {}};
      awaiting.promise().pendingChild = child;
    }
    void await_resume() {
      if (parent && parent.promise().childError)
        std::rethrow_exception(std::exchange(parent.promise().childError, {}));
    }
  };
  SubTaskAwaiter operator co_await() && { return SubTaskAwaiter{release()}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
