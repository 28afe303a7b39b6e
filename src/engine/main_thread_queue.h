#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "engine/action.h"
#include "engine/tasks.h"

namespace Platform {

// The one thread-safe way into the frame loop: actions and tasks queued from
// any thread run on the main thread at the start of a later frame, before its
// input, in the order queued. A frame runs at most kMaxPerDrain of them, so
// a thread that queues without pause cannot keep the frame from being drawn;
// the rest waits for the next frame, still in order.
class MainThreadQueue {
 public:
  static constexpr std::size_t kMaxPerDrain = 256;

  void Enqueue(Action<> action);
  void Enqueue(Task task);

  // Runs what was queued before the call, oldest first, at most limit items;
  // work queued while draining waits for the next drain. Tasks start on the
  // background runner. Returns how many items ran.
  std::size_t Drain(TaskRunner& runner, std::size_t limit = kMaxPerDrain);

  // Called, on the queuing thread, after each Enqueue: a loop that sleeps
  // between frames wakes up through it. Null to stop.
  using WakeUp = void (*)();
  void SetWakeUp(WakeUp wakeUp) { wakeUp_.store(wakeUp, std::memory_order_release); }

  bool Empty() const;
  std::size_t Size() const;

 private:
  using Item = std::variant<Action<>, Task>;
  mutable std::mutex mutex_;
  std::deque<Item> pending_;
  std::atomic<std::size_t> size_{0};
  std::atomic<WakeUp> wakeUp_{nullptr};
};

// The way back to the main thread for callbacks that may come from any thread
// and outlive their owner: Post queues the action, and once the owner has
// closed the link (on the main thread, when it goes away) nothing posted, nor
// anything already queued, runs.
class MainThreadLink : public std::enable_shared_from_this<MainThreadLink> {
 public:
  static std::shared_ptr<MainThreadLink> Create(MainThreadQueue& queue);

  // Any thread.
  void Post(Action<> action);
  // Main thread.
  void Close();

  explicit MainThreadLink(MainThreadQueue& queue) : queue_(&queue) {}

 private:
  std::mutex mutex_;
  MainThreadQueue* queue_;  // null once closed
  bool open_ = true;        // read and cleared on the main thread
};

}  // namespace Platform
