#include "backends/desktop/java/jni_vm.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "backends/desktop/java/jni_support.h"
#include "engine/log.h"
#include "platform/java_bridge.h"

namespace Platform::Desktop {
namespace {

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVms = jint (*)(JavaVM**, jsize, jsize*);

// Never destroyed: Java threads go on running while the process exits and
// may still reach these.
std::mutex& StartMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
Jvm* running = nullptr;

std::string Join(const std::vector<std::string>& parts, char separator) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Lines from the Java side. Java threads go on running while the process
// exits and the log's own objects are destroyed, so from the first exit
// handler on they go straight to stderr instead. Never destroyed.
struct JvmOutput {
  std::mutex mutex;
  std::string pending;  // the JVM's message so far, up to its newline
  bool exiting = false;
};

JvmOutput& Output() {
  static auto* output = new JvmOutput;
  return *output;
}

void WriteLine(JvmOutput& output, LogLevel level, std::string_view line) {
  if (output.exiting) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    return;
  }
  Log::Write(level, line);
}

// The JVM's own messages (its warnings, -Xcheck:jni's reports) arrive in
// pieces; whole lines go to the log.
extern "C" jint JNICALL PrintFromJvm(FILE*, const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return length;
  std::string piece(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(piece.data(), piece.size(), format, args);
  piece.resize(static_cast<std::size_t>(length));

  JvmOutput& output = Output();
  std::lock_guard lock(output.mutex);
  output.pending += piece;
  for (auto end = output.pending.find('\n'); end != std::string::npos;
       end = output.pending.find('\n')) {
    const std::string line = output.pending.substr(0, end);
    output.pending.erase(0, end + 1);
    if (!line.empty()) WriteLine(output, LogLevel::Warning, "JVM: " + line);
  }
  return length;
}

extern "C" void StopLoggingFromJvm() {
  JvmOutput& output = Output();
  std::lock_guard lock(output.mutex);
  output.exiting = true;
}

jclass FindGlobalClass(JNIEnv* env, const char* name) {
  LocalFrame frame(env, 4);
  jclass local = env->FindClass(name);
  ThrowIfJavaFailed(env);
  return static_cast<jclass>(env->NewGlobalRef(local));
}

jmethodID StaticMethod(JNIEnv* env, jclass owner, const char* name, const char* signature) {
  jmethodID id = env->GetStaticMethodID(owner, name, signature);
  ThrowIfJavaFailed(env);
  return id;
}

jmethodID Method(JNIEnv* env, jclass owner, const char* name, const char* signature) {
  jmethodID id = env->GetMethodID(owner, name, signature);
  ThrowIfJavaFailed(env);
  return id;
}

jobject PrimitiveType(JNIEnv* env, jclass box) {
  LocalFrame frame(env, 4);
  jfieldID field = env->GetStaticFieldID(box, "TYPE", "Ljava/lang/Class;");
  ThrowIfJavaFailed(env);
  jobject type = env->GetStaticObjectField(box, field);
  ThrowIfJavaFailed(env);
  return env->NewGlobalRef(type);
}

// Detaches the thread it belongs to when that thread ends.
struct Detacher {
  JavaVM* vm = nullptr;
  ~Detacher() {
    if (vm) vm->DetachCurrentThread();
  }
};

void DetachAtThreadEnd(JavaVM* vm) {
  thread_local Detacher detacher;
  detacher.vm = vm;
}

}  // namespace

std::string Jvm::DefaultLibrary() {
#ifdef ADDONSHELF_JVM_LIBRARY
  return ADDONSHELF_JVM_LIBRARY;
#else
  return "libjvm.so";
#endif
}

std::string Jvm::DefaultJavaDir() {
  // An installed program has its jars in ../share/addonshelf/java beside it;
  // one in its build tree, in the build's java folder.
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto installed = self.parent_path().parent_path() / "share" / "addonshelf" / "java";
    if (std::filesystem::exists(installed / "addonshelf-jni.jar", ec)) return installed.string();
  }
#ifdef ADDONSHELF_JAVA_DIR
  return ADDONSHELF_JAVA_DIR;
#else
  return "java";
#endif
}

Jvm* Jvm::Running() {
  std::lock_guard lock(StartMutex());
  return running;
}

Jvm& Jvm::Start(const JvmOptions& options) {
  std::lock_guard lock(StartMutex());
  if (running) {
    if (running->classPath_ != options.classPath) {
      throw JavaException("The JVM already runs with the class path " +
                          Join(running->classPath_, ':') + ", not " + Join(options.classPath, ':'));
    }
    return *running;
  }

  // Kept loaded for the rest of the process, like the JVM itself.
  void* library = ::dlopen(options.library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    throw JavaException("Could not load the JVM " + options.library + ": " + ::dlerror());
  }
  auto create = reinterpret_cast<CreateJavaVm>(::dlsym(library, "JNI_CreateJavaVM"));
  auto created = reinterpret_cast<GetCreatedJavaVms>(::dlsym(library, "JNI_GetCreatedJavaVMs"));
  if (!create || !created) {
    throw JavaException(options.library + " does not export the JNI invocation interface");
  }

  std::unique_ptr<Jvm> jvm(new Jvm());
  JNIEnv* env = nullptr;
  jsize count = 0;
  if (created(&jvm->vm_, 1, &count) == JNI_OK && count == 1) {
    env = jvm->Env();
  } else {
    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + Join(options.classPath, ':'));
    // The app keeps its own signal handling (Ctrl-C, SIGTERM); the JVM then
    // uses only the signals it needs internally.
    texts.push_back("-Xrs");
    // One small plugin: the serial collector needs no threads of its own, and
    // no performance-data file is left in /tmp for every run.
    texts.push_back("-XX:+UseSerialGC");
    texts.push_back("-XX:-UsePerfData");
    for (const auto& option : options.options) texts.push_back(option);
    std::vector<JavaVMOption> jvmOptions;
    for (auto& text : texts) jvmOptions.push_back({text.data(), nullptr});
    jvmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&PrintFromJvm)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    const jint code = create(&jvm->vm_, reinterpret_cast<void**>(&env), &args);
    if (code != JNI_OK) {
      throw JavaException("Could not start the JVM (" + options.library + "): error " +
                          std::to_string(code));
    }
    DetachAtThreadEnd(jvm->vm_);
  }
  // The log is in use before the handler is registered, so the handler runs
  // before the log is destroyed.
  Log::Info("The JVM runs: " + options.library);
  std::atexit(StopLoggingFromJvm);
  jvm->library_ = options.library;
  jvm->classPath_ = options.classPath;
  try {
    jvm->LookUpKnown(env);
  } catch (const JavaException& e) {
    throw JavaException(std::string("The bridge's Java classes are missing from ") +
                        Join(options.classPath, ':') + ": " + e.what());
  }
  running = jvm.release();
  return *running;
}

void Jvm::WriteToLog(LogLevel level, std::string_view text) {
  JvmOutput& output = Output();
  std::lock_guard lock(output.mutex);
  WriteLine(output, level, text);
}

JNIEnv* Jvm::Env() {
  JNIEnv* env = nullptr;
  const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED)
    throw JavaException("The JVM refused this thread: error " + std::to_string(state));
  std::string name = "native-" + std::to_string(::gettid());
  JavaVMAttachArgs args{JNI_VERSION_1_6, name.data(), nullptr};
  if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    throw JavaException("Could not attach thread " + name + " to the JVM");
  }
  DetachAtThreadEnd(vm_);
  return env;
}

void Jvm::LookUpKnown(JNIEnv* env) {
  Known k;
  k.string = FindGlobalClass(env, "java/lang/String");
  k.boolean = FindGlobalClass(env, "java/lang/Boolean");
  k.integer = FindGlobalClass(env, "java/lang/Integer");
  k.classClass = FindGlobalClass(env, "java/lang/Class");
  k.runtimeException = FindGlobalClass(env, "java/lang/RuntimeException");
  k.illegalState = FindGlobalClass(env, "java/lang/IllegalStateException");
  k.booleanType = PrimitiveType(env, k.boolean);
  k.intType = PrimitiveType(env, k.integer);
  k.booleanValue = Method(env, k.boolean, "booleanValue", "()Z");
  k.booleanValueOf = StaticMethod(env, k.boolean, "valueOf", "(Z)Ljava/lang/Boolean;");
  k.intValue = Method(env, k.integer, "intValue", "()I");
  k.integerValueOf = StaticMethod(env, k.integer, "valueOf", "(I)Ljava/lang/Integer;");
  {
    LocalFrame frame(env, 4);
    jclass throwable = env->FindClass("java/lang/Throwable");
    ThrowIfJavaFailed(env);
    k.throwableGetMessage = Method(env, throwable, "getMessage", "()Ljava/lang/String;");
  }

  k.support = FindGlobalClass(env, "com/addonshelf/jni/JniSupport");
  k.newLoader =
      StaticMethod(env, k.support, "newLoader", "([Ljava/lang/String;)Ljava/lang/ClassLoader;");
  k.loadClass = StaticMethod(env, k.support, "loadClass",
                             "(Ljava/lang/ClassLoader;Ljava/lang/String;)Ljava/lang/Class;");
  k.className = StaticMethod(env, k.support, "className", "(Ljava/lang/Object;)Ljava/lang/String;");
  k.findMethod = StaticMethod(
      env, k.support, "findMethod",
      "(Ljava/lang/Class;Ljava/lang/String;Z[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
  k.findConstructor =
      StaticMethod(env, k.support, "findConstructor",
                   "(Ljava/lang/Class;[Ljava/lang/Class;)Ljava/lang/reflect/Constructor;");
  k.resultKind = StaticMethod(env, k.support, "resultKind", "(Ljava/lang/reflect/Method;)I");
  k.nativeProxy = FindGlobalClass(env, "com/addonshelf/jni/NativeProxy");
  k.createProxy = StaticMethod(env, k.nativeProxy, "create",
                               "(Ljava/lang/ClassLoader;Ljava/lang/String;J)Ljava/lang/Object;");
  k.activity = FindGlobalClass(env, "com/addonshelf/desktop/DesktopActivity");
  k.newActivity = Method(env, k.activity, "<init>", "(J[Ljava/lang/String;)V");
  known_ = k;
}

}  // namespace Platform::Desktop
