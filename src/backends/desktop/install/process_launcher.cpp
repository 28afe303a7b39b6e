#include "backends/desktop/install/process_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/work_tracker.h"

extern char** environ;

namespace Platform::Desktop {
namespace {

struct FileActionsDeleter {
  void operator()(posix_spawn_file_actions_t* actions) const {
    posix_spawn_file_actions_destroy(actions);
  }
};
struct AttributesDeleter {
  void operator()(posix_spawnattr_t* attributes) const { posix_spawnattr_destroy(attributes); }
};

std::string Describe(const std::vector<std::string>& argv) {
  std::string text;
  for (const auto& arg : argv) {
    if (!text.empty()) text += ' ';
    text += '"' + Printable(arg) + '"';
  }
  return text;
}

// Starts the child; false with the reason (also logged) when it could not.
bool StartChild(const std::vector<std::string>& argv, pid_t& pid, std::string& why) {
  if (argv.empty() || argv.front().empty()) {
    why = "no program given";
    Log::Error("Could not start a program: " + why);
    return false;
  }

  posix_spawn_file_actions_t actionsStorage;
  if (posix_spawn_file_actions_init(&actionsStorage) != 0) {
    why = "out of memory";
    Log::Error("Could not start " + Describe(argv) + ": " + why);
    return false;
  }
  std::unique_ptr<posix_spawn_file_actions_t, FileActionsDeleter> actions(&actionsStorage);
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);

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
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
  flags |= POSIX_SPAWN_SETSID;
#else
  flags |= POSIX_SPAWN_SETPGROUP;
#endif
  posix_spawnattr_setflags(attributes.get(), flags);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  const int error =
      posix_spawnp(&pid, args[0], actions.get(), attributes.get(), args.data(), environ);
  if (error != 0) {
    why = std::strerror(error);
    Log::Error("Could not start " + Describe(argv) + ": " + why);
    return false;
  }
  return true;
}

void Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Why an ended child failed, or empty when it exited with 0.
std::string EndOf(int status) {
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    return code == 0 ? std::string() : "exited with status " + std::to_string(code);
  }
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "ended abnormally";
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  pid_t pid = 0;
  std::string why;
  if (!StartChild(argv, pid, why)) return false;

  // Someone has to wait for the child or it stays a zombie until we exit.
  // Openers hand off and exit quickly; until then the app counts as busy, so
  // the automation's idle wait covers the hand-off.
  WorkTracker::Begin();
  std::thread([pid] {
    WorkScope busy;
    WorkTracker::End();
    Reap(pid);
  }).detach();
  return true;
}

void SpawnWatched(const std::vector<std::string>& argv, double watchSeconds,
                  std::function<void(bool ok, const std::string& why)> onOutcome) {
  pid_t pid = 0;
  std::string why;
  if (!StartChild(argv, pid, why)) {
    const std::string program = argv.empty() ? std::string("the program") : argv.front();
    if (onOutcome) onOutcome(false, "could not start " + program + ": " + why);
    return;
  }
  WorkTracker::Begin();
  std::thread([pid, watchSeconds, onOutcome = std::move(onOutcome), program = argv.front()] {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(watchSeconds));
    int status = 0;
    bool ended = false;
    for (;;) {
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        ended = true;
        break;
      }
      if (done < 0 && errno != EINTR) break;  // not ours to wait for any more
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string failure = ended ? EndOf(status) : std::string();
    if (!failure.empty()) Log::Warning(program + " " + failure);
    try {
      if (onOutcome)
        onOutcome(failure.empty(), failure.empty() ? std::string() : program + " " + failure);
    } catch (const std::exception& e) {
      Log::Exception(std::string("A program's outcome report failed: ") + e.what());
    }
    WorkTracker::End();
    if (!ended) Reap(pid);
  }).detach();
}

}  // namespace Platform::Desktop
