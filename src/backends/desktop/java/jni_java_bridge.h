#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/java_bridge.h"

namespace Platform::Desktop {

// The Java bridge over a real JVM through JNI. Each bridge loads the app's
// jars with a class loader of its own, so their static state starts afresh
// with every bridge, as it would in a new process. Its activity is a
// "com.addonshelf.desktop.DesktopActivity" carrying the host's extras.
// Native proxies reach Java as objects implementing their interface; Java's
// calls arrive on the proxy from whatever Java thread makes them. Calls may
// come from any thread: one the JVM does not know is attached for the call
// and detached when it ends. Java exceptions become JavaException with the
// throwable's class and message.
class JniJavaBridge final : public JavaBridge {
 public:
  static constexpr const char* kActivityClass = "com.addonshelf.desktop.DesktopActivity";

  struct Options {
    // The process's JVM, started by the first bridge: its library (empty:
    // the JDK found at build time) and further options ("-Xcheck:jni").
    std::string jvmLibrary;
    std::vector<std::string> jvmOptions;
    // Jars of the app's Java classes, searched in order; empty means the
    // desktop plugin the build makes.
    std::vector<std::string> classPath;
    // What the Java side reads with the activity's getExtra(key).
    std::map<std::string, std::string> activityExtras;
  };

  // The jars the build makes: the bridge's own Java half, and the plugin.
  static std::string RuntimeJar();
  static std::string PluginJar();

  // Throws JavaException when the JVM cannot start or a jar is missing.
  explicit JniJavaBridge(Options options);
  // Waits for the work the Java side began through the activity (saves it
  // was asked for), then lets go of the proxies handed to Java: later calls
  // from Java on them fail there with an IllegalStateException.
  ~JniJavaBridge() override;
  JniJavaBridge(const JniJavaBridge&) = delete;
  JniJavaBridge& operator=(const JniJavaBridge&) = delete;

  JavaObjectRef CurrentActivity() override;
  JavaObjectRef NewObject(const std::string& className, const JavaArgs& args) override;
  JavaValue CallStatic(const JavaObject& onClassOf, const std::string& method,
                       const JavaArgs& args) override;

  // What the bridge holds on the Java side; shared with the objects it made,
  // which may outlive it.
  class State;

 private:
  std::shared_ptr<State> state_;
  JavaObjectRef activity_;
};

}  // namespace Platform::Desktop
