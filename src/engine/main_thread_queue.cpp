#include "engine/main_thread_queue.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/log.h"

namespace Platform {

void MainThreadQueue::Enqueue(Action<> action) {
  {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(std::move(action));
    size_.store(pending_.size(), std::memory_order_release);
  }
  if (WakeUp wakeUp = wakeUp_.load(std::memory_order_acquire)) wakeUp();
}

void MainThreadQueue::Enqueue(Task task) {
  {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(std::move(task));
    size_.store(pending_.size(), std::memory_order_release);
  }
  if (WakeUp wakeUp = wakeUp_.load(std::memory_order_acquire)) wakeUp();
}

std::size_t MainThreadQueue::Drain(TaskRunner& runner, std::size_t limit) {
  // Most frames find nothing queued; they need not take the lock.
  if (size_.load(std::memory_order_acquire) == 0) return 0;
  std::vector<Item> batch;
  {
    std::lock_guard lock(mutex_);
    const std::size_t count = std::min(limit, pending_.size());
    batch.reserve(count);
    std::move(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count),
              std::back_inserter(batch));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    size_.store(pending_.size(), std::memory_order_release);
  }
  for (auto& item : batch) {
    try {
      if (auto* action = std::get_if<Action<>>(&item)) {
        (*action)();
      } else {
        runner.Start(std::move(std::get<Task>(item)), nullptr, "queued");
      }
    } catch (const std::exception& e) {
      Log::Exception(std::string("Queued action ended by an exception: ") + e.what());
    } catch (...) {
      Log::Exception("Queued action ended by an unknown exception");
    }
  }
  return batch.size();
}

std::shared_ptr<MainThreadLink> MainThreadLink::Create(MainThreadQueue& queue) {
  return std::make_shared<MainThreadLink>(queue);
}

void MainThreadLink::Post(Action<> action) {
  std::lock_guard lock(mutex_);
  if (!queue_) return;
  queue_->Enqueue(Action<>([self = shared_from_this(), action = std::move(action)] {
    if (self->open_) action();
  }));
}

void MainThreadLink::Close() {
  std::lock_guard lock(mutex_);
  queue_ = nullptr;
  open_ = false;
}

bool MainThreadQueue::Empty() const {
  return size_.load(std::memory_order_acquire) == 0;
}

std::size_t MainThreadQueue::Size() const {
  return size_.load(std::memory_order_acquire);
}

}  // namespace Platform
