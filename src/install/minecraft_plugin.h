#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/main_thread_queue.h"
#include "engine/tasks.h"
#include "install/install_failure.h"
#include "platform/file_opener.h"
#include "platform/java_bridge.h"

namespace Template_28::Core {

struct StagingWork;

// The app's road to the add-on installer plugin: staging of add-on files out
// of the package, automatic (file opener), manual ("ApplyMod") and network
// installs. A singleton on its own scene object "AddonInstaller".
class MinecraftPlugin : public Platform::Component {
 public:
  static constexpr const char* kPluginClass = "com.mcpe.mcplugin.PluginMinecraft";
  static constexpr const char* kObjectName = "AddonInstaller";

  // The bridge, made on first use in the engine's scene; nullptr once its
  // object has been destroyed, for the rest of the process.
  static MinecraftPlugin* Instance(Platform::Engine& engine);
  // The same in the engine of the scene loaded now (Engine::Current). Kept
  // for callers with no engine at hand: the Java side's callbacks, the
  // automation runner and tests. Components pass their own engine.
  static MinecraftPlugin* Instance();

  Platform::Event<float> OnDownloadProgress;
  Platform::Event<bool> OnDownloadCompleted;

  void SetCallbacks(Platform::Action<> onSuccess, Platform::Action<std::string> onError);
  bool CheckMcpeInstalled();
  bool CheckAppInstalled(const std::string& packageName);
  void OpenApp(const std::string& packageName);
  // Every road checks the add-on against the SHA-256 it is given (the
  // catalogue's for staged files, the one given with the URL for downloads)
  // before anything is handed on; a file that does not match is never left
  // under its name.

  // Stages the add-on and hands it to the file opener. Staging copies the
  // file, checks it and waits for the disk, so it runs on a worker thread and
  // the hand-off follows on the main thread in a later frame. onOpened, when
  // given, gets the opener's outcome on the main thread in a later frame.
  // Refused names and hashes and a file missing from the package throw at
  // once (a damaged packaged add-on as DamagedAddonError); a failure on the
  // way (a copy that does not match sha256 among them) is passed to onFailed
  // (on the main thread) with its reason.
  void AddModFromApp(const std::string& modName, const std::string& sha256,
                     Platform::Action<Platform::FileOpenResult> onOpened = {},
                     Platform::Action<InstallError> onFailed = {});
  // Stages the add-on, as AddModFromApp does, then asks the plugin to save it
  // as saveFileName.
  void AddModFromAppManually(const std::string& modName, const std::string& saveFileName,
                             const std::string& sha256,
                             Platform::Action<InstallError> onFailed = {});
  // Applies the add-on from the add-on folder, downloading it first if absent
  // (or if the copy there does not match sha256).
  void AddModFromNetwork(const std::string& url, const std::string& modName,
                         const std::string& sha256);

  // The add-on folder, ending in "/addons/".
  const std::string& AddonsPath() const { return addonsPath; }
  // The name the latest "ApplyMod" asked the plugin to save under (the
  // add-on's own file name when it gave none); what a success report saved.
  const std::string& LastSaveName() const { return lastSaveName; }

  void Wake() override;
  void OnDestroy() override;

  // Back to the process-start state, for each new app instance.
  static void ResetStatics();

 private:
  void CallAddModNative(const std::string& modName, const std::string& saveFileName);
  // Stages the add-on on a worker, checked against sha256, then runs next on
  // the main thread.
  void MoveToPersistFolderInternal(const std::string& modName, const std::string& sha256,
                                   Platform::Action<> next,
                                   Platform::Action<InstallError> onFailed);
  Platform::Task AfterStaging(std::shared_ptr<StagingWork> work, Platform::Action<> next,
                              Platform::Action<InstallError> onFailed);
  void CheckDirectory();
  void DownloadMod(const std::string& url, const std::string& modName, const std::string& sha256,
                   Platform::Action<bool> onComplete);
  Platform::Task FileDownloader(const std::string& url, const std::string& path,
                                const std::string& sha256, Platform::Action<bool> onComplete);
  Platform::JavaValue CallJava(const std::string& method, const Platform::JavaArgs& args);

  // The plugin's Java object and the calls queued for it while the bridge
  // starts; the reports still owed to the "ApplyMod" calls made.
  struct JavaSide;
  struct ReportGate;
  void Queue(std::function<void()> calls);
  std::shared_ptr<JavaSide> javaSide;
  std::shared_ptr<ReportGate> reportGate;
  std::string persistPath;
  std::string addonsPath;
  std::string lastSaveName;
  // The opener's answers reach the main thread through it while the bridge
  // lives; closed when it goes.
  std::shared_ptr<Platform::MainThreadLink> mainThread;

  static bool isDestroying;
  static MinecraftPlugin* instance;
};

}  // namespace Template_28::Core
