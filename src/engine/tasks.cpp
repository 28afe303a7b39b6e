#include "engine/tasks.h"

#include <algorithm>
#include <exception>

#include "engine/component.h"
#include "engine/log.h"

namespace Platform {

void Task::promise_type::unhandled_exception() {
  // An exception ends the task; the frame loop goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("Task ") + (state->name.empty() ? "" : state->name + " ") +
                   "ended by an exception: " + e.what());
  } catch (...) {
    Log::Exception("Task ended by an unknown exception");
  }
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<Task::promise_type> Task::Release() {
  auto h = handle_;
  handle_ = {};
  return h;
}

namespace {
void BeginWait(std::coroutine_handle<Task::promise_type> h, WaitKind kind, double seconds) {
  auto& state = *h.promise().state;
  TaskRunner* runner = state.runner;
  state.wait = kind;
  state.waitFrame = runner ? runner->Frame() : 0;
  state.waitSequence = runner ? runner->NextSequence() : 0;
  state.dueTime = (runner ? runner->GameTime() : 0.0) + seconds;
}
}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  BeginWait(h, WaitKind::Seconds, seconds);
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  BeginWait(h, WaitKind::EndOfFrame, 0.0);
}

void WaitOneFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  BeginWait(h, WaitKind::NextFrame, 0.0);
}

void TaskHandle::Kill() {
  if (!state_ || state_->done || state_->killed) return;
  state_->killed = true;
  if (state_->runner) state_->runner->NoteFinished();
  if (!state_->running && state_->handle) {
    state_->handle.destroy();
    state_->handle = {};
  }
}

TaskRunner::~TaskRunner() {
  // Handles may outlive the runner; they must not reach back into it.
  for (auto& state : tasks_) state->runner = nullptr;
  KillAll();
}

TaskHandle TaskRunner::Start(Task task, Component* owner, std::string name) {
  auto h = task.Release();
  if (!h) return {};
  auto state = h.promise().state;
  state->handle = h;
  state->runner = this;
  state->owner = owner;
  state->name = std::move(name);
  tasks_.push_back(state);
  if (owner) owner->tasks_.push_back(state);
  Resume(state);
  return TaskHandle(state);
}

void TaskRunner::Resume(const std::shared_ptr<TaskState>& state) {
  if (state->done || state->killed || !state->handle) return;
  state->wait = WaitKind::None;
  state->running = true;
  ++resumes_;
  state->handle.resume();
  state->running = false;
  if (state->done || state->killed) {
    finishedSinceCollect_ = true;
    if (state->handle) {
      state->handle.destroy();
      state->handle = {};
    }
    state->done = true;
  }
}

void TaskRunner::BeginFrame(double gameTime, std::uint64_t frame) {
  time_ = gameTime;
  frame_ = frame;
}

void TaskRunner::ResumeFrameWaits() {
  const auto passStart = sequence_;
  // By index: tasks started while resuming are appended and wait for a later
  // pass; nothing is removed before Collect.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TaskState* state = tasks_[i].get();
    if (state->waitSequence > passStart) continue;
    bool due = false;
    if (state->wait == WaitKind::NextFrame) {
      due = state->waitFrame < frame_;
    } else if (state->wait == WaitKind::Seconds) {
      due = state->waitFrame < frame_ && time_ >= state->dueTime;
    }
    if (due) {
      auto keep = tasks_[i];  // starting a task may grow the vector
      Resume(keep);
    }
  }
  Collect();
}

void TaskRunner::ResumeEndOfFrame() {
  const auto passStart = sequence_;
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TaskState* state = tasks_[i].get();
    if (state->wait == WaitKind::EndOfFrame && state->waitSequence <= passStart) {
      auto keep = tasks_[i];  // starting a task may grow the vector
      Resume(keep);
    }
  }
  Collect();
}

void TaskRunner::StopOwnedBy(Component* owner) {
  if (!owner || owner->tasks_.empty()) return;
  // Taken out first: a task's end may start others for the same owner.
  const auto owned = std::move(owner->tasks_);
  owner->tasks_.clear();
  for (const auto& state : owned) {
    state->owner = nullptr;
    if (!state->done) {
      TaskHandle(state).Kill();
      finishedSinceCollect_ = true;
    }
  }
}

void TaskRunner::KillAll() {
  for (auto& state : tasks_) TaskHandle(state).Kill();
  finishedSinceCollect_ = true;
  Collect();
}

void TaskRunner::Collect() {
  if (!finishedSinceCollect_) return;
  finishedSinceCollect_ = false;
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const auto& s) {
                                if (s->killed && !s->running && s->handle) {
                                  s->handle.destroy();
                                  s->handle = {};
                                }
                                const bool finished = (s->done || s->killed) && !s->running;
                                if (finished && s->owner) Forget(s);
                                return finished;
                              }),
               tasks_.end());
}

void TaskRunner::Forget(const std::shared_ptr<TaskState>& state) {
  auto& list = state->owner->tasks_;
  const auto found = std::find(list.begin(), list.end(), state);
  if (found != list.end()) list.erase(found);
  state->owner = nullptr;
}

std::size_t TaskRunner::ActiveCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(),
                       [](const auto& s) { return !s->done && !s->killed; });
}

bool TaskRunner::HasFrameWaits() const {
  return std::any_of(tasks_.begin(), tasks_.end(), [](const auto& s) {
    return !s->done && !s->killed &&
           (s->wait == WaitKind::NextFrame || s->wait == WaitKind::EndOfFrame);
  });
}

double TaskRunner::NextDueTime() const {
  double best = -1.0;
  for (const auto& s : tasks_) {
    if (s->done || s->killed || s->wait != WaitKind::Seconds) continue;
    if (best < 0 || s->dueTime < best) best = s->dueTime;
  }
  return best;
}

}  // namespace Platform
