#pragma once

#ifdef ADDONSHELF_HAVE_JNI

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/java/jni_java_bridge.h"
#include "engine/log.h"

namespace TestSupport {

// The tests' own Java classes (com.addonshelf.probe), and a plugin whose
// ApplyMod throws.
std::string ProbeJar();
std::string ThrowingPluginJar();
// The build's folder of the app's jars.
std::string BuildJarsDir();
// The bridge's options for the tests: the build's jars, the probe classes
// and the shipped plugin, every JNI call checked.
Platform::Desktop::JniJavaBridge::Options TestBridgeOptions(
    std::map<std::string, std::string> extras = {}, std::vector<std::string> classPath = {});

// A JNI bridge over the probe classes and the shipped plugin, in a JVM that
// checks every JNI call (-Xcheck:jni). Any warning the JVM gives while the
// fixture lives (a local reference left behind, an exception not checked)
// fails the test.
class JniFixture {
 public:
  explicit JniFixture(std::map<std::string, std::string> extras = {},
                      std::vector<std::string> classPath = {});
  ~JniFixture();
  JniFixture(const JniFixture&) = delete;
  JniFixture& operator=(const JniFixture&) = delete;

  Platform::Desktop::JniJavaBridge& bridge() { return *bridge_; }
  // A static method of com.addonshelf.probe.Probe.
  Platform::JavaValue Probe(const std::string& method, const Platform::JavaArgs& args = {});
  // Lets go of the bridge (and waits for its Java work, as its owner would).
  void DestroyBridge() { bridge_.reset(); }
  // The JVM's warnings so far.
  std::vector<std::string> JvmWarnings() const;

  static constexpr const char* kProbeClass = "com.addonshelf.probe.Probe";

  Platform::LogCapture log;
  Platform::JavaObjectRef probe;

 private:
  std::unique_ptr<Platform::Desktop::JniJavaBridge> bridge_;
};

}  // namespace TestSupport

#endif
