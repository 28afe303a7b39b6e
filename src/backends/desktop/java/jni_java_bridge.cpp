#include "backends/desktop/java/jni_java_bridge.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "backends/desktop/java/jni_support.h"
#include "backends/desktop/java/jni_vm.h"
#include "engine/log.h"
#include "engine/work_tracker.h"

namespace Platform::Desktop {
namespace {

// What a resolved method gives back; the numbers are JniSupport's.
enum class Result : jint { Void = 0, Boolean = 1, Int = 2, String = 3, Object = 4 };

struct ResolvedMethod {
  jmethodID id = nullptr;
  Result result = Result::Void;
};

// A proxy handed to Java, found by the handle its Java side carries.
struct ProxyEntry {
  std::shared_ptr<JavaProxy> proxy;
  std::weak_ptr<JniJavaBridge::State> owner;
  jweak javaSide = nullptr;
};

// Process-wide, since the native methods are; never destroyed, because Java
// threads can still call in while the process exits.
struct Registry {
  std::mutex mutex;
  jlong nextHandle = 1;
  std::unordered_map<jlong, ProxyEntry> proxies;
  std::map<std::pair<const void*, const JavaProxy*>, jlong> handleOf;
  jlong nextBridge = 1;
  std::unordered_map<jlong, std::weak_ptr<JniJavaBridge::State>> bridges;
};

Registry& TheRegistry() {
  static auto* registry = new Registry;
  return *registry;
}

struct ProxyReleased {};

// Throws a Java exception of the class with a message that keeps every
// character (ThrowNew would take "modified UTF-8").
void ThrowInJava(JNIEnv* env, jclass type, std::string_view message) {
  if (env->ExceptionCheck()) return;
  jmethodID init = env->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
  if (!init) return;  // its NoSuchMethodError is pending instead
  jstring text = nullptr;
  try {
    text = NewJavaString(env, message);
  } catch (const JavaException&) {
    env->ThrowNew(type, "native call failed");
    return;
  }
  auto error = static_cast<jthrowable>(env->NewObject(type, init, text));
  if (!env->ExceptionCheck() && error) env->Throw(error);
}

std::string JoinKey(const std::string& className, const std::string& method, bool isStatic,
                    const std::string& argKinds) {
  std::string key;
  key.reserve(className.size() + method.size() + argKinds.size() + 4);
  key += className;
  key += isStatic ? "::" : ".";
  key += method;
  key += '(';
  key += argKinds;
  key += ')';
  return key;
}

}  // namespace

class JniObject;

class JniJavaBridge::State : public std::enable_shared_from_this<State> {
 public:
  State(Jvm& jvm, const Options& options);

  Jvm& jvm;
  const Jvm::Known& known;
  jlong id = 0;
  GlobalRef loader;
  // Moved into the bridge's activity object at once: an object holds its
  // state, so the state must not hold an object.
  GlobalRef activity;

  // Arguments as JNI takes them, and the part of the cache key they make.
  struct Marshalled {
    std::vector<jvalue> values;
    std::string kinds;
  };
  Marshalled Marshal(JNIEnv* env, const JavaArgs& args);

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
  // The Java side of a native proxy, made on first use (a local reference).
  jobject JavaSideOf(JNIEnv* env, const std::shared_ptr<JavaProxy>& proxy);

  void Work(bool begin);
  void WaitForWork();
  void ReleaseProxies(JNIEnv* env);

 private:
  jclass ClassNamed(JNIEnv* env, const std::string& name);
  ResolvedMethod Resolve(JNIEnv* env, jclass owner, const std::string& key,
                         const std::string& method, bool isStatic, const JavaArgs& args,
                         const Marshalled& marshalled);
  jobject ObjectArg(JNIEnv* env, const JavaObjectRef& object);
  jobjectArray ArgTypes(JNIEnv* env, const JavaArgs& args, const Marshalled& marshalled);

  std::mutex cacheMutex_;
  std::unordered_map<std::string, GlobalRef> classes_;
  std::unordered_map<std::string, ResolvedMethod> methods_;

  std::mutex workMutex_;
  std::condition_variable workDone_;
  int pendingWork_ = 0;
};

// A Java object held through a global reference.
class JniObject final : public JavaObject {
 public:
  JniObject(std::shared_ptr<JniJavaBridge::State> owner, GlobalRef ref)
      : owner_(std::move(owner)), ref_(std::move(ref)) {}

  std::string ClassName() const override {
    std::call_once(nameOnce_, [this] {
      JNIEnv* env = owner_->jvm.Env();
      LocalFrame frame(env, 4);
      auto name = static_cast<jstring>(
          env->CallStaticObjectMethod(owner_->known.support, owner_->known.className, ref_.get()));
      ThrowIfJavaFailed(env);
      className_ = ReadJavaString(env, name);
    });
    return className_;
  }

  JavaValue Call(const std::string& method, const JavaArgs& args) override {
    return owner_->Call(owner_->jvm.Env(), ref_.get(), false, ClassName(), method, args);
  }

  jobject ref() const { return ref_.get(); }
  const JniJavaBridge::State* owner() const { return owner_.get(); }

 private:
  std::shared_ptr<JniJavaBridge::State> owner_;
  GlobalRef ref_;
  mutable std::once_flag nameOnce_;
  mutable std::string className_;
};

namespace {

jobject JNICALL InvokeProxy(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
  const Jvm::Known& known = Jvm::Running()->known();
  try {
    std::shared_ptr<JavaProxy> proxy;
    std::shared_ptr<JniJavaBridge::State> owner;
    {
      Registry& registry = TheRegistry();
      std::lock_guard lock(registry.mutex);
      const auto it = registry.proxies.find(handle);
      if (it != registry.proxies.end()) {
        proxy = it->second.proxy;
        owner = it->second.owner.lock();
      }
    }
    if (!proxy || !owner) throw ProxyReleased{};

    const jsize count = args ? env->GetArrayLength(args) : 0;
    LocalFrame frame(env, 8 + 2 * count);
    const std::string name = ReadJavaString(env, method);
    JavaArgs values;
    values.reserve(static_cast<std::size_t>(count));
    for (jsize i = 0; i < count; ++i) {
      jobject element = env->GetObjectArrayElement(args, i);
      ThrowIfJavaFailed(env);
      values.push_back(owner->FromJava(env, element));
      if (element) env->DeleteLocalRef(element);
    }
    const JavaValue result = proxy->Call(name, values);
    return frame.Pop(owner->ToBoxed(env, result));
  } catch (const ProxyReleased&) {
    ThrowInJava(env, known.illegalState, "the native side of this proxy has been released");
  } catch (const std::exception& e) {
    ThrowInJava(env, known.runtimeException, e.what());
  } catch (...) {
    ThrowInJava(env, known.runtimeException, "native call failed");
  }
  return nullptr;
}

void JNICALL ReleaseProxy(JNIEnv* env, jclass, jlong handle) {
  std::shared_ptr<JavaProxy> dropped;
  jweak javaSide = nullptr;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.proxies.find(handle);
    if (it == registry.proxies.end()) return;
    dropped = std::move(it->second.proxy);
    javaSide = it->second.javaSide;
    for (auto h = registry.handleOf.begin(); h != registry.handleOf.end(); ++h) {
      if (h->second == handle) {
        registry.handleOf.erase(h);
        break;
      }
    }
    registry.proxies.erase(it);
  }
  if (javaSide) env->DeleteWeakGlobalRef(javaSide);
  // The native object goes here, outside the lock: its destructor is not ours.
}

void JNICALL ActivityWork(JNIEnv*, jclass, jlong bridge, jboolean begin) {
  if (begin) WorkTracker::Begin();
  std::shared_ptr<JniJavaBridge::State> state;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.bridges.find(bridge);
    if (it != registry.bridges.end()) state = it->second.lock();
  }
  if (state) state->Work(begin);
  if (!begin) WorkTracker::End();
}

void JNICALL ActivityLog(JNIEnv* env, jclass, jint level, jstring text) {
  try {
    const LogLevel kind = static_cast<LogLevel>(std::clamp<jint>(level, 0, 3));
    Jvm::WriteToLog(kind, ReadJavaString(env, text));
  } catch (const std::exception& e) {
    ThrowInJava(env, Jvm::Running()->known().runtimeException, e.what());
  }
}

void RegisterNatives(JNIEnv* env, const Jvm::Known& known) {
  static std::once_flag once;
  std::call_once(once, [&] {
    const JNINativeMethod proxy[] = {
        {const_cast<char*>("invoke0"),
         const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&InvokeProxy)},
        {const_cast<char*>("release"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&ReleaseProxy)},
    };
    env->RegisterNatives(known.nativeProxy, proxy, 2);
    ThrowIfJavaFailed(env);
    const JNINativeMethod activity[] = {
        {const_cast<char*>("nativeWork"), const_cast<char*>("(JZ)V"),
         reinterpret_cast<void*>(&ActivityWork)},
        {const_cast<char*>("nativeLog"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&ActivityLog)},
    };
    env->RegisterNatives(known.activity, activity, 2);
    ThrowIfJavaFailed(env);
  });
}

jobjectArray StringArray(JNIEnv* env, const Jvm::Known& known,
                         const std::vector<std::string>& texts) {
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), known.string, nullptr);
  ThrowIfJavaFailed(env);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    jstring text = NewJavaString(env, texts[i]);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
    ThrowIfJavaFailed(env);
    env->DeleteLocalRef(text);
  }
  return array;
}

void RequireFiles(const std::vector<std::string>& paths);

Jvm& StartJvm(const JniJavaBridge::Options& options) {
  RequireFiles({JniJavaBridge::RuntimeJar()});
  JvmOptions jvm;
  jvm.library = options.jvmLibrary.empty() ? Jvm::DefaultLibrary() : options.jvmLibrary;
  jvm.classPath = {JniJavaBridge::RuntimeJar()};
  jvm.options = options.jvmOptions;
  return Jvm::Start(jvm);
}

void RequireFiles(const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      throw JavaException("The Java class path names " + path + ", which does not exist");
    }
  }
}

}  // namespace

JniJavaBridge::State::State(Jvm& vm, const Options& options) : jvm(vm), known(vm.known()) {
  JNIEnv* env = jvm.Env();
  RegisterNatives(env, known);
  const std::vector<std::string> classPath =
      options.classPath.empty() ? std::vector<std::string>{PluginJar()} : options.classPath;
  RequireFiles(classPath);

  LocalFrame frame(env, 8);
  jobject newLoader = env->CallStaticObjectMethod(known.support, known.newLoader,
                                                  StringArray(env, known, classPath));
  ThrowIfJavaFailed(env);
  loader = GlobalRef(env, newLoader);

  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    id = registry.nextBridge++;
  }
  std::vector<std::string> extras;
  for (const auto& [key, value] : options.activityExtras) {
    extras.push_back(key);
    extras.push_back(value);
  }
  jobject made =
      env->NewObject(known.activity, known.newActivity, id, StringArray(env, known, extras));
  ThrowIfJavaFailed(env);
  activity = GlobalRef(env, made);
}

JniJavaBridge::State::Marshalled JniJavaBridge::State::Marshal(JNIEnv* env, const JavaArgs& args) {
  Marshalled out;
  out.values.resize(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    jvalue& slot = out.values[i];
    slot.j = 0;
    const JavaValue& arg = args[i];
    if (std::holds_alternative<std::monostate>(arg)) {
      slot.l = nullptr;
      out.kinds += 'N';
    } else if (const bool* b = std::get_if<bool>(&arg)) {
      slot.z = *b ? JNI_TRUE : JNI_FALSE;
      out.kinds += 'Z';
    } else if (const int* n = std::get_if<int>(&arg)) {
      slot.i = *n;
      out.kinds += 'I';
    } else if (const std::string* text = std::get_if<std::string>(&arg)) {
      slot.l = NewJavaString(env, *text);
      out.kinds += 'S';
    } else {
      const JavaObjectRef& object = std::get<JavaObjectRef>(arg);
      slot.l = ObjectArg(env, object);
      if (!slot.l) {
        out.kinds += 'N';
      } else {
        out.kinds += 'L';
        out.kinds += object->ClassName();
        out.kinds += ';';
      }
    }
  }
  return out;
}

jobject JniJavaBridge::State::ObjectArg(JNIEnv* env, const JavaObjectRef& object) {
  if (!object) return nullptr;
  if (const auto* jni = dynamic_cast<const JniObject*>(object.get())) {
    if (jni->owner() != this) {
      throw JavaException("An object of class " + jni->ClassName() +
                          " belongs to another Java bridge");
    }
    return jni->ref();
  }
  if (auto proxy = std::dynamic_pointer_cast<JavaProxy>(object)) return JavaSideOf(env, proxy);
  throw JavaException("An object of class " + object->ClassName() + " is not a Java object");
}

jobject JniJavaBridge::State::JavaSideOf(JNIEnv* env, const std::shared_ptr<JavaProxy>& proxy) {
  Registry& registry = TheRegistry();
  jlong handle = 0;
  {
    std::lock_guard lock(registry.mutex);
    const auto found = registry.handleOf.find({this, proxy.get()});
    if (found != registry.handleOf.end()) {
      const ProxyEntry& entry = registry.proxies.at(found->second);
      if (entry.javaSide) {
        // Null once the Java side has been collected; its release is on its way.
        if (jobject live = env->NewLocalRef(entry.javaSide)) return live;
      }
    }
    handle = registry.nextHandle++;
    registry.proxies[handle] = ProxyEntry{proxy, weak_from_this(), nullptr};
    registry.handleOf[{this, proxy.get()}] = handle;
  }
  auto forget = [&] {
    std::lock_guard lock(registry.mutex);
    registry.proxies.erase(handle);
    const auto it = registry.handleOf.find({this, proxy.get()});
    if (it != registry.handleOf.end() && it->second == handle) registry.handleOf.erase(it);
  };
  jobject made = nullptr;
  try {
    jstring name = NewJavaString(env, proxy->InterfaceName());
    made = env->CallStaticObjectMethod(known.nativeProxy, known.createProxy, loader.get(), name,
                                       handle);
    ThrowIfJavaFailed(env);
    env->DeleteLocalRef(name);
  } catch (...) {
    forget();
    throw;
  }
  jweak weak = env->NewWeakGlobalRef(made);
  {
    std::lock_guard lock(registry.mutex);
    const auto it = registry.proxies.find(handle);
    if (it != registry.proxies.end()) {
      it->second.javaSide = weak;
      weak = nullptr;
    }
  }
  if (weak) env->DeleteWeakGlobalRef(weak);
  return made;
}

jobjectArray JniJavaBridge::State::ArgTypes(JNIEnv* env, const JavaArgs& args,
                                            const Marshalled& marshalled) {
  jobjectArray types =
      env->NewObjectArray(static_cast<jsize>(args.size()), known.classClass, nullptr);
  ThrowIfJavaFailed(env);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const JavaValue& arg = args[i];
    jobject type = nullptr;
    bool local = false;
    if (std::holds_alternative<bool>(arg)) {
      type = known.booleanType;
    } else if (std::holds_alternative<int>(arg)) {
      type = known.intType;
    } else if (std::holds_alternative<std::string>(arg)) {
      type = known.string;
    } else if (marshalled.values[i].l) {
      type = env->GetObjectClass(marshalled.values[i].l);
      local = true;
    }
    if (!type) continue;
    env->SetObjectArrayElement(types, static_cast<jsize>(i), type);
    ThrowIfJavaFailed(env);
    if (local) env->DeleteLocalRef(type);
  }
  return types;
}

jclass JniJavaBridge::State::ClassNamed(JNIEnv* env, const std::string& name) {
  {
    std::lock_guard lock(cacheMutex_);
    const auto it = classes_.find(name);
    if (it != classes_.end()) return it->second.as<jclass>();
  }
  jstring text = NewJavaString(env, name);
  jobject found = env->CallStaticObjectMethod(known.support, known.loadClass, loader.get(), text);
  ThrowIfJavaFailed(env);
  env->DeleteLocalRef(text);
  GlobalRef global(env, found);
  env->DeleteLocalRef(found);
  std::lock_guard lock(cacheMutex_);
  return classes_.try_emplace(name, std::move(global)).first->second.as<jclass>();
}

ResolvedMethod JniJavaBridge::State::Resolve(JNIEnv* env, jclass owner, const std::string& key,
                                             const std::string& method, bool isStatic,
                                             const JavaArgs& args, const Marshalled& marshalled) {
  {
    std::lock_guard lock(cacheMutex_);
    const auto it = methods_.find(key);
    if (it != methods_.end()) return it->second;
  }
  LocalFrame frame(env, 8);
  jobjectArray types = ArgTypes(env, args, marshalled);
  ResolvedMethod resolved;
  if (method == "<init>") {
    jobject constructor =
        env->CallStaticObjectMethod(known.support, known.findConstructor, owner, types);
    ThrowIfJavaFailed(env);
    resolved.id = env->FromReflectedMethod(constructor);
    resolved.result = Result::Object;
  } else {
    jstring name = NewJavaString(env, method);
    jobject reflected = env->CallStaticObjectMethod(known.support, known.findMethod, owner, name,
                                                    isStatic ? JNI_TRUE : JNI_FALSE, types);
    ThrowIfJavaFailed(env);
    resolved.id = env->FromReflectedMethod(reflected);
    const jint kind = env->CallStaticIntMethod(known.support, known.resultKind, reflected);
    ThrowIfJavaFailed(env);
    resolved.result = static_cast<Result>(kind);
  }
  std::lock_guard lock(cacheMutex_);
  methods_.try_emplace(key, resolved);
  return resolved;
}

JavaValue JniJavaBridge::State::Call(JNIEnv* env, jobject object, bool isStatic,
                                     const std::string& className, const std::string& method,
                                     const JavaArgs& args) {
  LocalFrame frame(env, 16 + 2 * static_cast<int>(args.size()));
  const Marshalled marshalled = Marshal(env, args);
  jclass owner = env->GetObjectClass(object);
  const ResolvedMethod resolved =
      Resolve(env, owner, JoinKey(className, method, isStatic, marshalled.kinds), method, isStatic,
              args, marshalled);
  const jvalue* values = marshalled.values.data();
  JavaValue out;
  switch (resolved.result) {
    case Result::Void:
      if (isStatic) {
        env->CallStaticVoidMethodA(owner, resolved.id, values);
      } else {
        env->CallVoidMethodA(object, resolved.id, values);
      }
      ThrowIfJavaFailed(env);
      break;
    case Result::Boolean: {
      const jboolean b = isStatic ? env->CallStaticBooleanMethodA(owner, resolved.id, values)
                                  : env->CallBooleanMethodA(object, resolved.id, values);
      ThrowIfJavaFailed(env);
      out = b == JNI_TRUE;
      break;
    }
    case Result::Int: {
      const jint n = isStatic ? env->CallStaticIntMethodA(owner, resolved.id, values)
                              : env->CallIntMethodA(object, resolved.id, values);
      ThrowIfJavaFailed(env);
      out = static_cast<int>(n);
      break;
    }
    case Result::String:
    case Result::Object: {
      jobject result = isStatic ? env->CallStaticObjectMethodA(owner, resolved.id, values)
                                : env->CallObjectMethodA(object, resolved.id, values);
      ThrowIfJavaFailed(env);
      out = FromJava(env, result);
      break;
    }
  }
  return out;
}

JavaObjectRef JniJavaBridge::State::Construct(JNIEnv* env, const std::string& className,
                                              const JavaArgs& args) {
  LocalFrame frame(env, 16 + 2 * static_cast<int>(args.size()));
  const Marshalled marshalled = Marshal(env, args);
  jclass owner = ClassNamed(env, className);
  const ResolvedMethod resolved =
      Resolve(env, owner, JoinKey(className, "<init>", false, marshalled.kinds), "<init>", false,
              args, marshalled);
  jobject made = env->NewObjectA(owner, resolved.id, marshalled.values.data());
  ThrowIfJavaFailed(env);
  return std::make_shared<JniObject>(shared_from_this(), GlobalRef(env, made));
}

JavaValue JniJavaBridge::State::FromJava(JNIEnv* env, jobject value) {
  if (!value) return {};
  if (env->IsInstanceOf(value, known.string))
    return ReadJavaString(env, static_cast<jstring>(value));
  if (env->IsInstanceOf(value, known.boolean)) {
    const jboolean b = env->CallBooleanMethod(value, known.booleanValue);
    ThrowIfJavaFailed(env);
    return b == JNI_TRUE;
  }
  if (env->IsInstanceOf(value, known.integer)) {
    const jint n = env->CallIntMethod(value, known.intValue);
    ThrowIfJavaFailed(env);
    return static_cast<int>(n);
  }
  return JavaObjectRef(std::make_shared<JniObject>(shared_from_this(), GlobalRef(env, value)));
}

jobject JniJavaBridge::State::ToBoxed(JNIEnv* env, const JavaValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) {
    jobject boxed =
        env->CallStaticObjectMethod(known.boolean, known.booleanValueOf, *b ? JNI_TRUE : JNI_FALSE);
    ThrowIfJavaFailed(env);
    return boxed;
  }
  if (const int* n = std::get_if<int>(&value)) {
    jobject boxed = env->CallStaticObjectMethod(known.integer, known.integerValueOf, *n);
    ThrowIfJavaFailed(env);
    return boxed;
  }
  if (const std::string* text = std::get_if<std::string>(&value)) return NewJavaString(env, *text);
  if (const JavaObjectRef* object = std::get_if<JavaObjectRef>(&value)) {
    jobject ref = ObjectArg(env, *object);
    return ref ? env->NewLocalRef(ref) : nullptr;
  }
  return nullptr;
}

void JniJavaBridge::State::Work(bool begin) {
  {
    std::lock_guard lock(workMutex_);
    if (begin) {
      ++pendingWork_;
    } else if (pendingWork_ > 0) {
      --pendingWork_;
    }
  }
  workDone_.notify_all();
}

void JniJavaBridge::State::WaitForWork() {
  std::unique_lock lock(workMutex_);
  workDone_.wait(lock, [this] { return pendingWork_ == 0; });
}

void JniJavaBridge::State::ReleaseProxies(JNIEnv* env) {
  std::vector<std::shared_ptr<JavaProxy>> dropped;
  std::vector<jweak> javaSides;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.bridges.erase(id);
    for (auto it = registry.proxies.begin(); it != registry.proxies.end();) {
      auto owner = it->second.owner.lock();
      if (owner.get() == this) {
        dropped.push_back(std::move(it->second.proxy));
        if (it->second.javaSide) javaSides.push_back(it->second.javaSide);
        it = registry.proxies.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = registry.handleOf.begin(); it != registry.handleOf.end();) {
      it = it->first.first == this ? registry.handleOf.erase(it) : std::next(it);
    }
  }
  for (jweak weak : javaSides) env->DeleteWeakGlobalRef(weak);
}

JniJavaBridge::JniJavaBridge(Options options) {
  Jvm& jvm = StartJvm(options);
  state_ = std::make_shared<State>(jvm, options);
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.bridges[state_->id] = state_;
  }
  activity_ = std::make_shared<JniObject>(state_, std::move(state_->activity));
  std::string jars;
  for (const auto& jar :
       options.classPath.empty() ? std::vector<std::string>{PluginJar()} : options.classPath) {
    jars += (jars.empty() ? "" : ":") + jar;
  }
  Log::Info("Java bridge: the JVM from " + jvm.library() + ", the app's classes from " + jars);
}

JniJavaBridge::~JniJavaBridge() {
  state_->WaitForWork();
  try {
    state_->ReleaseProxies(state_->jvm.Env());
  } catch (const JavaException& e) {
    Log::Exception(std::string("The Java bridge could not let go of its proxies: ") + e.what());
  }
}

JavaObjectRef JniJavaBridge::CurrentActivity() {
  return activity_;
}

JavaObjectRef JniJavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
  return state_->Construct(state_->jvm.Env(), className, args);
}

JavaValue JniJavaBridge::CallStatic(const JavaObject& onClassOf, const std::string& method,
                                    const JavaArgs& args) {
  const auto* object = dynamic_cast<const JniObject*>(&onClassOf);
  if (!object) {
    throw JavaException("An object of class " + onClassOf.ClassName() +
                        " is not a Java object; it has no class to call " + method + " on");
  }
  if (object->owner() != state_.get()) {
    throw JavaException("An object of class " + object->ClassName() +
                        " belongs to another Java bridge");
  }
  return state_->Call(state_->jvm.Env(), object->ref(), true, object->ClassName(), method, args);
}

std::string JniJavaBridge::RuntimeJar() {
  return Jvm::DefaultJavaDir() + "/addonshelf-jni.jar";
}

std::string JniJavaBridge::PluginJar() {
  return Jvm::DefaultJavaDir() + "/mcplugin.jar";
}

}  // namespace Platform::Desktop
