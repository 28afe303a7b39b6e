#pragma once

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/desktop/java/jni_support.h"
#include "backends/desktop/java/jni_vm.h"
#include "platform/java_bridge.h"

namespace Platform::Desktop {

// What a resolved method gives back; the numbers are JniSupport's.
enum class JavaResult : jint { Void = 0, Boolean = 1, Int = 2, String = 3, Object = 4 };

// One bridge's way across to Java: its class loader over the app's jars, the
// classes and methods it has resolved, and the values in both directions.
// Shared with the objects it made, which may outlive the bridge.
class JniCrossing : public std::enable_shared_from_this<JniCrossing> {
 public:
  // A loader of its own over the jars, so their static state starts afresh.
  JniCrossing(Jvm& jvm, const std::vector<std::string>& classPath);

  Jvm& jvm;
  const Jvm::Known& known;

  // A method called by name: a static one of the object's class, or one of
  // the object itself.
  JavaValue Call(JNIEnv* env, jobject object, bool isStatic, const std::string& className,
                 const std::string& method, const JavaArgs& args);
  JavaObjectRef Construct(JNIEnv* env, const std::string& className, const JavaArgs& args);

  // A Java value as the bridge carries it; objects other than texts and
  // boxed booleans and ints stay Java objects.
  JavaValue FromJava(JNIEnv* env, jobject value);
  // A local reference for a value that Java receives as an Object.
  jobject ToBoxed(JNIEnv* env, const JavaValue& value);

  jobject loader() const { return loader_.get(); }

 private:
  struct ResolvedMethod {
    jmethodID id = nullptr;
    JavaResult result = JavaResult::Void;
  };
  // Arguments as JNI takes them, and the part of the cache key they make.
  struct Marshalled {
    std::vector<jvalue> values;
    std::string kinds;
  };
  Marshalled Marshal(JNIEnv* env, const JavaArgs& args);
  jobject ObjectArg(JNIEnv* env, const JavaObjectRef& object);
  jobjectArray ArgTypes(JNIEnv* env, const JavaArgs& args, const Marshalled& marshalled);
  jclass ClassNamed(JNIEnv* env, const std::string& name);
  ResolvedMethod Resolve(JNIEnv* env, jclass owner, const std::string& key,
                         const std::string& method, bool isStatic, const JavaArgs& args,
                         const Marshalled& marshalled);

  GlobalRef loader_;
  std::mutex cacheMutex_;
  std::unordered_map<std::string, GlobalRef> classes_;
  std::unordered_map<std::string, ResolvedMethod> methods_;
};

// A Java object held through a global reference.
class JniObject final : public JavaObject {
 public:
  JniObject(std::shared_ptr<JniCrossing> owner, GlobalRef ref)
      : owner_(std::move(owner)), ref_(std::move(ref)) {}

  std::string ClassName() const override;
  JavaValue Call(const std::string& method, const JavaArgs& args) override;

  jobject ref() const { return ref_.get(); }
  const JniCrossing* owner() const { return owner_.get(); }

 private:
  std::shared_ptr<JniCrossing> owner_;
  GlobalRef ref_;
  mutable std::once_flag nameOnce_;
  mutable std::string className_;
};

// A Java String[] of the texts (a local reference).
jobjectArray NewStringArray(JNIEnv* env, const Jvm::Known& known,
                            const std::vector<std::string>& texts);
// Throws a Java exception of the class with a message that keeps every
// character (ThrowNew would take "modified UTF-8"), unless one is pending.
void ThrowInJava(JNIEnv* env, jclass type, std::string_view message);

}  // namespace Platform::Desktop
