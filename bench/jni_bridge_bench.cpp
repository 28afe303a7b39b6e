#ifdef ADDONSHELF_HAVE_JNI

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/java/desktop_minecraft_plugin.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/java/jni_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "bench_folder.h"
#include "install/mc_plugin_callback.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 1000;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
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

struct RunCost {
  double seconds = 0;
  double peakMb = 0;
};

// The peak resident memory of a running process (VmHWM), or 0 once it has
// exited. The parent's own rusage cannot tell: a spawned child's maximum
// counts the parent's memory from before its exec.
double PeakMbOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The app, headless, a little past the moment the installer bridge has set
// up the plugin (0.5 s of app time), then out: wall time and peak memory.
RunCost RunApp(const std::string& bridge, const std::string& dataDir) {
  std::vector<std::string> argv = {
      ADDONSHELF_BINARY_PATH, "--headless", "--frames",      "40",  "--seed", "1",
      "--data-dir",           dataDir,      "--java-bridge", bridge};
  std::vector<char*> args;
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("could not start " + argv[0]);
  RunCost cost;
  int status = 0;
  // The high-water mark only grows, so its last reading before the exit is
  // the run's peak (all but what the last millisecond might add).
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    cost.peakMb = std::max(cost.peakMb, PeakMbOf(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  cost.seconds = Seconds(t0, Clock::now());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the app failed on the " + bridge + " bridge");
  }
  return cost;
}

// What the JNI bridge adds to a run of the app: the JVM's start and the
// plugin's set-up, and the memory they take, against the same run on the
// in-process bridge.
// The sleep between readings of the memory adds up to a millisecond to both.
//   ms_native, ms_jni  wall time of the run
//   ms_added           what the JVM adds
//   mb_native, mb_jni  peak resident memory of the run
//   mb_added           what the JVM adds
void BM_JvmStartCost(benchmark::State& state) {
  BenchSupport::BenchFolder folder;
  double nativeSeconds = 0, jniSeconds = 0, nativeMb = 0, jniMb = 0;
  for (auto _ : state) {
    const RunCost native = RunApp("native", folder.File("native"));
    const RunCost jni = RunApp("jni", folder.File("jni"));
    nativeSeconds += native.seconds;
    jniSeconds += jni.seconds;
    nativeMb = std::max(nativeMb, native.peakMb);
    jniMb = std::max(jniMb, jni.peakMb);
    state.SetIterationTime(std::max(jni.seconds - native.seconds, 1e-9));
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ms_native"] = nativeSeconds / runs * 1e3;
  state.counters["ms_jni"] = jniSeconds / runs * 1e3;
  state.counters["ms_added"] = (jniSeconds - nativeSeconds) / runs * 1e3;
  state.counters["mb_native"] = nativeMb;
  state.counters["mb_jni"] = jniMb;
  state.counters["mb_added"] = jniMb - nativeMb;
}
BENCHMARK(BM_JvmStartCost)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

#endif
