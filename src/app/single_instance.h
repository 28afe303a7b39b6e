#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backends/desktop/storage/unique_fd.h"

namespace AddonShelf {

// One windowed app per data folder. The first start holds an exclusive lock
// on the folder's instance.lock for its whole run (the kernel lets it go
// however the process ends) and listens on a local socket named after the
// folder; a later start finds the lock taken, asks the first to raise its
// window and ends, before it has touched the log or any other file there.
class SingleInstance {
 public:
  enum class Outcome {
    First,           // this start holds the lock
    AlreadyRunning,  // another start holds it and was asked to raise its window
    Unlocked,        // the lock file cannot be made (the start goes on without it)
  };

  // onRaise runs on the listening thread for every later start.
  static std::unique_ptr<SingleInstance> Acquire(const std::string& dataDir,
                                                 std::function<void()> onRaise);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Outcome outcome() const { return outcome_; }
  // What the start learnt, for the log or the user (empty when First).
  const std::string& detail() const { return detail_; }

  static constexpr const char* kLockFile = "instance.lock";
  // The socket's name in the abstract namespace: no file to leave behind.
  static std::string SocketName(const std::string& dataDir);

 private:
  SingleInstance() = default;
  void Listen();

  Outcome outcome_ = Outcome::Unlocked;
  std::string detail_;
  Platform::Desktop::UniqueFd lock_;
  Platform::Desktop::UniqueFd socket_;
  Platform::Desktop::UniqueFd stopRead_, stopWrite_;
  std::function<void()> onRaise_;
  std::thread listener_;
};

}  // namespace AddonShelf
