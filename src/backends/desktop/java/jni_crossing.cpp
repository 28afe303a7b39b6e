#include "backends/desktop/java/jni_crossing.h"

#include <utility>

#include "backends/desktop/java/jni_proxies.h"

namespace Platform::Desktop {
namespace {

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

jobjectArray NewStringArray(JNIEnv* env, const Jvm::Known& known,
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

JniCrossing::JniCrossing(Jvm& vm, const std::vector<std::string>& classPath)
    : jvm(vm), known(vm.known()) {
  JNIEnv* env = jvm.Env();
  LocalFrame frame(env, 8);
  jobject made = env->CallStaticObjectMethod(known.support, known.newLoader,
                                             NewStringArray(env, known, classPath));
  ThrowIfJavaFailed(env);
  loader_ = GlobalRef(env, made);
}

std::string JniObject::ClassName() const {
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

JavaValue JniObject::Call(const std::string& method, const JavaArgs& args) {
  return owner_->Call(owner_->jvm.Env(), ref_.get(), false, ClassName(), method, args);
}

JniCrossing::Marshalled JniCrossing::Marshal(JNIEnv* env, const JavaArgs& args) {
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

jobject JniCrossing::ObjectArg(JNIEnv* env, const JavaObjectRef& object) {
  if (!object) return nullptr;
  if (const auto* jni = dynamic_cast<const JniObject*>(object.get())) {
    if (jni->owner() != this) {
      throw JavaException("An object of class " + jni->ClassName() +
                          " belongs to another Java bridge");
    }
    return jni->ref();
  }
  if (auto proxy = std::dynamic_pointer_cast<JavaProxy>(object))
    return JavaSideOfProxy(env, *this, proxy);
  throw JavaException("An object of class " + object->ClassName() + " is not a Java object");
}

jobjectArray JniCrossing::ArgTypes(JNIEnv* env, const JavaArgs& args,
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

jclass JniCrossing::ClassNamed(JNIEnv* env, const std::string& name) {
  {
    std::lock_guard lock(cacheMutex_);
    const auto it = classes_.find(name);
    if (it != classes_.end()) return it->second.as<jclass>();
  }
  jstring text = NewJavaString(env, name);
  jobject found = env->CallStaticObjectMethod(known.support, known.loadClass, loader_.get(), text);
  ThrowIfJavaFailed(env);
  env->DeleteLocalRef(text);
  GlobalRef global(env, found);
  env->DeleteLocalRef(found);
  std::lock_guard lock(cacheMutex_);
  return classes_.try_emplace(name, std::move(global)).first->second.as<jclass>();
}

JniCrossing::ResolvedMethod JniCrossing::Resolve(JNIEnv* env, jclass owner, const std::string& key,
                                                 const std::string& method, bool isStatic,
                                                 const JavaArgs& args,
                                                 const Marshalled& marshalled) {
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
    resolved.result = JavaResult::Object;
  } else {
    jstring name = NewJavaString(env, method);
    jobject reflected = env->CallStaticObjectMethod(known.support, known.findMethod, owner, name,
                                                    isStatic ? JNI_TRUE : JNI_FALSE, types);
    ThrowIfJavaFailed(env);
    resolved.id = env->FromReflectedMethod(reflected);
    const jint kind = env->CallStaticIntMethod(known.support, known.resultKind, reflected);
    ThrowIfJavaFailed(env);
    resolved.result = static_cast<JavaResult>(kind);
  }
  std::lock_guard lock(cacheMutex_);
  methods_.try_emplace(key, resolved);
  return resolved;
}

JavaValue JniCrossing::Call(JNIEnv* env, jobject object, bool isStatic,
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
    case JavaResult::Void:
      if (isStatic) {
        env->CallStaticVoidMethodA(owner, resolved.id, values);
      } else {
        env->CallVoidMethodA(object, resolved.id, values);
      }
      ThrowIfJavaFailed(env);
      break;
    case JavaResult::Boolean: {
      const jboolean b = isStatic ? env->CallStaticBooleanMethodA(owner, resolved.id, values)
                                  : env->CallBooleanMethodA(object, resolved.id, values);
      ThrowIfJavaFailed(env);
      out = b == JNI_TRUE;
      break;
    }
    case JavaResult::Int: {
      const jint n = isStatic ? env->CallStaticIntMethodA(owner, resolved.id, values)
                              : env->CallIntMethodA(object, resolved.id, values);
      ThrowIfJavaFailed(env);
      out = static_cast<int>(n);
      break;
    }
    case JavaResult::String:
    case JavaResult::Object: {
      jobject result = isStatic ? env->CallStaticObjectMethodA(owner, resolved.id, values)
                                : env->CallObjectMethodA(object, resolved.id, values);
      ThrowIfJavaFailed(env);
      out = FromJava(env, result);
      break;
    }
  }
  return out;
}

JavaObjectRef JniCrossing::Construct(JNIEnv* env, const std::string& className,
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

JavaValue JniCrossing::FromJava(JNIEnv* env, jobject value) {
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

jobject JniCrossing::ToBoxed(JNIEnv* env, const JavaValue& value) {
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

}  // namespace Platform::Desktop
