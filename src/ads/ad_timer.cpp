#include "ads/ad_timer.h"

#include <algorithm>
#include <utility>

namespace Template_28::Ads {

void AdPause::SetPaused(bool value) {
  if (paused == value) return;
  paused = value;
  Changed.Invoke(value);
}

AdTimer::AdTimer(Platform::TaskRunner& runner, AdPause& appPause, std::string jobName)
    : tasks(runner), pause(appPause), name(std::move(jobName)) {
  listeners.Add(pause.Changed, Platform::Bind(this, &AdTimer::OnPauseChanged));
}

AdTimer::~AdTimer() {
  job.Kill();
}

void AdTimer::Start(double seconds, Platform::Action<> action) {
  Stop();
  pending = true;
  onDue = std::move(action);
  if (pause.Paused()) {
    leftInPause = std::max(0.0, seconds);
    return;
  }
  Run(seconds);
}

void AdTimer::Stop() {
  job.Kill();
  job = {};
  pending = false;
  onDue = {};
}

double AdTimer::Left() const {
  if (!pending) return 0;
  if (!job.IsRunning()) return leftInPause;
  return std::max(0.0, dueAt - tasks.GameTime());
}

void AdTimer::Run(double seconds) {
  dueAt = tasks.GameTime() + seconds;
  job = tasks.Start(WaitJob(seconds), nullptr, name);
}

void AdTimer::OnPauseChanged(bool paused) {
  if (!pending) return;
  if (paused) {
    if (!job.IsRunning()) return;
    leftInPause = Left();
    job.Kill();
    job = {};
    return;
  }
  if (!job.IsRunning()) Run(leftInPause);
}

Platform::Task AdTimer::WaitJob(double seconds) {
  co_await Platform::WaitForSeconds{seconds};
  // Let go of this task first: the action may start the timer again.
  job = {};
  pending = false;
  auto action = std::move(onDue);
  onDue = {};
  action();
}

}  // namespace Template_28::Ads
