#pragma once

#include <jni.h>

#include <memory>

#include "backends/desktop/java/jni_vm.h"
#include "platform/java_bridge.h"

namespace Platform::Desktop {

class JniCrossing;

// Native proxies handed to Java: each is a Java object (a
// com.addonshelf.jni.NativeProxy behind its interface) that carries a handle;
// Java's calls on it arrive on the native proxy, from whatever Java thread
// makes them. The native proxy is held until Java lets go of its Java side,
// or until the bridge that handed it over goes.

// Once per process: the natives NativeProxy calls.
void RegisterProxyNatives(JNIEnv* env, const Jvm::Known& known);

// The Java side of a native proxy (a local reference), made on first use;
// the same native proxy is the same Java object while Java holds it.
jobject JavaSideOfProxy(JNIEnv* env, JniCrossing& crossing,
                        const std::shared_ptr<JavaProxy>& proxy);

// Lets go of every proxy the crossing handed over; Java's later calls on
// them fail there with an IllegalStateException.
void ReleaseProxiesOf(JNIEnv* env, const JniCrossing& crossing);

}  // namespace Platform::Desktop
