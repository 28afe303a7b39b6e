#include "platform/java_bridge.h"

namespace Platform {
namespace {

template <typename T>
const T& As(const JavaValue& value, const std::string& what, const char* typeName) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw JavaException(what + " did not give a " + typeName);
}

}  // namespace

bool JavaToBool(const JavaValue& value, const std::string& what) {
  return As<bool>(value, what, "boolean");
}

std::string JavaToString(const JavaValue& value, const std::string& what) {
  return As<std::string>(value, what, "string");
}

JavaObjectRef JavaToObject(const JavaValue& value, const std::string& what) {
  if (std::holds_alternative<std::monostate>(value)) return nullptr;
  return As<JavaObjectRef>(value, what, "object");
}

}  // namespace Platform
