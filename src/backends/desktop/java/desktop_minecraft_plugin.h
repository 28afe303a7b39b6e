#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backends/desktop/app_config.h"
#include "backends/desktop/install/bedrock_launcher.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "engine/serial_worker.h"
#include "platform/files.h"

namespace Platform::Desktop {

// The same options as the plugin written in Java reads them, from its
// activity's extras: "downloadsDir" (the user's download folder when unset),
// "minecraftInstalled" ("true" or "false", absent to search) and where to
// search (LauncherSearchExtras of the app's environment).
std::map<std::string, std::string> JavaPluginExtras(const PluginOptions& options);
// Where the plugin written in Java looks for the Bedrock launcher: its game
// folders ("launcherFolders"), its flatpak's folders ("launcherFlatpaks") and
// the PATH value searched for its programs ("launcherPath"), so it looks
// where the app does and counts what the app counts.
std::map<std::string, std::string> LauncherSearchExtras(const LauncherSearch& search);

// The desktop's stand-in for the app's Android plugin, the "Java class"
// "com.mcpe.mcplugin.PluginMinecraft". "ApplyMod" copies the staged add-on
// into the downloads folder on a worker thread of its own, checks the saved
// copy against the staged file's SHA-256, and reports to the callback object
// of the latest "SetCallbacks" from that thread.
class DesktopMinecraftPlugin final : public InProcessJavaClass {
 public:
  static constexpr const char* kClassName = "com.mcpe.mcplugin.PluginMinecraft";
  static constexpr const char* kCallbackInterface = "com.mcpe.mcplugin.McPluginCallback";

  struct Environment {
    FileSystem* files = nullptr;  // required
    // Folder that receives manual installs; required, not empty.
    std::string downloadsDir;
    std::optional<bool> minecraftInstalled;
    // Where to look for the Bedrock launcher; unset: the app's environment.
    std::optional<LauncherSearch> launcherSearch;
    // Folders searched for <package>.desktop; empty means the XDG data dirs'
    // applications/ folders.
    std::vector<std::string> applicationDirs;
    // Starts a program without a shell; defaults to SpawnDetached.
    std::function<bool(const std::vector<std::string>&)> launch;
  };

  explicit DesktopMinecraftPlugin(Environment environment);
  // Finishes the saves already asked for, then stops the worker.
  ~DesktopMinecraftPlugin() override;

  JavaObjectRef Construct(const JavaArgs& args) override;
  JavaValue CallStatic(const std::string& method, const JavaArgs& args) override;

  // Registers a plugin made from the config's installer options.
  static std::shared_ptr<DesktopMinecraftPlugin> Register(InProcessJavaBridge& bridge,
                                                          FileSystem& files,
                                                          const PluginOptions& options);

  // The XDG data dirs' applications/ folders, most important first.
  static std::vector<std::string> DefaultApplicationDirs();

 private:
  void ApplyMod(const std::string& path, const std::string& saveName);
  void SaveOnWorker(const std::string& path, const std::string& saveName);
  bool IsMcpeInstalled() const;
  std::optional<std::string> FindDesktopFile(const std::string& packageName) const;
  // No error means saved; an empty error text is still a failure.
  void Report(const std::optional<std::string>& error);

  Environment env_;

  std::mutex mutex_;  // guards everything below
  JavaObjectRef activity_;
  JavaObjectRef callback_;
  // Last, so the saves already asked for finish while the rest still exists.
  SerialWorker worker_{"Manual install"};
};

}  // namespace Platform::Desktop
