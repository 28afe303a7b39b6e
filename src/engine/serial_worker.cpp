#include "engine/serial_worker.h"

#include <exception>

#include "engine/log.h"
#include "engine/work_tracker.h"

namespace Platform {

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool SerialWorker::Post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  WorkTracker::Begin();
  jobs_.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  wake_.notify_one();
  return true;
}

void SerialWorker::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Ends the work Post began, also when the job throws.
    const struct EndOfWork {
      ~EndOfWork() { WorkTracker::End(); }
    } endOfWork;
    try {
      job();
    } catch (const std::exception& e) {
      Log::Exception(name_ + ": a job failed: " + e.what());
    } catch (...) {
      Log::Exception(name_ + ": a job failed");
    }
  }
}

}  // namespace Platform
