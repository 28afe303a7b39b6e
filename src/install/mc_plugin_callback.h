#pragma once

#include <string>

#include "engine/action.h"
#include "platform/java_bridge.h"

namespace Template_28::Core {

// The object the Java plugin reports "ApplyMod" outcomes to, seen by Java as
// implementing "com.mcpe.mcplugin.McPluginCallback". Set the callbacks before
// handing it to Java; Java may call from any thread.
class McPluginCallback : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.mcpe.mcplugin.McPluginCallback";

  McPluginCallback();

  Platform::Action<> OnOperationSuccess;
  Platform::Action<std::string> OnOperationError;

  void onSuccess();
  void onError(const std::string& errorMessage);

  // Java's calls by method name.
  Platform::JavaValue Call(const std::string& method, const Platform::JavaArgs& args) override;
};

}  // namespace Template_28::Core
