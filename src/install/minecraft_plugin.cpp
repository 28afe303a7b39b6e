#include "install/minecraft_plugin.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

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

// Made on the bridge's thread, since the bridge's Java side may still be
// starting (a JVM): the set-up and SetCallbacks are queued there, in order,
// and every other call waits until they have run.
struct MinecraftPlugin::JavaSide {
  std::mutex mutex;
  std::condition_variable settled;
  int queued = 0;  // calls given to the bridge that have not run yet
  Platform::JavaObjectRef plugin;
  std::string failure;  // the first queued call's failure

  bool Settled() {
    std::lock_guard lock(mutex);
    return queued == 0;
  }
  Platform::JavaObjectRef WaitForPlugin(const std::string& method) {
    std::unique_lock lock(mutex);
    settled.wait(lock, [this] { return queued == 0; });
    if (plugin) return plugin;
    throw Platform::JavaException(std::string(kPluginClass) + " is not set up" +
                                  (failure.empty() ? "" : " (" + failure + ")") + "; cannot call " +
                                  method);
  }
};

// Each "ApplyMod" is owed one report; a plugin that reports more (twice, or
// in a loop) has the extra ones logged and dropped, so the screen changes
// once per save.
struct MinecraftPlugin::ReportGate {
  std::atomic<int> owed{0};
  std::atomic<long> dropped{0};

  bool Take(const char* what) {
    int count = owed.load();
    while (count > 0) {
      if (owed.compare_exchange_weak(count, count - 1)) return true;
    }
    // Logged at 1, 2, 4, 8, ... so a plugin reporting in a loop cannot fill the log.
    const long n = ++dropped;
    if ((n & (n - 1)) == 0) {
      Platform::Log::Warning(std::string("A report of the installer plugin with no ApplyMod "
                                         "waiting for it was dropped: ") +
                             what + " (" + std::to_string(n) + " so far)");
    }
    return false;
  }
};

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
  javaSide = std::make_shared<JavaSide>();
  reportGate = std::make_shared<ReportGate>();
  Queue([side = javaSide, &java] {
    // The activity handle lives only in this scope, so it is released also
    // when construction or "Init" throws.
    const Platform::JavaObjectRef activity = java.CurrentActivity();
    Platform::JavaObjectRef made = java.NewObject(kPluginClass, {});
    if (!made) throw Platform::JavaException(std::string(kPluginClass) + " gave no object");
    java.CallStatic(*made, "Init", {activity});
    std::lock_guard lock(side->mutex);
    side->plugin = std::move(made);
  });
}

void MinecraftPlugin::Queue(std::function<void()> calls) {
  Platform::JavaBridge& java = Require(services().java, "Java bridge");
  auto side = javaSide;
  {
    std::lock_guard lock(side->mutex);
    ++side->queued;
  }
  // Shared with the calls, which may run after this returns (on the bridge's
  // thread): only a run on the calling thread before then reports here.
  struct Here {
    std::thread::id caller = std::this_thread::get_id();
    bool returned = false;
    bool ran = false;
    std::string failure;
  };
  auto here = std::make_shared<Here>();
  java.WhenReady([side, calls = std::move(calls), here] {
    std::string failure;
    try {
      calls();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // A bridge that runs the calls at once lets their failure reach the
    // caller, as a direct call would.
    if (std::this_thread::get_id() == here->caller && !here->returned) {
      here->ran = true;
      here->failure = failure;
    } else if (!failure.empty()) {
      Platform::Log::Exception("The installer plugin's Java calls failed: " + failure);
    }
    {
      std::lock_guard lock(side->mutex);
      if (side->failure.empty()) side->failure = failure;
      --side->queued;
    }
    side->settled.notify_all();
  });
  here->returned = true;
  if (here->ran && !here->failure.empty()) throw Platform::JavaException(here->failure);
}

void MinecraftPlugin::OnDestroy() {
  if (mainThread) mainThread->Close();
  isDestroying = true;
  if (instance == this) instance = nullptr;
}

Platform::JavaValue MinecraftPlugin::CallJava(const std::string& method,
                                              const Platform::JavaArgs& args) {
  if (!javaSide) {
    throw Platform::JavaException(std::string(kPluginClass) + " is not set up; cannot call " +
                                  method);
  }
  const Platform::JavaObjectRef plugin = javaSide->WaitForPlugin(method);
  return Require(services().java, "Java bridge").CallStatic(*plugin, method, args);
}

void MinecraftPlugin::SetCallbacks(Platform::Action<> onSuccess,
                                   Platform::Action<std::string> onError) {
  auto callback = std::make_shared<McPluginCallback>();
  callback->OnOperationSuccess = [gate = reportGate, onSuccess = std::move(onSuccess)] {
    if (gate->Take("onSuccess")) onSuccess();
  };
  callback->OnOperationError = [gate = reportGate,
                                onError = std::move(onError)](std::string errorMessage) {
    if (gate->Take("onError")) onError(std::move(errorMessage));
  };
  Platform::JavaBridge& java = Require(services().java, "Java bridge");
  Queue([side = javaSide, &java, callback] {
    Platform::JavaObjectRef plugin;
    {
      std::lock_guard lock(side->mutex);
      plugin = side->plugin;
    }
    if (!plugin) return;  // the set-up's failure is already told
    java.CallStatic(*plugin, "SetCallbacks", {Platform::JavaObjectRef(callback)});
  });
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
  ++reportGate->owed;
  try {
    CallJava("ApplyMod", {addonsPath + modName, saveFileName, provider});
  } catch (...) {
    --reportGate->owed;  // a call that failed reports nothing
    throw;
  }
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
  // A Java side still starting (the JVM) is waited for here too, frame by
  // frame, so the saving popup stays on screen and alive meanwhile.
  while (work->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready ||
         !javaSide->Settled()) {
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
