#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace Platform::Desktop {

struct JvmOptions {
  // The JVM's shared library (libjvm.so).
  std::string library;
  // The JVM's own class path: the bridge's Java half.
  std::vector<std::string> classPath;
  // Further options as the java launcher takes them ("-Xcheck:jni", "-Xmx64m").
  std::vector<std::string> options;
};

// The process's one JVM, loaded from its library at run time so that the app
// runs without one until it is asked for. Started on first use and never
// stopped: a JVM cannot be started again in the same process.
class Jvm {
 public:
  // Starts the JVM, or returns the running one; the first start's options
  // hold for the whole process. Throws JavaException when it cannot start.
  static Jvm& Start(const JvmOptions& options);
  // The running JVM, or nullptr.
  static Jvm* Running();

  // The calling thread's JNI interface. A thread the JVM does not know yet
  // is attached (as a daemon) and is detached again when it ends.
  JNIEnv* Env();
  JavaVM* vm() const { return vm_; }
  // The library and class path the JVM was started with.
  const std::string& library() const { return library_; }
  const std::vector<std::string>& classPath() const { return classPath_; }

  // A line from the Java side for the app's log; stderr once the process is
  // exiting (Java threads outlive the log).
  static void WriteToLog(LogLevel level, std::string_view text);

  // The JDK found when the app was built, and the folder of the app's jars
  // (../share/addonshelf/java beside an installed program, else the build's).
  static std::string DefaultLibrary();
  static std::string DefaultJavaDir();

  // Classes and methods the bridge uses on every call, looked up once.
  struct Known {
    jclass string = nullptr;
    jclass boolean = nullptr;
    jclass integer = nullptr;
    jclass classClass = nullptr;
    jclass runtimeException = nullptr;
    jclass illegalState = nullptr;
    jclass support = nullptr;
    jclass nativeProxy = nullptr;
    jclass activity = nullptr;
    jobject booleanType = nullptr;  // boolean.class
    jobject intType = nullptr;      // int.class
    jmethodID booleanValue = nullptr;
    jmethodID booleanValueOf = nullptr;
    jmethodID intValue = nullptr;
    jmethodID integerValueOf = nullptr;
    jmethodID throwableGetMessage = nullptr;
    jmethodID newLoader = nullptr;
    jmethodID loadClass = nullptr;
    jmethodID className = nullptr;
    jmethodID findMethod = nullptr;
    jmethodID findConstructor = nullptr;
    jmethodID resultKind = nullptr;
    jmethodID createProxy = nullptr;
    jmethodID newActivity = nullptr;
  };
  const Known& known() const { return known_; }

 private:
  Jvm() = default;
  void LookUpKnown(JNIEnv* env);

  JavaVM* vm_ = nullptr;
  std::string library_;
  std::vector<std::string> classPath_;
  Known known_;
};

}  // namespace Platform::Desktop
