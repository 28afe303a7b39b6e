#include "backends/desktop/java/jni_proxies.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/desktop/java/jni_crossing.h"
#include "backends/desktop/java/jni_support.h"

namespace Platform::Desktop {
namespace {

// A proxy handed to Java, found by the handle its Java side carries.
struct ProxyEntry {
  std::shared_ptr<JavaProxy> proxy;
  std::weak_ptr<JniCrossing> owner;
  jweak javaSide = nullptr;
};

// Process-wide, since the native methods are; never destroyed, because Java
// threads can still call in while the process exits.
struct Registry {
  std::mutex mutex;
  jlong nextHandle = 1;
  std::unordered_map<jlong, ProxyEntry> proxies;
  std::map<std::pair<const void*, const JavaProxy*>, jlong> handleOf;
};

Registry& TheRegistry() {
  static auto* registry = new Registry;
  return *registry;
}

struct ProxyReleased {};

jobject JNICALL InvokeProxy(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
  const Jvm::Known& known = Jvm::Running()->known();
  try {
    std::shared_ptr<JavaProxy> proxy;
    std::shared_ptr<JniCrossing> owner;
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

}  // namespace

void RegisterProxyNatives(JNIEnv* env, const Jvm::Known& known) {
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
  });
}

jobject JavaSideOfProxy(JNIEnv* env, JniCrossing& crossing,
                        const std::shared_ptr<JavaProxy>& proxy) {
  const Jvm::Known& known = crossing.known;
  Registry& registry = TheRegistry();
  jlong handle = 0;
  {
    std::lock_guard lock(registry.mutex);
    const auto found = registry.handleOf.find({&crossing, proxy.get()});
    if (found != registry.handleOf.end()) {
      const ProxyEntry& entry = registry.proxies.at(found->second);
      if (entry.javaSide) {
        // Null once the Java side has been collected; its release is on its way.
        if (jobject live = env->NewLocalRef(entry.javaSide)) return live;
      }
    }
    handle = registry.nextHandle++;
    registry.proxies[handle] = ProxyEntry{proxy, crossing.weak_from_this(), nullptr};
    registry.handleOf[{&crossing, proxy.get()}] = handle;
  }
  auto forget = [&] {
    std::lock_guard lock(registry.mutex);
    registry.proxies.erase(handle);
    const auto it = registry.handleOf.find({&crossing, proxy.get()});
    if (it != registry.handleOf.end() && it->second == handle) registry.handleOf.erase(it);
  };
  jobject made = nullptr;
  try {
    jstring name = NewJavaString(env, proxy->InterfaceName());
    made = env->CallStaticObjectMethod(known.nativeProxy, known.createProxy, crossing.loader(),
                                       name, handle);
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

void ReleaseProxiesOf(JNIEnv* env, const JniCrossing& crossing) {
  std::vector<std::shared_ptr<JavaProxy>> dropped;
  std::vector<jweak> javaSides;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto it = registry.proxies.begin(); it != registry.proxies.end();) {
      auto owner = it->second.owner.lock();
      if (owner.get() == &crossing) {
        dropped.push_back(std::move(it->second.proxy));
        if (it->second.javaSide) javaSides.push_back(it->second.javaSide);
        it = registry.proxies.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = registry.handleOf.begin(); it != registry.handleOf.end();) {
      it = it->first.first == &crossing ? registry.handleOf.erase(it) : std::next(it);
    }
  }
  for (jweak weak : javaSides) env->DeleteWeakGlobalRef(weak);
}

}  // namespace Platform::Desktop
