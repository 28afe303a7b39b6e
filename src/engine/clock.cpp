#include "engine/clock.h"

namespace Platform {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::RealTimeSinceStartup() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

WallTime SystemClock::LocalNow() const {
  return std::chrono::system_clock::now();
}

ManualClock::ManualClock(WallTime wallStart) : wall_(wallStart) {}

double ManualClock::RealTimeSinceStartup() const {
  std::lock_guard lock(mutex_);
  return real_;
}

WallTime ManualClock::LocalNow() const {
  std::lock_guard lock(mutex_);
  return wall_;
}

void ManualClock::Advance(double seconds) {
  std::lock_guard lock(mutex_);
  real_ += seconds;
  wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(seconds));
}

void ManualClock::ShiftWallClock(double seconds) {
  std::lock_guard lock(mutex_);
  wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(seconds));
}

double SecondsBetween(WallTime from, WallTime to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace Platform
