#pragma once

#include <atomic>

namespace Platform {

// Counts work running on the app's own worker threads (a plugin saving a
// file, a transfer), so the automation can wait until the app is idle.
class WorkTracker {
 public:
  static void Begin() { count().fetch_add(1, std::memory_order_acq_rel); }
  static void End() { count().fetch_sub(1, std::memory_order_acq_rel); }
  static bool Busy() { return count().load(std::memory_order_acquire) > 0; }

 private:
  static std::atomic<int>& count() {
    static std::atomic<int> value{0};
    return value;
  }
};

// Marks one piece of worker work for its scope.
class WorkScope {
 public:
  WorkScope() { WorkTracker::Begin(); }
  ~WorkScope() { WorkTracker::End(); }
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;
};

}  // namespace Platform
