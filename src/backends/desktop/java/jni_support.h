#pragma once

#include <jni.h>

#include <string>
#include <string_view>

#include "platform/java_bridge.h"

namespace Platform::Desktop {

// Texts cross as UTF-16, never as JNI's "modified UTF-8", so every code
// point (and a NUL) survives the trip. Malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// A new local reference to a Java string; throws JavaException when the JVM
// cannot make one.
jstring NewJavaString(JNIEnv* env, std::string_view text);
// The text of a Java string; null gives "".
std::string ReadJavaString(JNIEnv* env, jstring text);

// A JNI status code by its name and meaning ("JNI_ENOMEM (not enough
// memory)"); an unknown code by its number.
std::string JniErrorName(jint code);

// Throws the pending Java exception, if any, as a JavaException with the
// throwable's class and message; the exception is cleared first.
void ThrowIfJavaFailed(JNIEnv* env);
// The same for a throwable in hand.
JavaException DescribeThrowable(JNIEnv* env, jthrowable throwable);

// Every local reference made while it lives is freed when it ends, so no
// call leaves references behind on a long-lived attached thread.
class LocalFrame {
 public:
  LocalFrame(JNIEnv* env, int capacity);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

  // Ends the frame early, carrying one reference out into the caller's frame.
  jobject Pop(jobject keep);

 private:
  JNIEnv* env_;
  bool popped_ = false;
};

// A global reference, deleted with the object (from whatever thread).
class GlobalRef {
 public:
  GlobalRef() = default;
  GlobalRef(JNIEnv* env, jobject local);
  ~GlobalRef();
  GlobalRef(GlobalRef&& other) noexcept : ref_(other.ref_) { other.ref_ = nullptr; }
  GlobalRef& operator=(GlobalRef&& other) noexcept;
  GlobalRef(const GlobalRef&) = delete;
  GlobalRef& operator=(const GlobalRef&) = delete;

  jobject get() const { return ref_; }
  template <typename T>
  T as() const {
    return static_cast<T>(ref_);
  }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  void Reset();
  jobject ref_ = nullptr;
};

}  // namespace Platform::Desktop
