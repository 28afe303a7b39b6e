#include "backends/desktop/java/jni_support.h"

#include "backends/desktop/java/jni_vm.h"
#include "backends/desktop/java/utf8_sequence.h"

namespace Platform::Desktop {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
    return;
  }
  c -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// A local text of a Java call's result, or "" if the call itself failed.
std::string TextOrEmpty(JNIEnv* env, jobject result) {
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  if (!result) return {};
  std::string text;
  try {
    text = ReadJavaString(env, static_cast<jstring>(result));
  } catch (const JavaException&) {
  }
  env->DeleteLocalRef(result);
  return text;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Sequence sequence = ReadUtf8Sequence(text, i);
    AppendUtf16(out, sequence.valid ? sequence.codePoint : kReplacement);
    i += sequence.length;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;  // a lone half of a pair
    }
    AppendUtf8(out, c);
  }
  return out;
}

jstring NewJavaString(JNIEnv* env, std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  jstring out =
      env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
  ThrowIfJavaFailed(env);
  return out;
}

std::string ReadJavaString(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  std::u16string wide(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(wide.data()));
  ThrowIfJavaFailed(env);
  return Utf16ToUtf8(wide);
}

std::string JniErrorName(jint code) {
  switch (code) {
    case JNI_OK:
      return "JNI_OK";
    case JNI_ERR:
      return "JNI_ERR (unknown error)";
    case JNI_EDETACHED:
      return "JNI_EDETACHED (thread not attached to the JVM)";
    case JNI_EVERSION:
      return "JNI_EVERSION (JNI version not supported)";
    case JNI_ENOMEM:
      return "JNI_ENOMEM (not enough memory)";
    case JNI_EEXIST:
      return "JNI_EEXIST (a JVM already exists)";
    case JNI_EINVAL:
      return "JNI_EINVAL (invalid arguments)";
    default:
      return "JNI error " + std::to_string(code);
  }
}

JavaException DescribeThrowable(JNIEnv* env, jthrowable throwable) {
  // Plain lookups with references freed by hand: this also runs when the
  // JVM is short of memory and a new local frame may be refused.
  jclass type = env->GetObjectClass(throwable);
  jclass typeOfType = env->GetObjectClass(type);
  std::string className;
  if (jmethodID getName = env->GetMethodID(typeOfType, "getName", "()Ljava/lang/String;")) {
    className = TextOrEmpty(env, env->CallObjectMethod(type, getName));
  } else {
    env->ExceptionClear();
  }
  std::string message;
  if (jmethodID getMessage = env->GetMethodID(type, "getMessage", "()Ljava/lang/String;")) {
    message = TextOrEmpty(env, env->CallObjectMethod(throwable, getMessage));
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(typeOfType);
  env->DeleteLocalRef(type);
  if (className.empty()) className = "java.lang.Throwable";
  return JavaException(className, message);
}

void ThrowIfJavaFailed(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  jthrowable throwable = env->ExceptionOccurred();
  env->ExceptionClear();
  JavaException error = DescribeThrowable(env, throwable);
  env->DeleteLocalRef(throwable);
  throw error;
}

LocalFrame::LocalFrame(JNIEnv* env, int capacity) : env_(env) {
  if (env_->PushLocalFrame(capacity) != 0) {
    ThrowIfJavaFailed(env_);
    throw JavaException("java.lang.OutOfMemoryError", "no room for local references");
  }
}

LocalFrame::~LocalFrame() {
  if (!popped_) env_->PopLocalFrame(nullptr);
}

jobject LocalFrame::Pop(jobject keep) {
  popped_ = true;
  return env_->PopLocalFrame(keep);
}

GlobalRef::GlobalRef(JNIEnv* env, jobject local)
    : ref_(local ? env->NewGlobalRef(local) : nullptr) {
  if (local && !ref_)
    throw JavaException("java.lang.OutOfMemoryError", "no room for a global reference");
}

GlobalRef::~GlobalRef() {
  Reset();
}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept {
  if (this != &other) {
    Reset();
    ref_ = other.ref_;
    other.ref_ = nullptr;
  }
  return *this;
}

void GlobalRef::Reset() {
  if (!ref_) return;
  if (Jvm* jvm = Jvm::Running()) {
    try {
      jvm->Env()->DeleteGlobalRef(ref_);
    } catch (const JavaException&) {
      // A thread the JVM refuses can only leave the reference behind.
    }
  }
  ref_ = nullptr;
}

}  // namespace Platform::Desktop
