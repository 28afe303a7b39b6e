#include "support/jni_fixture.h"

#ifdef ADDONSHELF_HAVE_JNI

#include <gtest/gtest.h>

namespace TestSupport {

std::string ProbeJar() {
  return std::string(ADDONSHELF_TEST_JAVA_DIR) + "/probe.jar";
}

std::string ThrowingPluginJar() {
  return std::string(ADDONSHELF_TEST_JAVA_DIR) + "/throwing-plugin.jar";
}

std::string BuildJarsDir() {
  return std::string(ADDONSHELF_BUILD_DIR) + "/java";
}

Platform::Desktop::JniJavaBridge::Options TestBridgeOptions(
    std::map<std::string, std::string> extras, std::vector<std::string> classPath) {
  Platform::Desktop::JniJavaBridge::Options options;
  options.jvmOptions = {"-Xcheck:jni"};
  options.jarsDir = BuildJarsDir();
  options.classPath =
      classPath.empty()
          ? std::vector<std::string>{ProbeJar(),
                                     Platform::Desktop::JniJavaBridge::PluginJarIn(BuildJarsDir())}
          : std::move(classPath);
  options.activityExtras = std::move(extras);
  return options;
}

JniFixture::JniFixture(std::map<std::string, std::string> extras,
                       std::vector<std::string> classPath) {
  bridge_ = std::make_unique<Platform::Desktop::JniJavaBridge>(
      TestBridgeOptions(std::move(extras), std::move(classPath)));
  probe = bridge_->NewObject(kProbeClass, {});
}

JniFixture::~JniFixture() {
  probe.reset();
  bridge_.reset();
  for (const auto& warning : JvmWarnings()) ADD_FAILURE() << warning;
}

Platform::JavaValue JniFixture::Probe(const std::string& method, const Platform::JavaArgs& args) {
  return bridge_->CallStatic(*probe, method, args);
}

std::vector<std::string> JniFixture::JvmWarnings() const {
  std::vector<std::string> out;
  for (const auto& line : log.Lines()) {
    if (line.text.rfind("JVM: ", 0) == 0 && line.text.find("WARNING") != std::string::npos) {
      out.push_back(line.text);
    }
  }
  return out;
}

}  // namespace TestSupport

#endif
