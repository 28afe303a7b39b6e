#include "support/interrupt_if_blocked.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace TestSupport {
namespace {

const int kSignal = SIGRTMIN + 3;
constexpr time_t kGraceSeconds = 3;

void Ignore(int) {}

}  // namespace

InterruptIfBlocked::InterruptIfBlocked() {
  struct sigaction action {};
  action.sa_handler = Ignore;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: the blocked call must return rather than resume.
  action.sa_flags = 0;
  sigaction(kSignal, &action, &previous_);
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = kSignal;
  event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
  if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
  armed_ = true;
  // Again every second, in case the code retries the call it was cut from.
  itimerspec when{};
  when.it_value.tv_sec = kGraceSeconds;
  when.it_interval.tv_sec = 1;
  timer_settime(timer_, 0, &when, nullptr);
}

InterruptIfBlocked::~InterruptIfBlocked() {
  if (armed_) timer_delete(timer_);
  sigaction(kSignal, &previous_, nullptr);
}

}  // namespace TestSupport
