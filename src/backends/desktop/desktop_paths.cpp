#include "backends/desktop/desktop_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/text_file.h"

namespace Platform::Desktop {
namespace {

constexpr std::string_view kAppFolder = "addonshelf";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// XDG variables only count when absolute; a relative one is to be ignored.
std::string XdgDir(const char* name) {
  std::string value = Env(name);
  return !value.empty() && value.front() == '/' ? value : "";
}

std::string Home() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // Without HOME (a service, a stripped environment) the password database
  // still knows.
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return "/tmp";
}

// The value of XDG_DOWNLOAD_DIR="..." in user-dirs.dirs syntax: a quoted
// path that is absolute or starts with $HOME, with backslash escapes.
std::string ParseDownloadDir(std::istream& in, const std::string& home) {
  constexpr std::string_view kKey = "XDG_DOWNLOAD_DIR=";
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    std::string_view rest(line);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.starts_with(kKey)) continue;
    rest.remove_prefix(kKey.size());
    if (rest.empty() || rest.front() != '"') continue;
    rest.remove_prefix(1);
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size()) {
        value += rest[++i];
      } else if (rest[i] == '"') {
        closed = true;
        break;
      } else {
        value += rest[i];
      }
    }
    // A NUL would cut the path short wherever it is used.
    if (!closed || value.find('\0') != std::string::npos) continue;
    if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
      value = home + value.substr(5);
    }
    if (!value.empty() && value.front() == '/') found = value;  // the last one wins, as in sh
  }
  return found;
}

}  // namespace

std::string HomeDir() {
  return Home();
}

std::string DefaultDataDir() {
  std::string base = XdgDir("XDG_DATA_HOME");
  if (base.empty()) base = Home() + "/.local/share";
  return base + "/" + std::string(kAppFolder);
}

std::string DefaultUserConfigPath() {
  std::string base = XdgDir("XDG_CONFIG_HOME");
  if (base.empty()) base = Home() + "/.config";
  return base + "/" + std::string(kAppFolder) + "/config.json";
}

std::string DefaultDownloadsDir() {
  const std::string home = Home();
  std::string config = XdgDir("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  // Read as a regular file only: a FIFO in its place must not hold up the start.
  try {
    std::istringstream in(ReadRegularFile(config + "/user-dirs.dirs", 64 * 1024));
    std::string dir = ParseDownloadDir(in, home);
    if (!dir.empty()) return dir;
  } catch (const std::runtime_error&) {
  }
  return home + "/Downloads";
}

}  // namespace Platform::Desktop
