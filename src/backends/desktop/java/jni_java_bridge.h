#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backends/desktop/java/jvm_location.h"
#include "engine/serial_worker.h"
#include "platform/java_bridge.h"

namespace Platform::Desktop {

class JniCrossing;
class JavaWorkLedger;

// The Java bridge over a real JVM through JNI. The JVM starts on a thread of
// the bridge's own, so the app's first frames need not wait for it; a call
// made before it is up waits for it, and WhenReady's work runs on that
// thread after it, in order. Each bridge loads the app's jars with a class
// loader of its own, so their static state starts afresh with every bridge,
// as it would in a new process. Its activity is a
// "com.addonshelf.desktop.DesktopActivity" carrying the host's extras.
// Native proxies reach Java as objects implementing their interface; Java's
// calls arrive on the proxy from whatever Java thread makes them. Calls may
// come from any thread: one the JVM does not know is attached for the call
// and detached when it ends. Java exceptions become JavaException with the
// throwable's class and message.
class JniJavaBridge final : public JavaBridge {
 public:
  static constexpr const char* kActivityClass = "com.addonshelf.desktop.DesktopActivity";
  // How long a bridge that goes waits for the Java side's work (a save) to
  // end; what still runs then is named in the log and left behind. A save
  // never leaves a torn file: it writes a temporary and renames it.
  static constexpr std::chrono::milliseconds kQuitGrace{5000};

  struct Options {
    // The process's JVM, started by the first bridge: the Java home it comes
    // from (empty: JAVA_HOME, else Debian's default-java), or its library
    // itself, and further options ("-Xcheck:jni").
    std::string javaHome;
    std::string jvmLibrary;
    std::vector<std::string> jvmOptions;
    // The folder of the app's jars; empty: found beside the running program.
    std::string jarsDir;
    // Jars of the app's Java classes, searched in order; empty means the
    // desktop plugin the build makes.
    std::vector<std::string> classPath;
    // What the Java side reads with the activity's getExtra(key).
    std::map<std::string, std::string> activityExtras;
    // Where a crash report of the JVM goes (the data folder).
    std::string crashReportDir;
    std::chrono::milliseconds quitGrace = kQuitGrace;
    // Told, on the bridge's thread, when the JVM does not start; calls then
    // throw the same refusal.
    std::function<void(const JavaStartRefused&)> onStartFailed;
  };

  // The jars in a folder of jars: the bridge's own Java half, and the plugin.
  static std::string RuntimeJarIn(const std::string& jarsDir);
  static std::string PluginJarIn(const std::string& jarsDir);
  // The folder of jars beside the running program; throws JavaStartRefused
  // naming where it looked.
  static std::string DefaultJarsDir();

  // Finds the JVM and the jars and starts the JVM on the bridge's thread.
  // Throws JavaStartRefused when there is no JVM, JavaException when a jar
  // is missing.
  explicit JniJavaBridge(Options options);
  // Finishes the work given to WhenReady, waits for the work the Java side
  // began through the activity (saves it was asked for) for at most the
  // quit grace, then lets go of the proxies handed to Java: later calls from
  // Java on them fail there with an IllegalStateException.
  ~JniJavaBridge() override;
  JniJavaBridge(const JniJavaBridge&) = delete;
  JniJavaBridge& operator=(const JniJavaBridge&) = delete;

  JavaObjectRef CurrentActivity() override;
  JavaObjectRef NewObject(const std::string& className, const JavaArgs& args) override;
  JavaValue CallStatic(const JavaObject& onClassOf, const std::string& method,
                       const JavaArgs& args) override;
  void WhenReady(std::function<void()> work) override;

  // Whether the JVM is up (or has refused to start).
  bool Started();

 private:
  struct Up;
  void Start();
  const Up& WaitUntilStarted();

  Options options_;
  std::string library_;
  std::vector<std::string> runtimeClassPath_;
  std::vector<std::string> classPath_;

  std::mutex mutex_;  // guards the three below
  std::condition_variable settled_;
  std::shared_ptr<Up> up_;
  std::exception_ptr failure_;

  std::unique_ptr<SerialWorker> thread_;
};

}  // namespace Platform::Desktop
