#include "backends/desktop/install/bedrock_launcher.h"

#include <sys/stat.h>

#include <cstdlib>

#include "backends/desktop/desktop_paths.h"
#include "backends/desktop/install/process_launcher.h"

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

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : separator) + item;
  return out;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

std::string LauncherSearch::Describe() const {
  std::vector<std::string> folders;
  std::string_view rest = pathVariable;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (!dir.empty() && dir.front() == '/') folders.emplace_back(dir);
  }
  return "the commands mcpelauncher-ui-qt, mcpelauncher-client and flatpak in PATH's folders (" +
         (folders.empty() ? std::string("none") : Joined(folders, ":")) + "); the flatpak " +
         kLauncherFlatpakId + " in " + Joined(flatpakAppDirs, ", ") + "; the game folders " +
         Joined(dataFolders, ", ");
}

BedrockLauncher DetectBedrockLauncher(const LauncherSearch& search) {
  BedrockLauncher found;
  for (const auto& dir : search.flatpakAppDirs) {
    if (IsFolder(dir)) found.flatpakInstalled = true;
  }
  found.flatpakProgram = FindProgram("flatpak", search.pathVariable);
  found.uiProgram = FindProgram("mcpelauncher-ui-qt", search.pathVariable);
  found.clientProgram = FindProgram("mcpelauncher-client", search.pathVariable);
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
  using Road = FileOpenResult::Road;
  if (!configuredCommand.empty()) {
    return {Kind::Command,
            configuredCommand,
            "",
            "configured command " + configuredCommand.front(),
            Road::Command,
            BaseName(configuredCommand.front())};
  }
  if (launcher.flatpakInstalled && !launcher.flatpakProgram.empty()) {
    // As the launcher's own desktop entry hands files on ("@@u %U @@"):
    // URIs, which flatpak passes into the sandbox through the document
    // portal.
    return {Kind::Command,
            {launcher.flatpakProgram, "run", "--command=mcpelauncher-ui-qt", "--file-forwarding",
             kLauncherFlatpakId, "@@u", "%u", "@@"},
            "",
            "the launcher's flatpak",
            Road::Launcher,
            "mcpelauncher (Flatpak)"};
  }
  if (!launcher.uiProgram.empty()) {
    return {Kind::Command,  {launcher.uiProgram, "%f"}, "", "the launcher",
            Road::Launcher, "mcpelauncher-ui-qt"};
  }
  if (!launcher.dataFolder.empty()) {
    return {Kind::DataFolder, {}, launcher.dataFolder, "the launcher's data folder",
            Road::GameFolder, ""};
  }
  return {Kind::Command, {"xdg-open", "%f"}, "", "xdg-open", Road::DesktopOpener, "xdg-open"};
}

}  // namespace Platform::Desktop
