#include "backends/desktop/java/in_process_java_bridge.h"

namespace Platform::Desktop {

JavaValue InProcessJavaInstance::Call(const std::string& method, const JavaArgs&) {
  throw JavaException("java.lang.NoSuchMethodError: " + className_ + "." + method);
}

InProcessJavaBridge::InProcessJavaBridge()
    : activity_(std::make_shared<InProcessJavaInstance>(kActivityClass)) {}

void InProcessJavaBridge::RegisterClass(const std::string& name,
                                        std::shared_ptr<InProcessJavaClass> javaClass) {
  std::lock_guard lock(mutex_);
  classes_[name] = std::move(javaClass);
}

std::shared_ptr<InProcessJavaClass> InProcessJavaBridge::FindClass(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second;
}

std::shared_ptr<InProcessJavaClass> InProcessJavaBridge::Require(const std::string& name) const {
  auto found = FindClass(name);
  if (!found) throw JavaException("java.lang.ClassNotFoundException: " + name);
  return found;
}

JavaObjectRef InProcessJavaBridge::CurrentActivity() {
  std::lock_guard lock(mutex_);
  return activity_;
}

JavaObjectRef InProcessJavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
  return Require(className)->Construct(args);
}

JavaValue InProcessJavaBridge::CallStatic(const JavaObject& onClassOf, const std::string& method,
                                          const JavaArgs& args) {
  // The class is held while its method runs, even if it is replaced meanwhile.
  return Require(onClassOf.ClassName())->CallStatic(method, args);
}

}  // namespace Platform::Desktop
