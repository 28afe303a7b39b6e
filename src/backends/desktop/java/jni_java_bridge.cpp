#include "backends/desktop/java/jni_java_bridge.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "backends/desktop/java/jni_activity.h"
#include "backends/desktop/java/jni_crossing.h"
#include "backends/desktop/java/jni_proxies.h"
#include "backends/desktop/java/jni_vm.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) out += (out.empty() ? "" : ":") + part;
  return out;
}

void RequireFiles(const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      throw JavaException("The Java class path names " + path + ", which does not exist");
    }
  }
}

}  // namespace

// What the bridge has once the JVM is up.
struct JniJavaBridge::Up {
  std::shared_ptr<JniCrossing> crossing;
  std::shared_ptr<JavaWorkLedger> ledger;
  JavaObjectRef activity;
};

std::string JniJavaBridge::RuntimeJarIn(const std::string& jarsDir) {
  return jarsDir + "/addonshelf-jni.jar";
}

std::string JniJavaBridge::PluginJarIn(const std::string& jarsDir) {
  return jarsDir + "/mcplugin.jar";
}

std::string JniJavaBridge::DefaultJarsDir() {
  std::vector<std::string> tried;
  std::string found = FindJarsDir(RunningExecutable(), &tried);
  if (found.empty()) {
    std::string places;
    for (const auto& place : tried) places += (places.empty() ? "" : ", ") + place;
    throw JavaStartRefused("--java-bridge jni: the app's jars are missing (looked in " + places +
                           "); reinstall the app, or run with --java-bridge native");
  }
  return found;
}

JniJavaBridge::JniJavaBridge(Options options) : options_(std::move(options)) {
  library_ = options_.jvmLibrary.empty()
                 ? LocateJvmLibrary(options_.javaHome, std::getenv("JAVA_HOME"))
                 : options_.jvmLibrary;
  const std::string jarsDir = options_.jarsDir.empty() ? DefaultJarsDir() : options_.jarsDir;
  runtimeClassPath_ = {RuntimeJarIn(jarsDir)};
  classPath_ = options_.classPath.empty() ? std::vector<std::string>{PluginJarIn(jarsDir)}
                                          : options_.classPath;
  RequireFiles(runtimeClassPath_);
  RequireFiles(classPath_);
  // Java names files by text; these reach it as texts.
  RequireUtf8Path(library_, "JVM");
  for (const auto& jar : runtimeClassPath_) RequireUtf8Path(jar, "jar");
  for (const auto& jar : classPath_) RequireUtf8Path(jar, "jar");
  if (!options_.crashReportDir.empty()) RequireUtf8Path(options_.crashReportDir, "data folder");

  thread_ = std::make_unique<SerialWorker>("Java bridge");
  thread_->Post([this] { Start(); });
}

void JniJavaBridge::Start() {
  std::shared_ptr<Up> up;
  std::exception_ptr failure;
  try {
    JvmOptions jvm;
    jvm.library = library_;
    jvm.classPath = runtimeClassPath_;
    jvm.options = options_.jvmOptions;
    jvm.crashReportDir = options_.crashReportDir;
    Jvm& vm = Jvm::Start(jvm);
    JNIEnv* env = vm.Env();
    RegisterProxyNatives(env, vm.known());
    RegisterActivityNatives(env, vm.known());
    up = std::make_shared<Up>();
    up->crossing = std::make_shared<JniCrossing>(vm, classPath_);
    up->ledger = std::make_shared<JavaWorkLedger>();
    up->activity = std::make_shared<JniObject>(
        up->crossing, NewActivity(env, vm.known(), up->ledger, options_.activityExtras));
    Log::Info("Java bridge: the JVM from " + vm.library() + ", the app's classes from " +
              Join(classPath_));
  } catch (const JavaStartRefused& e) {
    failure = std::current_exception();
    if (options_.onStartFailed) options_.onStartFailed(e);
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    up_ = std::move(up);
    failure_ = failure;
  }
  settled_.notify_all();
}

bool JniJavaBridge::Started() {
  std::lock_guard lock(mutex_);
  return up_ || failure_;
}

const JniJavaBridge::Up& JniJavaBridge::WaitUntilStarted() {
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [this] { return up_ || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  return *up_;
}

void JniJavaBridge::WhenReady(std::function<void()> work) {
  thread_->Post(std::move(work));
}

JniJavaBridge::~JniJavaBridge() {
  thread_.reset();
  std::shared_ptr<Up> up;
  {
    std::lock_guard lock(mutex_);
    up = up_;
  }
  if (!up) return;
  if (const auto running = up->ledger->Running(); !running.empty()) {
    std::string names;
    for (const auto& what : running) names += (names.empty() ? "" : ", ") + what;
    Log::Info("Waiting up to " + std::to_string(options_.quitGrace.count()) +
              " ms for the Java side's work: " + names);
    const auto left = up->ledger->WaitForAll(options_.quitGrace);
    if (!left.empty()) {
      names.clear();
      for (const auto& what : left) names += (names.empty() ? "" : ", ") + what;
      Log::Warning("The Java side's work is still running and is left behind: " + names);
    }
    up->ledger->Abandon();
  }
  try {
    ReleaseProxiesOf(up->crossing->jvm.Env(), *up->crossing);
  } catch (const JavaException& e) {
    Log::Exception(std::string("The Java bridge could not let go of its proxies: ") + e.what());
  }
}

JavaObjectRef JniJavaBridge::CurrentActivity() {
  return WaitUntilStarted().activity;
}

JavaObjectRef JniJavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
  const Up& up = WaitUntilStarted();
  return up.crossing->Construct(up.crossing->jvm.Env(), className, args);
}

JavaValue JniJavaBridge::CallStatic(const JavaObject& onClassOf, const std::string& method,
                                    const JavaArgs& args) {
  const Up& up = WaitUntilStarted();
  const auto* object = dynamic_cast<const JniObject*>(&onClassOf);
  if (!object) {
    throw JavaException("An object of class " + onClassOf.ClassName() +
                        " is not a Java object; it has no class to call " + method + " on");
  }
  if (object->owner() != up.crossing.get()) {
    throw JavaException("An object of class " + object->ClassName() +
                        " belongs to another Java bridge");
  }
  return up.crossing->Call(up.crossing->jvm.Env(), object->ref(), true, object->ClassName(), method,
                           args);
}

}  // namespace Platform::Desktop
