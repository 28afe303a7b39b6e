#include "support/zip_archive.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace TestSupport {

std::string RunAndCapture(const std::vector<std::string>& argv, int& exitCode) {
  exitCode = -1;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  if (spawned == 0) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ::close(fds[0]);
  return out;
}

bool ZipArchive::Verify() const {
  int code = 0;
  RunAndCapture({"unzip", "-tqq", path_}, code);
  return code == 0;
}

std::vector<std::string> ZipArchive::Entries() const {
  int code = 0;
  const std::string listing = RunAndCapture({"unzip", "-Z1", path_}, code);
  if (code != 0) throw std::runtime_error("unzip cannot list " + path_);
  std::vector<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

std::string ZipArchive::Read(const std::string& entry) const {
  int code = 0;
  // unzip takes entry names as wildcard patterns; escaped, this one is literal.
  const std::string escaped = [&] {
    std::string out;
    for (char c : entry) {
      if (c == '[' || c == ']' || c == '*' || c == '?' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  }();
  std::string data = RunAndCapture({"unzip", "-p", path_, escaped}, code);
  if (code != 0) throw std::runtime_error("unzip cannot read " + entry + " from " + path_);
  return data;
}

}  // namespace TestSupport
