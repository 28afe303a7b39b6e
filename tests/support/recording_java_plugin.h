#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "backends/desktop/java/in_process_java_bridge.h"
#include "platform/java_bridge.h"

namespace TestSupport {

// A "com.mcpe.mcplugin.PluginMinecraft" that records every call it gets and
// answers from fields the test sets. It reports "ApplyMod" outcomes only when
// the test asks (ReportSuccess / ReportError), on the calling thread.
class RecordingJavaPlugin final : public Platform::Desktop::InProcessJavaClass {
 public:
  static constexpr const char* kClassName = "com.mcpe.mcplugin.PluginMinecraft";

  struct Call {
    std::string method;
    Platform::JavaArgs args;
  };

  // Makes a plugin and registers it on the bridge.
  static std::shared_ptr<RecordingJavaPlugin> RegisterOn(
      Platform::Desktop::InProcessJavaBridge& bridge);

  Platform::JavaObjectRef Construct(const Platform::JavaArgs& args) override;
  Platform::JavaValue CallStatic(const std::string& method,
                                 const Platform::JavaArgs& args) override;

  std::vector<Call> Calls() const;
  // Names of the static methods called, in order.
  std::vector<std::string> Methods() const;
  // The text arguments of every "ApplyMod", in order.
  std::vector<std::vector<std::string>> ApplyModArgs() const;
  int Constructed() const;

  // The callback object of the latest "SetCallbacks", or null.
  Platform::JavaObjectRef Callback() const;
  void ReportSuccess();
  void ReportError(const std::string& message);
  // An "onError" whose message is Java's null.
  void ReportNullError();

  // Answers and failures the test scripts.
  bool mcpeInstalled = true;
  bool appInstalled = false;
  bool throwOnConstruct = false;
  bool throwOnInit = false;
  // Runs inside each static call, after it is recorded.
  std::function<void(const Call&)> onCall;

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  int constructed_ = 0;
  Platform::JavaObjectRef callback_;
};

// The text form of a bridge value, for readable expectations.
std::string Describe(const Platform::JavaValue& value);

}  // namespace TestSupport
