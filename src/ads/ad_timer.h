#pragma once

#include <string>

#include "engine/action.h"
#include "engine/subscriptions.h"
#include "engine/tasks.h"

namespace Template_28::Ads {

// Whether the app is in the background, as the ad timers follow it: the
// component that hears the app's pause and resume sets it.
class AdPause {
 public:
  bool Paused() const { return paused; }
  void SetPaused(bool value);
  // Raised with the new state when it changes.
  Platform::Event<bool> Changed;

 private:
  bool paused = false;
};

// A wait of game time before an ad action (a load's back-off, the grace for a
// late reward, the native retry). It stands still while its AdPause is
// paused and goes on with what was left once the app is back, so nothing of
// advertising happens, or runs out, while the user is away. Starting it again
// replaces the pending wait; it ends with its owner. The pause must outlive
// the timer.
class AdTimer {
 public:
  AdTimer(Platform::TaskRunner& tasks, AdPause& pause, std::string name);
  ~AdTimer();
  AdTimer(const AdTimer&) = delete;
  AdTimer& operator=(const AdTimer&) = delete;

  // onDue runs once, on the frame loop, after `seconds` of game time spent
  // outside the background (never within the call, even for 0).
  void Start(double seconds, Platform::Action<> onDue);
  void Stop();
  bool IsPending() const { return pending; }
  // Seconds still to wait; they do not pass in the background.
  double Left() const;

 private:
  Platform::Task WaitJob(double seconds);
  void Run(double seconds);
  void OnPauseChanged(bool paused);

  Platform::TaskRunner& tasks;
  AdPause& pause;
  std::string name;
  Platform::Subscriptions listeners;
  Platform::TaskHandle job;
  Platform::Action<> onDue;
  bool pending = false;
  double dueAt = 0;        // game time, while the wait runs
  double leftInPause = 0;  // while it stands still
};

}  // namespace Template_28::Ads
