#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

class JavaObject;
using JavaObjectRef = std::shared_ptr<JavaObject>;

// A value crossing the bridge: nothing (void / null), a boolean, an int, a
// text or an object.
using JavaValue = std::variant<std::monostate, bool, int, std::string, JavaObjectRef>;
using JavaArgs = std::vector<JavaValue>;

// An error raised on the Java side (missing class or method, wrong argument,
// an exception thrown by the method).
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // A Java throwable, read as Java prints one: "<class>: <message>".
  JavaException(std::string javaClass, std::string javaMessage)
      : std::runtime_error(javaMessage.empty() ? javaClass : javaClass + ": " + javaMessage),
        javaClass_(std::move(javaClass)),
        javaMessage_(std::move(javaMessage)) {}

  // The throwable's class ("java.io.IOException"); empty when the error did
  // not come from a Java throwable.
  const std::string& JavaClass() const { return javaClass_; }
  const std::string& JavaMessage() const { return javaMessage_; }

 private:
  std::string javaClass_;
  std::string javaMessage_;
};

// A Java object as the native side holds it. Dropping the last reference
// releases the handle.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
  virtual std::string ClassName() const = 0;
  // An instance method called by name.
  virtual JavaValue Call(const std::string& method, const JavaArgs& args) = 0;
};

// A native object that Java sees as implementing a Java interface: Java's
// calls of the interface's methods arrive here by name, on whatever thread
// Java calls from.
class JavaProxy : public JavaObject {
 public:
  explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  std::string ClassName() const override { return interfaceName_; }
  const std::string& InterfaceName() const { return interfaceName_; }

 private:
  std::string interfaceName_;
};

// The platform's Java bridge.
class JavaBridge {
 public:
  virtual ~JavaBridge() = default;
  // The app's current activity.
  virtual JavaObjectRef CurrentActivity() = 0;
  // A new object of the class, through its public constructor.
  virtual JavaObjectRef NewObject(const std::string& className, const JavaArgs& args) = 0;
  // A static method of the object's class, called by name.
  virtual JavaValue CallStatic(const JavaObject& onClassOf, const std::string& method,
                               const JavaArgs& args) = 0;
  // Runs work (calls whose results nobody waits for) once the bridge can
  // take calls, on a thread of its own, in the order given: a bridge whose
  // Java side is still starting (a JVM) keeps its caller waiting for nothing.
  // A bridge that is always ready runs it at once, on the calling thread.
  virtual void WhenReady(std::function<void()> work) { work(); }
};

// Typed reads of a result; a value of another type throws JavaException.
bool JavaToBool(const JavaValue& value, const std::string& what);
std::string JavaToString(const JavaValue& value, const std::string& what);
JavaObjectRef JavaToObject(const JavaValue& value, const std::string& what);

}  // namespace Platform
