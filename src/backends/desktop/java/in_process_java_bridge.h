#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/java_bridge.h"

namespace Platform::Desktop {

// A "Java class" written in C++: its public constructor and its static
// methods, called by name. Its static state is the object's own state.
class InProcessJavaClass {
 public:
  virtual ~InProcessJavaClass() = default;
  virtual JavaObjectRef Construct(const JavaArgs& args) = 0;
  virtual JavaValue CallStatic(const std::string& method, const JavaArgs& args) = 0;
};

// An instance made by an in-process class; it only carries its class name
// and has no instance methods.
class InProcessJavaInstance : public JavaObject {
 public:
  explicit InProcessJavaInstance(std::string className) : className_(std::move(className)) {}
  std::string ClassName() const override { return className_; }
  JavaValue Call(const std::string& method, const JavaArgs& args) override;

 private:
  std::string className_;
};

// The Java bridge of the desktop: classes are registered by name, the
// activity is an object of its own. Thread-safe, since "Java" code may call
// back from its own threads.
class InProcessJavaBridge final : public JavaBridge {
 public:
  static constexpr const char* kActivityClass = "android.app.Activity";

  InProcessJavaBridge();

  // Replaces an earlier class of the same name.
  void RegisterClass(const std::string& name, std::shared_ptr<InProcessJavaClass> javaClass);
  std::shared_ptr<InProcessJavaClass> FindClass(const std::string& name) const;

  JavaObjectRef CurrentActivity() override;
  JavaObjectRef NewObject(const std::string& className, const JavaArgs& args) override;
  JavaValue CallStatic(const JavaObject& onClassOf, const std::string& method,
                       const JavaArgs& args) override;

 private:
  std::shared_ptr<InProcessJavaClass> Require(const std::string& name) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<InProcessJavaClass>> classes_;
  JavaObjectRef activity_;
};

}  // namespace Platform::Desktop
