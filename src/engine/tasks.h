#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Component;
class TaskRunner;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

struct TaskState {
  std::coroutine_handle<> handle;
  TaskRunner* runner = nullptr;
  Component* owner = nullptr;  // null for background tasks and once stopped
  WaitKind wait = WaitKind::None;
  double dueTime = 0.0;
  std::uint64_t waitFrame = 0;  // frame in which the wait began
  std::uint64_t waitSequence = 0;
  bool done = false;
  bool killed = false;
  bool running = false;
  std::string name;
};

// A frame-driven routine: a C++20 coroutine that waits with
//   co_await WaitForSeconds{s};  co_await WaitForEndOfFrame{};  co_await WaitOneFrame{};
// It does nothing until a runner starts it; it then runs up to its first wait
// inside the call that started it.
class Task {
 public:
  struct promise_type {
    std::shared_ptr<TaskState> state = std::make_shared<TaskState>();
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool Valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to a runner.
  std::coroutine_handle<promise_type> Release();

 private:
  std::coroutine_handle<promise_type> handle_;
};

// Waits `seconds` of game time. Always ends on a later frame, even for 0.
struct WaitForSeconds {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after layout and rendering).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits until the task step of the next frame.
struct WaitOneFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};

class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}
  // Stops the task where it waits; it never resumes. Killing a finished or
  // empty handle does nothing.
  void Kill();
  bool IsRunning() const { return state_ && !state_->done && !state_->killed; }
  explicit operator bool() const { return static_cast<bool>(state_); }

 private:
  std::shared_ptr<TaskState> state_;
};

// Runs tasks on the frame loop. Owned tasks stop with their component's
// object; background tasks run until they end or are killed.
class TaskRunner {
 public:
  TaskRunner() = default;
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  TaskHandle Start(Task task, Component* owner = nullptr, std::string name = {});

  // Frame steps, called by the engine.
  void BeginFrame(double gameTime, std::uint64_t frame);
  void ResumeFrameWaits();
  void ResumeEndOfFrame();

  // Costs what the owner has, not a pass over every task: each component
  // keeps the list of its own.
  void StopOwnedBy(Component* owner);
  void KillAll();

  double GameTime() const { return time_; }
  std::uint64_t Frame() const { return frame_; }
  std::uint64_t NextSequence() { return ++sequence_; }
  // A task ended outside a resume (killed through its handle).
  void NoteFinished() { finishedSinceCollect_ = true; }
  std::size_t ActiveCount() const;
  // Earliest game time at which a timed wait is due, or a negative number.
  double NextDueTime() const;
  // Whether a task waits for the next frame or the end of one.
  bool HasFrameWaits() const;
  // Resumes since the runner was made; a frame that changed it did work.
  std::uint64_t ResumeCount() const { return resumes_; }

 private:
  void Resume(const std::shared_ptr<TaskState>& state);
  void Collect();
  // Drops a finished task from its owner's list.
  static void Forget(const std::shared_ptr<TaskState>& state);

  std::vector<std::shared_ptr<TaskState>> tasks_;
  bool finishedSinceCollect_ = false;
  double time_ = 0.0;
  std::uint64_t frame_ = 0;
  std::uint64_t sequence_ = 0;
  std::uint64_t resumes_ = 0;
};

}  // namespace Platform
