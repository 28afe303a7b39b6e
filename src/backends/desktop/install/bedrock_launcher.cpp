#include "backends/desktop/install/bedrock_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "backends/desktop/desktop_paths.h"

namespace Platform::Desktop {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// XDG and flatpak variables only count when absolute.
std::string AbsoluteEnv(const char* name) {
  std::string value = Env(name);
  return !value.empty() && value.front() == '/' ? value : "";
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool OnPath(const std::string& pathVariable, std::string_view program) {
  std::string_view rest(pathVariable);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    // Empty and relative entries mean "the current folder", which says
    // nothing about what is installed.
    if (dir.empty() || dir.front() != '/') continue;
    if (IsExecutableFile(std::string(dir) + "/" + std::string(program))) return true;
  }
  return false;
}

}  // namespace

LauncherSearch LauncherSearch::FromEnvironment() {
  const std::string home = HomeDir();
  std::string dataHome = AbsoluteEnv("XDG_DATA_HOME");
  if (dataHome.empty()) dataHome = home + "/.local/share";
  std::string systemDir = AbsoluteEnv("FLATPAK_SYSTEM_DIR");
  if (systemDir.empty()) systemDir = "/var/lib/flatpak";
  std::string userDir = AbsoluteEnv("FLATPAK_USER_DIR");
  if (userDir.empty()) userDir = dataHome + "/flatpak";
  const std::string app = std::string("/app/") + kLauncherFlatpakId;

  LauncherSearch search;
  search.pathVariable = Env("PATH");
  search.flatpakAppDirs = {systemDir + app, userDir + app};
  search.dataFolders = {
      dataHome + "/mcpelauncher/games/com.mojang",
      home + "/.var/app/" + kLauncherFlatpakId + "/data/mcpelauncher/games/com.mojang",
  };
  return search;
}

BedrockLauncher DetectBedrockLauncher(const LauncherSearch& search) {
  BedrockLauncher found;
  for (const auto& dir : search.flatpakAppDirs) {
    if (IsFolder(dir)) found.flatpakInstalled = true;
  }
  found.flatpakOnPath = OnPath(search.pathVariable, "flatpak");
  found.uiOnPath = OnPath(search.pathVariable, "mcpelauncher-ui-qt");
  found.clientOnPath = OnPath(search.pathVariable, "mcpelauncher-client");
  for (const auto& dir : search.dataFolders) {
    if (IsFolder(dir)) {
      found.dataFolder = dir;
      break;
    }
  }
  return found;
}

AutomaticInstallRoad ChooseAutomaticInstallRoad(const BedrockLauncher& launcher,
                                                const std::vector<std::string>& configuredCommand) {
  using Kind = AutomaticInstallRoad::Kind;
  if (!configuredCommand.empty()) {
    return {Kind::Command, configuredCommand, "",
            "configured command " + configuredCommand.front()};
  }
  if (launcher.flatpakInstalled && launcher.flatpakOnPath) {
    return {Kind::Command,
            {"flatpak", "run", "--command=mcpelauncher-ui-qt", "--file-forwarding",
             kLauncherFlatpakId, "@@", "%f", "@@"},
            "",
            "the launcher's flatpak"};
  }
  if (launcher.uiOnPath) return {Kind::Command, {"mcpelauncher-ui-qt", "%f"}, "", "the launcher"};
  if (!launcher.dataFolder.empty()) {
    return {Kind::DataFolder, {}, launcher.dataFolder, "the launcher's data folder"};
  }
  return {Kind::Command, {"xdg-open", "%f"}, "", "xdg-open"};
}

}  // namespace Platform::Desktop
