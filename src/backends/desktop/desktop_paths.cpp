#include "backends/desktop/desktop_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

std::string AppDir(const char* xdgVariable, const char* homeDefault) {
  std::string base = XdgDir(xdgVariable);
  if (base.empty()) base = Home() + homeDefault;
  return base + "/" + std::string(kAppFolder);
}

// Moves one file or folder unless something is in its new place already.
// A rename where it can; across file systems a copy, then the old one goes.
bool MoveOnce(const std::filesystem::path& from, const std::filesystem::path& to,
              std::vector<std::string>& moved, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(from, ec)) || fs::exists(fs::symlink_status(to, ec))) {
    return false;
  }
  fs::create_directories(to.parent_path(), ec);
  fs::rename(from, to, ec);
  if (ec == std::errc::cross_device_link) {
    ec.clear();
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (!ec) fs::remove_all(from, ec);
  }
  if (ec) {
    why += (why.empty() ? "" : "; ") + from.string() + ": " + ec.message();
    return false;
  }
  moved.push_back(from.string() + " -> " + to.string());
  return true;
}

}  // namespace

std::string HomeDir() {
  return Home();
}

std::string DefaultDataDir() {
  return AppDir("XDG_DATA_HOME", "/.local/share");
}

std::string DefaultStateDir() {
  return AppDir("XDG_STATE_HOME", "/.local/state");
}

std::string DefaultCacheDir() {
  return AppDir("XDG_CACHE_HOME", "/.cache");
}

AppFolders DefaultAppFolders() {
  return {DefaultDataDir(), DefaultStateDir(), DefaultCacheDir()};
}

AppFolders AppFoldersIn(const std::string& dir) {
  return {dir, dir, dir};
}

std::vector<std::string> MoveFromOldPlaces(const AppFolders& folders, std::string& why) {
  namespace fs = std::filesystem;
  std::vector<std::string> moved;
  const fs::path data(folders.data);
  if (folders.state != folders.data) {
    // The newest three; an older one was next to be rotated away.
    for (const char* name : {"log.txt", "log.1.txt", "log.2.txt"}) {
      MoveOnce(data / name, fs::path(folders.state) / name, moved, why);
    }
  }
  if (folders.cache != folders.data) {
    const fs::path oldAddons = data / "addons", newAddons = fs::path(folders.cache) / "addons";
    if (!MoveOnce(oldAddons, newAddons, moved, why)) {
      // Both exist: what the new folder lacks comes over, then the old one
      // goes if that left it empty.
      std::error_code ec;
      if (fs::is_directory(oldAddons, ec) && fs::is_directory(newAddons, ec)) {
        for (const auto& entry : fs::directory_iterator(oldAddons, ec)) {
          MoveOnce(entry.path(), newAddons / entry.path().filename(), moved, why);
        }
        if (fs::is_empty(oldAddons, ec)) fs::remove(oldAddons, ec);
      }
    }
  }
  return moved;
}

std::string DefaultUserConfigPath() {
  std::string base = XdgDir("XDG_CONFIG_HOME");
  if (base.empty()) base = Home() + "/.config";
  return base + "/" + std::string(kAppFolder) + "/config.json";
}

std::string DefaultDownloadsDir() {
  // As xdg-user-dir does: the environment first.
  if (std::string dir = XdgDir("XDG_DOWNLOAD_DIR"); !dir.empty()) return dir;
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
