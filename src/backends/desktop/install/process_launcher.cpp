#include "backends/desktop/install/process_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/work_tracker.h"

extern char** environ;

namespace Platform::Desktop {
namespace {

// How much of one program's output reaches the log: a launcher that prints
// megabytes must not fill it.
constexpr int kMaxLoggedLines = 400;
constexpr std::size_t kMaxLineBytes = 400;
constexpr double kDetachedWatchSeconds = 2.0;

struct FileActionsDeleter {
  void operator()(posix_spawn_file_actions_t* actions) const {
    posix_spawn_file_actions_destroy(actions);
  }
};
struct AttributesDeleter {
  void operator()(posix_spawnattr_t* attributes) const { posix_spawnattr_destroy(attributes); }
};

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Watchers are threads nobody joins; once the process has begun to exit
// they must not touch the log or call back into objects being destroyed.
// The exit handler takes the same lock, so a report in progress finishes
// first and none starts after.
struct ExitGuard {
  std::mutex mutex;
  bool exiting = false;
  // Read ends of the pipes programs still write their output to.
  std::set<int> outputs;
};

ExitGuard& Guard() {
  // Never destroyed: watchers may still look at it during the exit.
  static ExitGuard* guard = new ExitGuard;
  return *guard;
}

void CloseTheRest(posix_spawn_file_actions_t* actions);

// A program that outlives us keeps writing to its output pipe; with no
// reader left its next line would end it (SIGPIPE), and it is the user's
// program. Each pipe still open is handed to a cat of its own that reads it
// to the end.
void DrainOutputsOf(const std::set<int>& outputs) {
  const std::string cat = FindProgram("cat", "/usr/bin:/bin");
  if (cat.empty()) return;
  for (const int fd : outputs) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    CloseTheRest(&actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char* args[] = {const_cast<char*>("cat"), nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, cat.c_str(), &actions, &attributes, args, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
}

void RegisterExitGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::atexit([] {
      std::lock_guard lock(Guard().mutex);
      Guard().exiting = true;
      DrainOutputsOf(Guard().outputs);
    });
  });
}

template <typename F>
void UnlessExiting(F&& f) {
  std::lock_guard lock(Guard().mutex);
  if (!Guard().exiting) f();
}

std::string Describe(const std::vector<std::string>& argv) {
  std::string text;
  for (const auto& arg : argv) {
    if (!text.empty()) text += ' ';
    text += '"' + Printable(arg) + '"';
  }
  return text;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string PathVariable() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

// The folders FindProgram looks in, for a message.
std::string SearchedFolders(std::string_view pathVariable) {
  std::string out;
  std::string_view rest = pathVariable;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;
    out += (out.empty() ? "" : ":") + std::string(dir);
  }
  return out.empty() ? "no absolute folder" : out;
}

// Closes every descriptor from 3 up in the child: libraries we use (fonts,
// the log file) open theirs without close-on-exec.
void CloseTheRest(posix_spawn_file_actions_t* actions) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(actions, 3);
#else
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::atoi(entry.path().filename().c_str());
    if (fd > 2) posix_spawn_file_actions_addclose(actions, fd);
  }
#endif
}

struct Child {
  pid_t pid = 0;
  Descriptor output;  // read end of the child's stdout and stderr
};

// Starts the child; false with the reason (also logged) when it could not.
bool StartChild(const std::vector<std::string>& argv, Child& child, std::string& why) {
  if (argv.empty() || argv.front().empty()) {
    why = "no program given";
    Log::Error("Could not start a program: " + why);
    return false;
  }
  const std::string pathVariable = PathVariable();
  const std::string program = FindProgram(argv.front(), pathVariable);
  if (program.empty()) {
    why = "not installed (looked in " + SearchedFolders(pathVariable) + ")";
    Log::Error("Could not start " + Describe(argv) + ": " + why);
    return false;
  }

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    why = std::strerror(errno);
    Log::Error("Could not start " + Describe(argv) + ": " + why);
    return false;
  }
  Descriptor readEnd(fds[0]);
  Descriptor writeEnd(fds[1]);

  posix_spawn_file_actions_t actionsStorage;
  if (posix_spawn_file_actions_init(&actionsStorage) != 0) {
    why = "out of memory";
    Log::Error("Could not start " + Describe(argv) + ": " + why);
    return false;
  }
  std::unique_ptr<posix_spawn_file_actions_t, FileActionsDeleter> actions(&actionsStorage);
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDERR_FILENO);
  CloseTheRest(actions.get());

  posix_spawnattr_t attributesStorage;
  if (posix_spawnattr_init(&attributesStorage) != 0) {
    why = "out of memory";
    Log::Error("Could not start " + Describe(argv) + ": " + why);
    return false;
  }
  std::unique_ptr<posix_spawnattr_t, AttributesDeleter> attributes(&attributesStorage);
  // The child starts clean: no signals blocked by our threads, and SIGPIPE
  // back to its default even if the app ignores it.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(attributes.get(), &none);
  posix_spawnattr_setsigdefault(attributes.get(), &defaults);
  posix_spawnattr_setflags(attributes.get(),
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // By the path found, never through PATH again: what runs is what was found.
  const int error = posix_spawn(&child.pid, program.c_str(), actions.get(), attributes.get(),
                                args.data(), environ);
  if (error != 0) {
    why = std::strerror(error);
    Log::Error("Could not start " + Describe(argv) + ": " + why);
    return false;
  }
  child.output = std::move(readEnd);
  Log::Info("Started " + Describe(argv) + " (" + Printable(program) + ", pid " +
            std::to_string(child.pid) + ")");
  return true;
}

// The child's output, line by line, into the log; past the bound it is read
// and dropped, so the child never blocks on a full pipe.
class OutputLog {
 public:
  explicit OutputLog(std::string program) : program_(std::move(program)) {}

  void Feed(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] == '\n') {
        Flush();
      } else if (line_.size() < kMaxLineBytes) {
        line_ += data[i];
      } else {
        cut_ = true;
      }
    }
  }
  void Flush() {
    if (line_.empty() && !cut_) return;
    if (lines_ < kMaxLoggedLines) {
      const std::string text = program_ + ": " + Printable(line_) + (cut_ ? " …" : "");
      UnlessExiting([&] { Log::Info(text); });
    } else if (lines_ == kMaxLoggedLines) {
      const std::string text = "Further output of " + program_ + " is not logged";
      UnlessExiting([&] { Log::Info(text); });
    }
    ++lines_;
    line_.clear();
    cut_ = false;
  }

 private:
  std::string program_;
  std::string line_;
  bool cut_ = false;
  int lines_ = 0;
};

// A descriptor that becomes readable when the child ends, where the kernel
// has them; otherwise the watch looks at the child every 100 ms.
Descriptor ExitNotifier(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = ::syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return Descriptor(static_cast<int>(fd));
  }
#endif
  (void)pid;
  return Descriptor();
}

ProgramReport EndOf(const std::string& program, int status) {
  ProgramReport report;
  report.program = program;
  if (WIFEXITED(status)) {
    report.exitStatus = WEXITSTATUS(status);
    if (report.exitStatus == 0) return report;
    report.kind = ProgramReport::Kind::Failed;
    report.why = "exited with status " + std::to_string(report.exitStatus);
    return report;
  }
  report.kind = ProgramReport::Kind::Failed;
  if (WIFSIGNALED(status)) {
    report.signal = WTERMSIG(status);
    report.why = "ended by signal " + std::to_string(report.signal);
  } else {
    report.why = "ended abnormally";
  }
  return report;
}

void Watch(Child child, std::string program, double watchSeconds,
           std::function<void(const ProgramReport&)> onReport) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(watchSeconds));
  Descriptor exited = ExitNotifier(child.pid);
  OutputLog output(program);
  bool reported = false;
  auto report = [&](const ProgramReport& r) {
    UnlessExiting([&] {
      try {
        if (onReport) onReport(r);
      } catch (const std::exception& e) {
        Log::Exception(std::string("A program's outcome report failed: ") + e.what());
      }
    });
  };
  auto firstReport = [&](const ProgramReport& r) {
    report(r);
    reported = true;
    WorkTracker::End();
  };

  bool ended = false;
  int status = 0;
  char buffer[16384];
  while (!ended || child.output.get() >= 0) {
    if (!ended) {
      const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
      if (done == child.pid) {
        ended = true;
      } else if (done < 0 && errno != EINTR) {
        // Not ours to wait for any more (someone reaped it): nothing to say.
        ended = true;
        status = 0;
      }
      if (ended) {
        ProgramReport end = EndOf(program, status);
        UnlessExiting([&] {
          if (end.kind == ProgramReport::Kind::HandedOn) {
            Log::Info(program + " exited with status 0");
          } else {
            Log::Warning(program + " " + end.why);
          }
        });
        if (!reported) {
          firstReport(end);
        } else if (end.kind == ProgramReport::Kind::Failed) {
          end.afterHandOff = true;
          report(end);
        }
        exited.Reset();
        continue;  // read what is left of its output
      }
      if (!reported && std::chrono::steady_clock::now() >= deadline) {
        ProgramReport running;
        running.program = program;
        firstReport(running);
      }
    }

    pollfd fds[2];
    nfds_t count = 0;
    if (child.output.get() >= 0) fds[count++] = {child.output.get(), POLLIN, 0};
    if (!ended && exited.get() >= 0) fds[count++] = {exited.get(), POLLIN, 0};
    // Short while the hand-off is watched or the child cannot be told to
    // wake us; otherwise the output and the child's end wake the poll.
    int timeout = -1;
    if (!reported) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      timeout = static_cast<int>(std::max<long long>(1, std::min<long long>(left, 100)));
    } else if (!ended && exited.get() < 0) {
      timeout = 100;
    }
    if (ended && child.output.get() < 0) break;
    const int ready = ::poll(fds, count, timeout);
    if (ready <= 0) continue;
    if (child.output.get() >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t got = ::read(child.output.get(), buffer, sizeof buffer);
      if (got > 0) {
        output.Feed(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        output.Flush();
        // Every writer is gone: nothing to hand on at our exit.
        std::lock_guard lock(Guard().mutex);
        Guard().outputs.erase(child.output.get());
        child.output.Reset();
      }
    }
  }
  output.Flush();
}

}  // namespace

std::string FindProgram(const std::string& program, std::string_view pathVariable) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return program;
  std::string_view rest = pathVariable;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    // Empty and relative entries mean "the current folder", which holds
    // whatever it happens to hold.
    if (dir.empty() || dir.front() != '/') continue;
    std::string candidate(dir);
    if (candidate.back() != '/') candidate += '/';
    candidate += program;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

void SpawnWatched(const std::vector<std::string>& argv, double watchSeconds,
                  std::function<void(const ProgramReport&)> onReport) {
  RegisterExitGuard();
  Child child;
  std::string why;
  if (!StartChild(argv, child, why)) {
    ProgramReport report;
    report.kind = ProgramReport::Kind::NotStarted;
    report.program = argv.empty() ? std::string() : argv.front();
    report.why =
        "could not start " + (report.program.empty() ? "a program" : report.program) + ": " + why;
    if (onReport) onReport(report);
    return;
  }
  {
    std::lock_guard lock(Guard().mutex);
    Guard().outputs.insert(child.output.get());
  }
  WorkTracker::Begin();
  std::thread(Watch, std::move(child), argv.front(), watchSeconds, std::move(onReport)).detach();
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  // Shared: the watcher keeps the report callback after this returns.
  auto started = std::make_shared<bool>(true);
  SpawnWatched(argv, kDetachedWatchSeconds, [started](const ProgramReport& report) {
    if (report.kind == ProgramReport::Kind::NotStarted) *started = false;
  });
  return *started;
}

}  // namespace Platform::Desktop
