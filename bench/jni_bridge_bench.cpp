#ifdef ADDONSHELF_HAVE_JNI

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/process_statics.h"
#include "backends/desktop/java/desktop_minecraft_plugin.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/java/jni_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "bench_folder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/sha256.h"
#include "engine/work_tracker.h"
#include "install/mc_plugin_callback.h"
#include "install/minecraft_plugin.h"
#include "platform/app_paths.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 1000;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The desktop plugin on both bridges, set up as the installer bridge sets it
// up, answering IsMcpeInstalled from its settings (no search of the disk).
struct BothPlugins {
  BothPlugins() {
    Platform::Desktop::DesktopMinecraftPlugin::Environment env;
    env.files = &files;
    env.downloadsDir = folder.File("Downloads");
    env.minecraftInstalled = true;
    native.RegisterClass(Platform::Desktop::DesktopMinecraftPlugin::kClassName,
                         std::make_shared<Platform::Desktop::DesktopMinecraftPlugin>(env));
    nativePlugin = native.NewObject(Platform::Desktop::DesktopMinecraftPlugin::kClassName, {});
    native.CallStatic(*nativePlugin, "Init", {native.CurrentActivity()});

    Platform::Desktop::JniJavaBridge::Options options;
    options.jarsDir = ADDONSHELF_JARS_DIR;
    options.classPath = {std::string(ADDONSHELF_TEST_JAVA_DIR) + "/probe.jar",
                         Platform::Desktop::JniJavaBridge::PluginJarIn(options.jarsDir)};
    options.activityExtras = {{"downloadsDir", folder.File("Downloads")},
                              {"minecraftInstalled", "true"}};
    jni = std::make_unique<Platform::Desktop::JniJavaBridge>(options);
    jniPlugin = jni->NewObject(Platform::Desktop::DesktopMinecraftPlugin::kClassName, {});
    jni->CallStatic(*jniPlugin, "Init", {jni->CurrentActivity()});
  }

  BenchSupport::BenchFolder folder;
  Platform::Desktop::DesktopFileSystem files;
  Platform::Desktop::InProcessJavaBridge native;
  Platform::JavaObjectRef nativePlugin;
  std::unique_ptr<Platform::Desktop::JniJavaBridge> jni;
  Platform::JavaObjectRef jniPlugin;
};

// One static call of the plugin ("IsMcpeInstalled": no arguments, a boolean
// back) through JNI, against the in-process bridge in the same run; batches
// of 1000 alternate so both see the same machine; the time shown is a
// batch's through JNI.
//   ns_jni, ns_native  per call
//   ratio              JNI's cost over the in-process bridge's
void BM_JavaStaticCall(benchmark::State& state) {
  BothPlugins plugins;
  double jniTotal = 0, nativeTotal = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      benchmark::DoNotOptimize(plugins.jni->CallStatic(*plugins.jniPlugin, "IsMcpeInstalled", {}));
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      benchmark::DoNotOptimize(
          plugins.native.CallStatic(*plugins.nativePlugin, "IsMcpeInstalled", {}));
    }
    const auto t2 = Clock::now();
    jniTotal += Seconds(t0, t1);
    nativeTotal += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double calls = static_cast<double>(state.iterations()) * kBatch;
  state.counters["ns_jni"] = jniTotal / calls * 1e9;
  state.counters["ns_native"] = nativeTotal / calls * 1e9;
  state.counters["ratio"] = jniTotal / nativeTotal;
}
BENCHMARK(BM_JavaStaticCall)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One report through the callback proxy: Java calls onSuccess on the native
// McPluginCallback (from a Java loop of 1000), against the in-process plugin's
// report, a call by name on the same callback.
//   ns_jni, ns_native  per report
//   ratio              JNI's cost over the in-process bridge's
void BM_JavaProxyReport(benchmark::State& state) {
  BothPlugins plugins;
  std::atomic<long> reports{0};
  auto callback = std::make_shared<Template_28::Core::McPluginCallback>();
  callback->OnOperationSuccess = [&reports] { reports.fetch_add(1, std::memory_order_relaxed); };
  const Platform::JavaObjectRef asObject = callback;
  const Platform::JavaObjectRef storm =
      plugins.jni->NewObject("com.addonshelf.probe.ReportStorm", {});
  double jniTotal = 0, nativeTotal = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    plugins.jni->CallStatic(*storm, "reportTimes", {asObject, kBatch});
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) callback->Call("onSuccess", {});
    const auto t2 = Clock::now();
    jniTotal += Seconds(t0, t1);
    nativeTotal += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  if (reports.load() != static_cast<long>(state.iterations()) * 2 * kBatch) {
    state.SkipWithError("a report went missing");
  }
  const double calls = static_cast<double>(state.iterations()) * kBatch;
  state.counters["ns_jni"] = jniTotal / calls * 1e9;
  state.counters["ns_native"] = nativeTotal / calls * 1e9;
  state.counters["ratio"] = jniTotal / nativeTotal;
}
BENCHMARK(BM_JavaProxyReport)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the plugin's JVM holds after a storm of saves (8 threads asking for 25
// saves each of a 1 MiB add-on, every report awaited), read from its memory
// pools after a full collection, in KiB: what the bounds (-Xmx, metaspace,
// class space, code cache) must leave room for.
//   heap_live_kb        the heap's pools' use after the collection
//   heap_peak_kb        the heap's pools' peaks (the young pools fill before
//                       each collection, so this follows the young pool's size)
//   metaspace_kb, class_space_kb, code_kb   peak use of each
//   heap_max_kb         what the heap may grow to (Runtime.maxMemory)
void BM_JvmMemoryAfterSaveStorm(benchmark::State& state) {
  BothPlugins plugins;
  const std::string addon = plugins.folder.File("storm.mcaddon");
  std::ofstream(addon, std::ios::binary) << std::string(1 << 20, 'x');
  std::mutex mutex;
  std::condition_variable reported;
  int reports = 0;
  auto callback = std::make_shared<Template_28::Core::McPluginCallback>();
  auto count = [&] {
    std::lock_guard lock(mutex);
    ++reports;
    reported.notify_all();
  };
  callback->OnOperationSuccess = count;
  callback->OnOperationError = [&](const std::string&) { count(); };
  plugins.jni->CallStatic(*plugins.jniPlugin, "SetCallbacks", {Platform::JavaObjectRef(callback)});
  const Platform::JavaObjectRef probe = plugins.jni->NewObject("com.addonshelf.probe.Probe", {});
  std::map<std::string, double> pools;
  constexpr int kThreads = 8, kSavesEach = 25;
  for (auto _ : state) {
    {
      std::lock_guard lock(mutex);
      reports = 0;
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kSavesEach; ++i) {
          plugins.jni->CallStatic(
              *plugins.jniPlugin, "ApplyMod",
              {addon, "storm-" + std::to_string(t) + "-" + std::to_string(i) + ".mcaddon",
               std::string("com.addonshelf.app.provider")});
        }
      });
    }
    for (auto& thread : threads) thread.join();
    std::unique_lock lock(mutex);
    if (!reported.wait_for(lock, std::chrono::seconds(120),
                           [&] { return reports == kThreads * kSavesEach; })) {
      state.SkipWithError("the saves did not all report");
      return;
    }
  }
  // "name=used,peak,max;" per pool.
  std::stringstream text(std::get<std::string>(plugins.jni->CallStatic(*probe, "memoryPools", {})));
  double heapLive = 0, heapPeak = 0, metaspace = 0, classSpace = 0, code = 0;
  for (std::string entry; std::getline(text, entry, ';');) {
    const auto equals = entry.find('=');
    const std::string name = entry.substr(0, equals);
    double used = 0, peak = 0;
    char comma = 0;
    std::stringstream(entry.substr(equals + 1)) >> used >> comma >> peak;
    if (name == "Metaspace") {
      metaspace = peak;
    } else if (name == "Compressed Class Space") {
      classSpace = peak;
    } else if (name.rfind("CodeHeap", 0) == 0 || name == "CodeCache") {
      code += peak;
    } else {
      heapLive += used;
      heapPeak += peak;
    }
  }
  state.counters["heap_live_kb"] = heapLive;
  state.counters["heap_peak_kb"] = heapPeak;
  state.counters["heap_max_kb"] = std::get<int>(plugins.jni->CallStatic(*probe, "maxMemoryKb", {}));
  state.counters["metaspace_kb"] = metaspace;
  state.counters["class_space_kb"] = classSpace;
  state.counters["code_kb"] = code;
}
BENCHMARK(BM_JvmMemoryAfterSaveStorm)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// The app as the user starts it: the real binary, in a window on a private
// X server (Xvfb) unless DISPLAY names one, its log read from stderr.

// The X server the runs draw on, started once for the process.
class Display {
 public:
  static const std::string& Name() {
    static Display display;
    return display.name_;
  }

 private:
  Display() {
    if (const char* given = std::getenv("DISPLAY"); given && *given) {
      name_ = given;
      return;
    }
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> argv = {"Xvfb", "-displayfd",   fd,          "-screen",
                                     "0",    "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int error = posix_spawnp(&server_, "Xvfb", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) {
      ::close(fds[0]);
      server_ = 0;
      return;
    }
    std::string number;
    char c = 0;
    pollfd wait{fds[0], POLLIN, 0};
    while (::poll(&wait, 1, 30000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~Display() {
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
  }

  std::string name_;
  pid_t server_ = 0;
};

// One run of the app, its stderr read line by line; stopped (SIGTERM, as a
// window's close) when it goes.
class AppRun {
 public:
  AppRun(const std::string& bridge, const std::string& dataDir) {
    std::vector<std::string> argv = {ADDONSHELF_BINARY_PATH, "--verbose", "--seed",        "1",
                                     "--data-dir",           dataDir,     "--java-bridge", bridge};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("JAVA_TOOL_OPTIONS=", 0) == 0 ||
          entry.rfind("_JAVA_OPTIONS=", 0) == 0) {
        continue;
      }
      env.push_back(entry);
    }
    env.push_back("DISPLAY=" + Display::Name());
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> args, envp;
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    start_ = Clock::now();
    const int error = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    err_ = fds[0];
    if (error != 0) throw std::runtime_error("could not start " + argv[0]);
  }
  ~AppRun() {
    ::kill(pid_, SIGTERM);
    // Read on, so a full pipe cannot hold its exit back.
    while (Read(1000)) {
    }
    ::waitpid(pid_, nullptr, 0);
    ::close(err_);
  }
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  // The first line holding marker, waiting for it up to timeout; empty when
  // it never came.
  std::string WaitForLine(const std::string& marker, double timeoutSeconds = 60) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (std::size_t seen = 0;; ++seen) {
      while (seen >= lines_.size()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !Read(static_cast<int>(left.count()))) return {};
      }
      if (lines_[seen].find(marker) != std::string::npos) return lines_[seen];
    }
  }
  // Reads the log for a while (the app must not block on a full pipe).
  void Idle(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (!Read(static_cast<int>(std::max<long>(left, 1)))) break;
    }
  }
  // Milliseconds from the spawn to the first presented frame, or -1.
  double FirstFrameMs() {
    const std::string marker = "First frame presented -> monotonic ";
    const std::string line = WaitForLine(marker);
    if (line.empty()) return -1;
    const double at = std::stod(line.substr(line.find(marker) + marker.size()));
    return (at - std::chrono::duration<double>(start_.time_since_epoch()).count()) * 1e3;
  }
  // A "Name:   value" field of /proc/PID/status (kB for sizes).
  double Status(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    }
    return -1;
  }

 private:
  // One read of stderr (up to timeoutMs); false at its end or a timeout.
  bool Read(int timeoutMs) {
    pollfd wait{err_, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) != 1) return false;
    char buffer[4096];
    const ssize_t n = ::read(err_, buffer, sizeof buffer);
    if (n <= 0) return false;
    partial_.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
      lines_.push_back(partial_.substr(0, end));
      partial_.erase(0, end + 1);
    }
    return true;
  }

  pid_t pid_ = 0;
  int err_ = -1;
  Clock::time_point start_;
  std::string partial_;
  std::vector<std::string> lines_;
};

bool HaveDisplay(benchmark::State& state) {
  if (!Display::Name().empty()) return true;
  state.SkipWithError("no X display: set DISPLAY or install Xvfb");
  return false;
}

// The time the user waits for the window's first frame: from the exec of
// the app to its "First frame presented" line, on the JNI bridge (the JVM
// starting on its own thread meanwhile) against the in-process bridge, runs
// alternating (each pair in turn order) so both see the same machine. The
// time shown is a JNI run's.
//   ms_native, ms_jni  median over the runs
//   ratio              ms_jni over ms_native (goal: at most 1.1)
void BM_JniFirstFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  BenchSupport::BenchFolder folder;
  std::vector<double> native, jni;
  int run = 0;
  for (auto _ : state) {
    double pair[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      const bool isJni = (k + run) % 2 == 1;
      AppRun app(isJni ? "jni" : "native", folder.File("data-" + std::to_string(run * 2 + k)));
      pair[isJni] = app.FirstFrameMs();
    }
    ++run;
    if (pair[0] < 0 || pair[1] < 0) {
      state.SkipWithError("a run presented no frame");
      return;
    }
    native.push_back(pair[0]);
    jni.push_back(pair[1]);
    state.SetIterationTime(pair[1] / 1e3);
  }
  state.counters["ms_native"] = Median(native);
  state.counters["ms_jni"] = Median(jni);
  state.counters["ratio"] = Median(jni) / Median(native);
}
BENCHMARK(BM_JniFirstFrame)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the JVM adds to the running app: its resident memory and threads 4 s
// after the first frame (the loading screen over, the plugin set up),
// against the in-process bridge, runs alternating.
//   mb_native, mb_jni            VmRSS, median over the runs
//   threads_native, threads_jni  the process's threads, median
//   mb_ratio                     mb_jni over mb_native
void BM_JniResidentCost(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  BenchSupport::BenchFolder folder;
  std::vector<double> mb[2], threads[2];
  int run = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool isJni = (k + run) % 2 == 1;
      AppRun app(isJni ? "jni" : "native", folder.File("data-" + std::to_string(run * 2 + k)));
      if (app.FirstFrameMs() < 0) {
        state.SkipWithError("a run presented no frame");
        return;
      }
      app.Idle(4);
      mb[isJni].push_back(app.Status("VmRSS") / 1024);
      threads[isJni].push_back(app.Status("Threads"));
    }
    ++run;
  }
  state.counters["mb_native"] = Median(mb[0]);
  state.counters["mb_jni"] = Median(mb[1]);
  state.counters["mb_ratio"] = Median(mb[1]) / Median(mb[0]);
  state.counters["threads_native"] = Median(threads[0]);
  state.counters["threads_jni"] = Median(threads[1]);
}
BENCHMARK(BM_JniResidentCost)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Measurements that need a process of their own (a JVM starts once per
// process): this program runs itself again with ADDONSHELF_JNI_BENCH_CHILD
// naming the measurement, which writes its figures, "name value" lines, to
// the file ADDONSHELF_JNI_BENCH_OUT names.

constexpr const char* kChildMode = "ADDONSHELF_JNI_BENCH_CHILD";
constexpr const char* kChildOut = "ADDONSHELF_JNI_BENCH_OUT";

Platform::Desktop::JniJavaBridge::Options ShippedPluginOptions(const std::string& downloads) {
  Platform::Desktop::JniJavaBridge::Options options;
  options.jarsDir = ADDONSHELF_JARS_DIR;
  options.activityExtras = {{"downloadsDir", downloads}, {"minecraftInstalled", "true"}};
  return options;
}

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The JVM's start as the app makes it (the bridge, then the plugin's object,
// Init and SetCallbacks through WhenReady), in wall and CPU time.
std::map<std::string, double> MeasureJvmStart(bool jni) {
  BenchSupport::BenchFolder folder;
  Platform::Desktop::DesktopFileSystem files;
  const double cpu0 = CpuSeconds();
  const auto t0 = Clock::now();
  std::unique_ptr<Platform::JavaBridge> bridge;
  if (jni) {
    bridge = std::make_unique<Platform::Desktop::JniJavaBridge>(
        ShippedPluginOptions(folder.File("Downloads")));
  } else {
    auto inProcess = std::make_unique<Platform::Desktop::InProcessJavaBridge>();
    Platform::Desktop::DesktopMinecraftPlugin::Environment env;
    env.files = &files;
    env.downloadsDir = folder.File("Downloads");
    env.minecraftInstalled = true;
    inProcess->RegisterClass(Platform::Desktop::DesktopMinecraftPlugin::kClassName,
                             std::make_shared<Platform::Desktop::DesktopMinecraftPlugin>(env));
    bridge = std::move(inProcess);
  }
  const auto made = Clock::now();
  std::promise<Clock::time_point> up, setUp;
  bridge->WhenReady([&up] { up.set_value(Clock::now()); });
  auto callback = std::make_shared<Template_28::Core::McPluginCallback>();
  bridge->WhenReady([&] {
    Platform::JavaObjectRef plugin =
        bridge->NewObject(Platform::Desktop::DesktopMinecraftPlugin::kClassName, {});
    bridge->CallStatic(*plugin, "Init", {bridge->CurrentActivity()});
    bridge->CallStatic(*plugin, "SetCallbacks", {Platform::JavaObjectRef(callback)});
    setUp.set_value(Clock::now());
  });
  const auto t1 = up.get_future().get();
  const auto t2 = setUp.get_future().get();
  const double cpu = CpuSeconds() - cpu0;
  return {{"ms_made", Seconds(t0, made) * 1e3},
          {"ms_up", Seconds(t0, t1) * 1e3},
          {"ms_setup", Seconds(t1, t2) * 1e3},
          {"cpu_ms", cpu * 1e3}};
}

// The main thread of the app, reduced to what a save needs: an engine whose
// queue wakes the loop, frames at the display's pace (60 a second) between.
class SaveScene {
 public:
  enum class Bridge { Native, JniStarting, JniUp };

  explicit SaveScene(Bridge kind) {
    AddonShelf::ResetProcessStatics();
    Platform::Log::SetStderrEnabled(false);
    // An add-on of the catalogue's size, staged from the package.
    const std::string content(64 << 10, 'a');
    std::filesystem::create_directories(folder_.File("package/addons"));
    std::ofstream(folder_.File("package/addons/Bench.mcaddon"), std::ios::binary) << content;
    sha256_ = Platform::Sha256::Of(content);
    paths_ = {folder_.File("data"), folder_.File("package"), "com.addonshelf.app",
              folder_.File("Downloads")};
    std::filesystem::create_directories(paths_.persistentDataPath);
    if (kind == Bridge::Native) {
      auto inProcess = std::make_unique<Platform::Desktop::InProcessJavaBridge>();
      Platform::Desktop::DesktopMinecraftPlugin::Environment env;
      env.files = &files_;
      env.downloadsDir = paths_.downloadsPath;
      env.minecraftInstalled = true;
      inProcess->RegisterClass(Platform::Desktop::DesktopMinecraftPlugin::kClassName,
                               std::make_shared<Platform::Desktop::DesktopMinecraftPlugin>(env));
      java_ = std::move(inProcess);
    } else {
      // As in a window: held back until the first frame, which is now.
      auto options = ShippedPluginOptions(paths_.downloadsPath);
      options.deferStart = true;
      auto bridge = std::make_unique<Platform::Desktop::JniJavaBridge>(options);
      bridge->StartJvm();
      java_ = std::move(bridge);
    }
    Platform::Services services;
    services.paths = &paths_;
    services.files = &files_;
    services.java = java_.get();
    engine_ = std::make_unique<Platform::Engine>(services);
    engine_->queue().SetWakeUp(&SaveScene::WakeUp);
    plugin_ = Template_28::Core::MinecraftPlugin::Instance(*engine_);
    auto link = Platform::MainThreadLink::Create(engine_->queue());
    plugin_->SetCallbacks([this, link] { link->Post([this] { reported_ = Clock::now(); }); },
                          [this, link](std::string error) {
                            link->Post([this, error] {
                              failure_ = error;
                              reported_ = Clock::now();
                            });
                          });
    if (kind == Bridge::JniUp) {
      // The set-up and SetCallbacks have run; the JVM is idle.
      while (Platform::WorkTracker::Busy()) Frame();
      for (int i = 0; i < 6; ++i) Frame();
    }
  }
  ~SaveScene() {
    engine_->queue().SetWakeUp(nullptr);
    engine_->Shutdown();
  }

  // From the manual save asked to its report's handler on the main thread.
  double SaveMs() {
    const auto t0 = Clock::now();
    plugin_->AddModFromAppManually("Bench.mcaddon", "Saved.mcaddon", sha256_,
                                   [this](const Template_28::Core::InstallError& e) {
                                     failure_ = e.text;
                                     reported_ = Clock::now();
                                   });
    while (!reported_ && Seconds(t0, Clock::now()) < 120) Frame();
    if (!reported_ || !failure_.empty()) {
      throw std::runtime_error("the save did not report success: " + failure_);
    }
    return Seconds(t0, *reported_) * 1e3;
  }

 private:
  static std::mutex& WakeMutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::condition_variable& Woken() {
    static std::condition_variable woken;
    return woken;
  }
  static bool& Pending() {
    static bool pending = false;
    return pending;
  }
  static void WakeUp() {
    {
      std::lock_guard lock(WakeMutex());
      Pending() = true;
    }
    Woken().notify_all();
  }

  // One frame, then a wait for the next refresh or a post from another thread.
  void Frame() {
    const auto next = Clock::now() + std::chrono::microseconds(16667);
    engine_->RunFrame(1.0f / 60);
    std::unique_lock lock(WakeMutex());
    Woken().wait_until(lock, next, [] { return Pending(); });
    Pending() = false;
  }

  BenchSupport::BenchFolder folder_;
  Platform::Desktop::DesktopFileSystem files_;
  Platform::AppPaths paths_;
  std::string sha256_;
  std::unique_ptr<Platform::JavaBridge> java_;
  std::unique_ptr<Platform::Engine> engine_;
  Template_28::Core::MinecraftPlugin* plugin_ = nullptr;
  std::optional<Clock::time_point> reported_;
  std::string failure_;
};

void RunChild(const std::string& mode, const std::string& out) {
  std::map<std::string, double> figures;
  if (mode == "start-native" || mode == "start-jni") {
    figures = MeasureJvmStart(mode == "start-jni");
  } else {
    const auto kind = mode == "save-native"     ? SaveScene::Bridge::Native
                      : mode == "save-starting" ? SaveScene::Bridge::JniStarting
                                                : SaveScene::Bridge::JniUp;
    SaveScene scene(kind);
    figures["ms"] = scene.SaveMs();
  }
  std::ofstream file(out);
  for (const auto& [name, value] : figures) file << name << " " << value << "\n";
}

const bool kChildRegistered = [] {
  const char* mode = std::getenv(kChildMode);
  const char* out = std::getenv(kChildOut);
  if (!mode || !out) return false;
  benchmark::RegisterBenchmark("BM_JniChild", [mode = std::string(mode),
                                               out = std::string(out)](benchmark::State& state) {
    for (auto _ : state) RunChild(mode, out);
  })->Iterations(1);
  return true;
}();

// Runs one measurement in a new process of this program; its figures.
std::map<std::string, double> InChild(const std::string& mode) {
  BenchSupport::BenchFolder folder;
  const std::string out = folder.File("figures");
  std::vector<std::string> argv = {"/proc/self/exe", "--benchmark_filter=^BM_JniChild/"};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("JAVA_TOOL_OPTIONS=", 0) == 0 || entry.rfind("_JAVA_OPTIONS=", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back(std::string(kChildMode) + "=" + mode);
  env.push_back(std::string(kChildOut) + "=" + out);
  std::vector<char*> args, envp;
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Its own benchmark table is no figure of ours; what it says goes with a failure.
  const std::string said = folder.File("stderr");
  posix_spawn_file_actions_addopen(&actions, 2, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("could not run the benchmark again");
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::map<std::string, double> figures;
  std::ifstream in(out);
  std::string name;
  double value = 0;
  while (in >> name >> value) figures[name] = value;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || figures.empty()) {
    std::ifstream text(said);
    std::stringstream lines;
    lines << text.rdbuf();
    throw std::runtime_error("the measurement " + mode + " failed: " + lines.str());
  }
  return figures;
}

// The JVM's start as the app makes it, each in a process of its own: from
// the bridge made to the JVM up (and its activity made), then the plugin's
// set-up (its object, Init, SetCallbacks: classes loaded and linked), the
// in-process bridge's same steps in the same run.
//   ms_made             the bridge's constructor (what the main thread waits)
//   ms_up               the bridge made to the JVM up
//   ms_setup            the plugin's set-up after that
//   cpu_ms              the process's CPU time over both (all threads)
//   ms_native_setup, cpu_native_ms   the in-process bridge's
//   (medians over the runs)
void BM_JvmStartCost(benchmark::State& state) {
  std::map<std::string, std::vector<double>> jni, native;
  try {
    for (auto _ : state) {
      for (const auto& [name, value] : InChild("start-native")) native[name].push_back(value);
      const auto figures = InChild("start-jni");
      for (const auto& [name, value] : figures) jni[name].push_back(value);
      state.SetIterationTime((figures.at("ms_up") + figures.at("ms_setup")) / 1e3);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["ms_made"] = Median(jni["ms_made"]);
  state.counters["ms_up"] = Median(jni["ms_up"]);
  state.counters["ms_setup"] = Median(jni["ms_setup"]);
  state.counters["cpu_ms"] = Median(jni["cpu_ms"]);
  state.counters["ms_native_setup"] = Median(native["ms_up"]) + Median(native["ms_setup"]);
  state.counters["cpu_native_ms"] = Median(native["cpu_ms"]);
}
BENCHMARK(BM_JvmStartCost)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first manual save's report: from the save asked (staging the add-on,
// then ApplyMod once the Java side is set up) to its report's handler on the
// main thread, frames running at 60 a second, each in a process of its own:
// on the JNI bridge with the JVM still starting (the save asked as the
// bridge is made; range 0) or already up and the plugin set up (range 1),
// against the in-process bridge in the same run.
//   ms_jni, ms_native  median over the runs
//   ratio              ms_jni over ms_native
void BM_FirstSaveReport(benchmark::State& state) {
  const std::string mode = state.range(0) == 0 ? "save-starting" : "save-up";
  std::vector<double> jni, native;
  try {
    for (auto _ : state) {
      native.push_back(InChild("save-native").at("ms"));
      jni.push_back(InChild(mode).at("ms"));
      state.SetIterationTime(jni.back() / 1e3);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.SetLabel(state.range(0) == 0 ? "JVM still starting" : "JVM up");
  state.counters["ms_jni"] = Median(jni);
  state.counters["ms_native"] = Median(native);
  state.counters["ratio"] = Median(jni) / Median(native);
}
BENCHMARK(BM_FirstSaveReport)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif
