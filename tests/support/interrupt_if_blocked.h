#pragma once

#include <signal.h>
#include <time.h>

namespace TestSupport {

// Guards a test of code that must never block (opening a FIFO with no
// writer, say): should the thread that made it still be waiting in a system
// call after a few seconds, a signal interrupts that call (EINTR), so the
// code under test fails there and then instead of hanging until the test
// runner gives up. Code that does not block never meets the signal.
class InterruptIfBlocked {
 public:
  InterruptIfBlocked();
  ~InterruptIfBlocked();
  InterruptIfBlocked(const InterruptIfBlocked&) = delete;
  InterruptIfBlocked& operator=(const InterruptIfBlocked&) = delete;

 private:
  timer_t timer_{};
  bool armed_ = false;
  struct sigaction previous_ {};
};

}  // namespace TestSupport
