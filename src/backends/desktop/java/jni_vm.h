#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace Platform::Desktop {

struct JvmOptions {
  // The JVM's shared library (libjvm.so, see LocateJvmLibrary).
  std::string library;
  // The JVM's own class path: the bridge's Java half.
  std::vector<std::string> classPath;
  // Further options as the java launcher takes them ("-Xcheck:jni").
  std::vector<std::string> options;
  // Where a crash report of the JVM goes (the app's data folder); empty: the
  // JVM's own choice, the current folder.
  std::string crashReportDir;
};

// What the plugin needs of the JVM, with room to spare (measured: README,
// "The Java bridge"): the heap, the class metadata and compressed class
// space, and the compiled code. Bounded, so the JVM reserves no gigabytes
// of address space it never uses and fits a limited one.
inline constexpr const char* kJvmBounds[] = {
    "-Xmx48m",
    "-XX:MaxMetaspaceSize=48m",
    "-XX:CompressedClassSpaceSize=16m",
    "-XX:ReservedCodeCacheSize=16m",
};

// The process's one JVM, loaded from its library at run time so that the app
// runs without one until it is asked for. Started on first use and never
// stopped: a JVM cannot be started again in the same process. It names
// files and reads texts in UTF-8 whatever the process's locale, and leaves
// the process's locale as it found it. A fatal error while it starts ends
// the process with the app's own refusal (exit code 2), not the JVM's.
class Jvm {
 public:
  // Starts the JVM, or returns the running one; the first start's options
  // hold for the whole process. Throws JavaStartRefused when it cannot be
  // loaded or started, JavaException when the bridge's classes are missing.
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
