#pragma once

#include <chrono>
#include <mutex>

namespace Platform {

using WallTime = std::chrono::system_clock::time_point;

// Real time since the app started and the local wall clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double RealTimeSinceStartup() const = 0;
  virtual WallTime LocalNow() const = 0;
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  double RealTimeSinceStartup() const override;
  WallTime LocalNow() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told: the headless host advances it with
// virtual time, tests move the wall clock forward and back.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(WallTime wallStart = std::chrono::system_clock::now());
  double RealTimeSinceStartup() const override;
  WallTime LocalNow() const override;

  // Moves both the real-time counter and the wall clock.
  void Advance(double seconds);
  // Moves only the wall clock (negative goes back), as a user changing the
  // device's time would.
  void ShiftWallClock(double seconds);

 private:
  mutable std::mutex mutex_;
  WallTime wall_;
  double real_ = 0.0;
};

double SecondsBetween(WallTime from, WallTime to);

}  // namespace Platform
