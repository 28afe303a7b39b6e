#include "backends/desktop/java/jni_vm.h"

#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "backends/desktop/java/jni_support.h"
#include "backends/desktop/java/jvm_location.h"
#include "backends/desktop/java/jvm_output.h"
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

// How far the JVM is: the hooks tell a start that failed from a running
// JVM ending the process.
enum class Phase { None, Starting, Running };
std::atomic<Phase> phase{Phase::None};
// Where the JVM writes a crash report, for the line that points to it; set
// once, before the JVM starts.
char crashReportPattern[4096] = "hs_err_pid%p.log in the current folder";

// The app's refusal from inside the JVM's start: the JVM cannot go on and
// must not return, so the process ends here, with the reason the JVM gave.
[[noreturn]] void RefuseFromInsideTheStart(const std::string& what) {
  const std::string reason = JvmStartLines();
  const std::string line = "--java-bridge jni: the JVM could not start (" + what +
                           (reason.empty() ? "" : ": " + reason) +
                           "); run with --java-bridge native";
  EndJvmStart(false);
  Log::Info("Start refused: " + line);
  std::fprintf(stderr, "addonshelf: %s\n", line.c_str());
  std::fflush(stderr);
  ::_exit(2);
}

// Called by the JVM instead of ending the process itself.
extern "C" void JNICALL JvmExitHook(jint code) {
  if (phase.load() == Phase::Starting) RefuseFromInsideTheStart("it asked to exit");
  // A running JVM ends the process (System.exit): say who did.
  std::fprintf(stderr, "addonshelf: the Java side ended the app (exit code %d)\n", code);
}

extern "C" void JNICALL JvmAbortHook() {
  if (phase.load() == Phase::Starting) RefuseFromInsideTheStart("a fatal error");
  // A crash: the JVM has written its report and aborts.
  std::fprintf(stderr, "addonshelf: the app ended with a fatal error; the JVM's report: %s\n",
               crashReportPattern);
}

// The JVM takes its file name and text encoding from the locale's codeset
// when it starts (and sets the process's locale from the environment on the
// way). Where that codeset is not UTF-8, this thread starts it under a UTF-8
// character type of its own; the process's locale is put back afterwards.
class LocaleForTheStart {
 public:
  LocaleForTheStart() {
    if (const char* current = ::setlocale(LC_ALL, nullptr)) saved_ = current;
    locale_t fromEnvironment = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    const bool utf8 =
        fromEnvironment && std::strcmp(::nl_langinfo_l(CODESET, fromEnvironment), "UTF-8") == 0;
    if (fromEnvironment) ::freelocale(fromEnvironment);
    if (utf8) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      locale_t base = ::duplocale(LC_GLOBAL_LOCALE);
      if (!base) break;
      own_ = ::newlocale(LC_CTYPE_MASK, name, base);
      if (own_) break;
      ::freelocale(base);
    }
    if (!own_) {
      Log::Warning("No UTF-8 locale for the JVM: names outside ASCII will not reach Java");
      return;
    }
    previous_ = ::uselocale(own_);
  }
  ~LocaleForTheStart() {
    if (own_) {
      ::uselocale(previous_);
      ::freelocale(own_);
    }
    if (!saved_.empty()) ::setlocale(LC_ALL, saved_.c_str());
  }
  LocaleForTheStart(const LocaleForTheStart&) = delete;
  LocaleForTheStart& operator=(const LocaleForTheStart&) = delete;

 private:
  std::string saved_;
  locale_t own_ = nullptr;
  locale_t previous_ = nullptr;
};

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
    throw JavaStartRefused("--java-bridge jni: could not load the JVM " + options.library + " (" +
                           ::dlerror() + "); " + kJvmWaysOn);
  }
  auto create = reinterpret_cast<CreateJavaVm>(::dlsym(library, "JNI_CreateJavaVM"));
  auto created = reinterpret_cast<GetCreatedJavaVms>(::dlsym(library, "JNI_GetCreatedJavaVMs"));
  if (!create || !created) {
    throw JavaStartRefused("--java-bridge jni: " + options.library +
                           " does not export the JNI invocation interface; " + kJvmWaysOn);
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
    // One small plugin: the serial collector needs no threads of its own, the
    // quick compiler alone is enough, and no performance-data file is left in
    // /tmp for every run.
    texts.push_back("-XX:+UseSerialGC");
    texts.push_back("-XX:TieredStopAtLevel=1");
    texts.push_back("-XX:-UsePerfData");
    for (const char* bound : kJvmBounds) texts.emplace_back(bound);
    // Texts in and out of files are UTF-8; the names of files follow the
    // locale's codeset (LocaleForTheStart).
    texts.push_back("-Dfile.encoding=UTF-8");
    if (!options.crashReportDir.empty()) {
      texts.push_back("-XX:ErrorFile=" + options.crashReportDir + "/jvm-crash-%p.log");
      std::snprintf(crashReportPattern, sizeof crashReportPattern, "%s/jvm-crash-%d.log",
                    options.crashReportDir.c_str(), static_cast<int>(::getpid()));
      texts.push_back("-XX:ReplayDataFile=" + options.crashReportDir + "/jvm-replay-%p.log");
    }
    for (const auto& option : options.options) texts.push_back(option);
    std::vector<JavaVMOption> jvmOptions;
    for (auto& text : texts) jvmOptions.push_back({text.data(), nullptr});
    jvmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&PrintFromJvm)});
    jvmOptions.push_back({const_cast<char*>("exit"), reinterpret_cast<void*>(&JvmExitHook)});
    jvmOptions.push_back({const_cast<char*>("abort"), reinterpret_cast<void*>(&JvmAbortHook)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    jint code = JNI_ERR;
    HoldJvmStartLines();
    phase = Phase::Starting;
    {
      LocaleForTheStart locale;
      code = create(&jvm->vm_, reinterpret_cast<void**>(&env), &args);
    }
    phase = code == JNI_OK ? Phase::Running : Phase::None;
    const std::string said = EndJvmStart(code == JNI_OK);
    if (code != JNI_OK) {
      throw JavaStartRefused("--java-bridge jni: the JVM could not start (" + JniErrorName(code) +
                             (said.empty() ? "" : ": " + said) +
                             "); run with --java-bridge native");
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

JNIEnv* Jvm::Env() {
  JNIEnv* env = nullptr;
  const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED)
    throw JavaException("The JVM refused this thread: " + JniErrorName(state));
  std::string name = "native-" + std::to_string(::gettid());
  JavaVMAttachArgs args{JNI_VERSION_1_6, name.data(), nullptr};
  if (const jint code = vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args);
      code != JNI_OK) {
    throw JavaException("Could not attach thread " + name + " to the JVM: " + JniErrorName(code));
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
