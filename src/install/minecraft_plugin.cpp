#include "install/minecraft_plugin.h"

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/sha256.h"
#include "engine/work_tracker.h"
#include "install/file_downloader.h"
#include "install/install_failure.h"
#include "install/mc_plugin_callback.h"
#include "platform/app_paths.h"
#include "platform/file_opener.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/settings_store.h"

namespace Template_28::Core {
namespace {

constexpr const char* kCatalogue = "the catalogue";

template <typename T>
T& Require(T* service, const char* name) {
  if (!service) throw std::logic_error(std::string("The installer bridge has no ") + name);
  return *service;
}

// Names reach file paths: anything that could point outside the add-on
// folder is refused before a file is touched.
void RequirePlainFileName(const std::string& name, const char* what) {
  if (!Platform::IsPlainFileName(name)) {
    throw std::invalid_argument(std::string("Refused ") + what + " \"" + Platform::Printable(name) +
                                "\": not a plain file name");
  }
}

void RequireSha256(const std::string& sha256, const std::string& modName, const char* source) {
  if (Platform::IsSha256Hex(sha256)) return;
  const std::string why = "Refused " + modName + ": " + source +
                          " gives no SHA-256 (64 hexadecimal digits) to check it against";
  // A packaged add-on the catalogue gives no hash for cannot be checked, so
  // it is taken for damaged; a URL without one is the caller's mistake.
  if (std::string(source) == kCatalogue) throw DamagedAddonError(why);
  throw std::invalid_argument(why);
}

}  // namespace

bool MinecraftPlugin::isDestroying = false;
MinecraftPlugin* MinecraftPlugin::instance = nullptr;

void MinecraftPlugin::ResetStatics() {
  isDestroying = false;
  instance = nullptr;
}

MinecraftPlugin* MinecraftPlugin::Instance(Platform::Engine& engine) {
  if (isDestroying) return nullptr;
  if (instance) return instance;
  Platform::GameObject& object = engine.CreateObject(kObjectName);
  instance = &object.AddComponent<MinecraftPlugin>();
  return instance;
}

MinecraftPlugin* MinecraftPlugin::Instance() {
  if (isDestroying) return nullptr;
  if (instance) return instance;
  Platform::Engine* engine = Platform::Engine::Current();
  return engine ? Instance(*engine) : nullptr;
}

void MinecraftPlugin::Wake() {
  persistPath = Require(services().paths, "application paths").persistentDataPath;
  addonsPath = persistPath + "/addons/";
  Platform::JavaBridge& java = Require(services().java, "Java bridge");
  // The activity handle lives only in this scope, so it is released also
  // when construction or "Init" throws.
  const Platform::JavaObjectRef activity = java.CurrentActivity();
  minecraftPlugin = java.NewObject(kPluginClass, {});
  if (!minecraftPlugin)
    throw Platform::JavaException(std::string(kPluginClass) + " gave no object");
  java.CallStatic(*minecraftPlugin, "Init", {activity});
}

void MinecraftPlugin::OnDestroy() {
  if (mainThread) mainThread->Close();
  isDestroying = true;
  if (instance == this) instance = nullptr;
}

Platform::JavaValue MinecraftPlugin::CallJava(const std::string& method,
                                              const Platform::JavaArgs& args) {
  if (!minecraftPlugin) {
    throw Platform::JavaException(std::string(kPluginClass) + " is not set up; cannot call " +
                                  method);
  }
  return Require(services().java, "Java bridge").CallStatic(*minecraftPlugin, method, args);
}

void MinecraftPlugin::SetCallbacks(Platform::Action<> onSuccess,
                                   Platform::Action<std::string> onError) {
  auto callback = std::make_shared<McPluginCallback>();
  callback->OnOperationSuccess = std::move(onSuccess);
  callback->OnOperationError = std::move(onError);
  CallJava("SetCallbacks", {Platform::JavaObjectRef(callback)});
}

bool MinecraftPlugin::CheckMcpeInstalled() {
  return Platform::JavaToBool(CallJava("IsMcpeInstalled", {}), "IsMcpeInstalled");
}

bool MinecraftPlugin::CheckAppInstalled(const std::string& packageName) {
  return Platform::JavaToBool(CallJava("IsAppInstalled", {packageName}), "IsAppInstalled");
}

void MinecraftPlugin::OpenApp(const std::string& packageName) {
  CallJava("OpenAppByName", {packageName});
}

void MinecraftPlugin::AddModFromApp(const std::string& modName, const std::string& sha256,
                                    Platform::Action<Platform::FileOpenResult> onOpened,
                                    Platform::Action<InstallError> onFailed) {
  RequirePlainFileName(modName, "the add-on file name");
  RequireSha256(sha256, modName, kCatalogue);
  Platform::FileOpener& opener = Require(services().fileOpener, "file opener");
  Platform::Action<Platform::FileOpenResult> report;
  if (onOpened) {
    // The opener may answer from a thread of its own, and after the app has
    // gone (a window closed during the hand-off's watch): screens change only
    // on the main thread, and only while the bridge and its scene live.
    if (!mainThread) mainThread = Platform::MainThreadLink::Create(engine().queue());
    report = [link = mainThread, onOpened](Platform::FileOpenResult result) {
      link->Post([onOpened, result] { onOpened(result); });
    };
  }
  MoveToPersistFolderInternal(
      modName, sha256,
      [this, &opener, modName, report] { opener.OpenFile(addonsPath + modName, report); },
      std::move(onFailed));
}

void MinecraftPlugin::AddModFromAppManually(const std::string& modName,
                                            const std::string& saveFileName,
                                            const std::string& sha256,
                                            Platform::Action<InstallError> onFailed) {
  RequirePlainFileName(modName, "the add-on file name");
  if (!saveFileName.empty()) RequirePlainFileName(saveFileName, "the save name");
  RequireSha256(sha256, modName, kCatalogue);
  MoveToPersistFolderInternal(
      modName, sha256, [this, modName, saveFileName] { CallAddModNative(modName, saveFileName); },
      std::move(onFailed));
}

void MinecraftPlugin::AddModFromNetwork(const std::string& url, const std::string& modName,
                                        const std::string& sha256) {
  RequirePlainFileName(modName, "the add-on file name");
  RequireSha256(sha256, modName, "the network install");
  CheckDirectory();
  Platform::FileSystem& files = Require(services().files, "file system");
  const std::string target = addonsPath + modName;
  if (files.Exists(target)) {
    if (Platform::SameSha256(files.Sha256(target), sha256)) {
      CallAddModNative(modName, "");
      return;
    }
    // An older or damaged copy is no reason to install the wrong thing.
    Platform::Log::Warning(target + " does not match the SHA-256 given with its URL; downloading " +
                           "it again");
    files.Delete(target);
  }
  DownloadMod(url, modName, sha256, [this, modName](bool status) {
    if (OnDownloadCompleted.HasListeners()) OnDownloadCompleted.Invoke(status);
    if (!status) return;
    Require(services().settings, "settings store").SetString("lastModName", modName);
    CallAddModNative(modName, "");
  });
}

void MinecraftPlugin::CallAddModNative(const std::string& modName,
                                       const std::string& saveFileName) {
  const std::string provider =
      Require(services().paths, "application paths").applicationIdentifier + ".provider";
  lastSaveName = saveFileName.empty() ? modName : saveFileName;
  CallJava("ApplyMod", {addonsPath + modName, saveFileName, provider});
}

// One staging on a worker thread. Counted as the app's work from the start
// until the step after it has run on the main thread (or the task is gone).
struct StagingWork {
  Platform::WorkScope counted;
  std::future<void> done;
};

void MinecraftPlugin::MoveToPersistFolderInternal(const std::string& modName,
                                                  const std::string& sha256,
                                                  Platform::Action<> next,
                                                  Platform::Action<InstallError> onFailed) {
  Platform::FileSystem& files = Require(services().files, "file system");
  const std::string source =
      Require(services().paths, "application paths").packagedAssetsPath + "/addons/" + modName;
  if (!files.Exists(source)) {
    throw DamagedAddonError("Could not open " + source + ": not in the package");
  }
  const std::string folder = addonsPath;
  const std::string target = addonsPath + modName;
  auto work = std::make_shared<StagingWork>();
  // The file system is the app's for the whole run and keeps no state.
  work->done = std::async(std::launch::async, [&files, source, folder, target, sha256] {
    if (!files.Exists(folder)) files.CreateDirectories(folder);
    if (files.Exists(target)) files.Delete(target);
    // Streamed in chunks to a temporary beside the target, checked against
    // the catalogue's hash, then renamed: a crash, a full disk or a damaged
    // package never leaves a wrong add-on under its real name.
    files.CopyFileVerified(source, target, sha256);
  });
  StartTask(AfterStaging(std::move(work), std::move(next), std::move(onFailed)), "Staging");
}

Platform::Task MinecraftPlugin::AfterStaging(std::shared_ptr<StagingWork> work,
                                             Platform::Action<> next,
                                             Platform::Action<InstallError> onFailed) {
  while (work->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    co_await Platform::WaitOneFrame{};
  }
  std::optional<InstallError> failure;
  try {
    work->done.get();
    next();
  } catch (...) {
    // Staging fails in the add-on folder; the step after it (the plugin, the
    // opener) says what failed by its type.
    failure = ErrorOfCurrentException(addonsPath);
  }
  if (!failure) co_return;
  if (!onFailed) throw std::runtime_error(failure->text);
  onFailed(*failure);
}

void MinecraftPlugin::CheckDirectory() {
  Platform::FileSystem& files = Require(services().files, "file system");
  if (!files.Exists(addonsPath)) files.CreateDirectories(addonsPath);
}

void MinecraftPlugin::DownloadMod(const std::string& url, const std::string& modName,
                                  const std::string& sha256, Platform::Action<bool> onComplete) {
  StartTask(FileDownloader(url, addonsPath + modName, sha256, std::move(onComplete)),
            "DownloadMod");
}

Platform::Task MinecraftPlugin::FileDownloader(const std::string& url, const std::string& path,
                                               const std::string& sha256,
                                               Platform::Action<bool> onComplete) {
  return FileDownloaderJob(Require(services().http, "HTTP client"),
                           Require(services().files, "file system"), OnDownloadProgress, url, path,
                           sha256, std::move(onComplete));
}

}  // namespace Template_28::Core
