#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Platform {

// One thread that runs the jobs given to it in the order given, started with
// the first job. Each job counts as the app's work (WorkTracker) from the
// moment it is posted until it has run, so the app is never seen idle in
// between. A job that throws is logged with the worker's name and the next
// one runs. Destruction finishes the jobs already posted, then joins.
class SerialWorker {
 public:
  explicit SerialWorker(std::string name) : name_(std::move(name)) {}
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // False (the job dropped) once the worker is being destroyed.
  bool Post(std::function<void()> job);

 private:
  void Loop();

  const std::string name_;
  std::mutex mutex_;  // guards everything below
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::condition_variable wake_;
  std::thread thread_;
};

}  // namespace Platform
