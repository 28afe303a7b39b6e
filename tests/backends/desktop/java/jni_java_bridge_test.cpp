#include "backends/desktop/java/jni_java_bridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/java/jni_vm.h"
#include "engine/work_tracker.h"
#include "support/jni_fixture.h"
#include "support/recording_java_plugin.h"

namespace {

using Platform::JavaArgs;
using Platform::JavaException;
using Platform::JavaObjectRef;
using Platform::JavaValue;
using TestSupport::JniFixture;

// A value as a line of the expectations: texts quoted, objects by class.
std::string Describe(const JavaValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return "\"" + *text + "\"";
  return TestSupport::Describe(value);
}

constexpr const char* kGreeter = "com.addonshelf.probe.Greeter";

// A native Greeter: answers from its arguments and records what it was told,
// with the thread it was told on.
class NativeGreeter final : public Platform::JavaProxy {
 public:
  NativeGreeter() : Platform::JavaProxy(kGreeter) {}

  JavaValue Call(const std::string& method, const JavaArgs& args) override {
    if (method == "greet") return "hello " + Platform::JavaToString(args.at(0), "greet");
    if (method == "flip") return !Platform::JavaToBool(args.at(0), "flip");
    if (method == "twice") return 2 * std::get<int>(args.at(0));
    if (method == "echo") return args.at(0);
    if (method == "tell") {
      const std::string text = Platform::JavaToString(args.at(0), "tell");
      if (text == "throw") throw std::runtime_error("the native greeter refuses");
      std::lock_guard lock(mutex);
      told.push_back(text);
      threads.push_back(std::this_thread::get_id());
      return {};
    }
    throw JavaException("no method " + method);
  }

  std::vector<std::string> Told() {
    std::lock_guard lock(mutex);
    return told;
  }

  std::mutex mutex;
  std::vector<std::string> told;
  std::vector<std::thread::id> threads;
};

TEST(JniJavaBridge, StaticCallsCarryTheContractsArgumentAndResultTypes) {
  JniFixture f;
  const std::string unusual =
      std::string("h\xC3\xA9llo \xF0\x9F\x8E\x89 with a ") + '\0' + " inside";
  const struct {
    const char* method;
    JavaArgs args;
    std::string expected;
  } cases[] = {
      {"echo", {std::string("plain")}, "\"plain\""},
      {"echo", {unusual}, "\"" + unusual + "\""},
      {"echo", {std::string()}, "\"\""},
      {"echo", {JavaValue{}}, "null"},
      {"not", {true}, "false"},
      {"not", {false}, "true"},
      {"add", {40, 2}, "42"},
      {"add", {-7, 3}, "-4"},
      {"nothing", {}, "null"},
      {"nullText", {}, "null"},
      {"boxed", {std::string("text")}, "\"boxed text\""},
      {"boxed", {std::string("true")}, "true"},
      {"boxed", {std::string("seven")}, "7"},
      {"boxed", {std::string("none")}, "null"},
      {"classOf", {f.bridge().CurrentActivity()}, "\"com.addonshelf.desktop.DesktopActivity\""},
      {"classOf", {JavaObjectRef()}, "\"null\""},
      // Of two overloads the most specific that fits is taken.
      {"pick", {std::string("x")}, "\"string\""},
      {"pick", {f.probe}, "\"object\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(f.Probe(c.method, c.args)), c.expected) << c.method;
  }
  const JavaValue list = f.Probe("boxed", {std::string("list")});
  ASSERT_TRUE(std::holds_alternative<JavaObjectRef>(list));
  EXPECT_EQ(std::get<JavaObjectRef>(list)->ClassName(), "java.util.ArrayList");
}

TEST(JniJavaBridge, ObjectsAreMadeByTheirConstructorAndAnswerInstanceCalls) {
  JniFixture f;
  const JavaObjectRef named = f.bridge().NewObject(JniFixture::kProbeClass, {std::string("cube")});
  EXPECT_EQ(named->ClassName(), JniFixture::kProbeClass);
  EXPECT_EQ(Describe(named->Call("label", {})), "\"cube\"");
  EXPECT_EQ(Describe(named->Call("describe", {true, 2})), "\"CUBECUBE\"");
  EXPECT_EQ(Describe(f.probe->Call("label", {})), "\"plain\"");
  // Static calls go to the object's class, whichever object names it.
  EXPECT_EQ(Describe(f.bridge().CallStatic(*named, "add", {1, 2})), "3");
}

TEST(JniJavaBridge, JavaExceptionsBecomeErrorsWithTheThrowablesClassAndMessage) {
  JniFixture f;
  const struct {
    const char* what;
    std::function<void()> call;
    const char* javaClass;
    const char* message;  // nullptr: only the class is checked
  } cases[] = {
      {"a thrown IOException",
       [&] {
         f.Probe("fail", {std::string("java.io.IOException"), std::string("disk full")});
       },
       "java.io.IOException", "disk full"},
      {"a message outside ASCII",
       [&] {
         f.Probe("fail", {std::string("java.lang.IllegalStateException"),
                          std::string("d\xC3\xA9j\xC3\xA0 vu")});
       },
       "java.lang.IllegalStateException", "d\xC3\xA9j\xC3\xA0 vu"},
      {"no message",
       [&] {
         f.Probe("fail", {std::string("java.lang.RuntimeException"), JavaValue{}});
       },
       "java.lang.RuntimeException", ""},
      {"an Error",
       [&] {
         f.Probe("fail", {std::string("java.lang.OutOfMemoryError"), std::string("heap")});
       },
       "java.lang.OutOfMemoryError", "heap"},
      {"a throwing constructor", [&] { f.bridge().NewObject(JniFixture::kProbeClass, {3}); },
       "java.lang.IllegalArgumentException", "no probe numbered 3"},
      {"an unknown class", [&] { f.bridge().NewObject("com.addonshelf.probe.Absent", {}); },
       "java.lang.ClassNotFoundException", "com.addonshelf.probe.Absent"},
      {"an unknown method", [&] { f.Probe("absent", {}); }, "java.lang.NoSuchMethodError", nullptr},
      {"arguments of the wrong type",
       [&] {
         f.Probe("add", {std::string("1"), 2});
       },
       "java.lang.NoSuchMethodError", nullptr},
      {"too few arguments", [&] { f.Probe("add", {1}); }, "java.lang.NoSuchMethodError", nullptr},
      {"a result the bridge cannot carry", [&] { f.Probe("tooWide", {}); },
       "java.lang.UnsupportedOperationException", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const JavaException& e) {
      EXPECT_EQ(e.JavaClass(), c.javaClass) << e.what();
      if (c.message) {
        EXPECT_EQ(e.JavaMessage(), c.message);
        EXPECT_EQ(std::string(e.what()),
                  *c.message ? std::string(c.javaClass) + ": " + c.message : c.javaClass);
      }
    }
    // The failure is cleared: the next call works.
    EXPECT_EQ(Describe(f.Probe("add", {1, 1})), "2");
  }
}

TEST(JniJavaBridge, ObjectsFromElsewhereAreRefused) {
  JniFixture f;
  JniFixture other;
  const auto foreign = std::make_shared<Platform::Desktop::InProcessJavaInstance>("x.Native");
  EXPECT_THROW(f.Probe("classOf", {JavaObjectRef(foreign)}), JavaException);
  EXPECT_THROW(f.bridge().CallStatic(*foreign, "add", {1, 2}), JavaException);
  EXPECT_THROW(f.Probe("classOf", {other.probe}), JavaException) << "another bridge's object";
  EXPECT_THROW(f.bridge().CallStatic(*other.probe, "add", {1, 2}), JavaException);
}

TEST(JniJavaBridge, JavaCallsAProxysMethodsWithTheirArgumentsAndResults) {
  JniFixture f;
  auto greeter = std::make_shared<NativeGreeter>();
  const JavaObjectRef asObject = greeter;
  // greet, flip, twice, echo of the proxy itself, of an int and of null,
  // then Object's own equals and hashCode, which stay on the Java side.
  EXPECT_EQ(Describe(f.Probe("useGreeter", {asObject})),
            "\"hello Ana|false|42|true|7|null|true|true\"");

  // The same native proxy is the same Java object each time it crosses.
  EXPECT_EQ(Describe(f.Probe("same", {asObject, asObject})), "true");
  EXPECT_EQ(Describe(f.Probe("same", {asObject, JavaObjectRef(std::make_shared<NativeGreeter>())})),
            "false");
}

TEST(JniJavaBridge, AnErrorOnTheNativeSideOfAProxyIsAJavaExceptionThere) {
  JniFixture f;
  auto greeter = std::make_shared<NativeGreeter>();
  f.Probe("keep", {JavaObjectRef(greeter)});
  EXPECT_EQ(Describe(f.probe->Call("tellKept", {std::string("throw")})),
            "\"java.lang.RuntimeException: the native greeter refuses\"");
  EXPECT_EQ(Describe(f.probe->Call("tellKept", {std::string("fine")})), "\"told\"");
  EXPECT_EQ(greeter->Told(), std::vector<std::string>{"fine"});
}

TEST(JniJavaBridge, JavaHoldsTheNativeSideOfAProxyUntilItLetsGo) {
  JniFixture f;
  auto greeter = std::make_shared<NativeGreeter>();
  const std::weak_ptr<NativeGreeter> watch = greeter;
  f.Probe("keep", {JavaObjectRef(greeter)});
  greeter.reset();
  f.Probe("collect");
  ASSERT_FALSE(watch.expired()) << "Java still holds the proxy";
  EXPECT_EQ(Describe(f.probe->Call("tellKept", {std::string("still here")})), "\"told\"");

  f.Probe("forget");
  // The collector and its cleaner run on threads of their own; a bound on the
  // rounds only keeps a failure from hanging.
  for (int round = 0; round < 500 && !watch.expired(); ++round) {
    f.Probe("collect");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(watch.expired()) << "released once Java let go";
}

TEST(JniJavaBridge, AfterTheBridgeGoesJavaCallsOnItsProxiesFailThere) {
  auto f = std::make_unique<JniFixture>();
  auto greeter = std::make_shared<NativeGreeter>();
  const std::weak_ptr<NativeGreeter> watch = greeter;
  f->Probe("keep", {JavaObjectRef(greeter)});
  greeter.reset();
  const JavaObjectRef probe = f->probe;  // outlives the bridge
  f->DestroyBridge();
  EXPECT_TRUE(watch.expired()) << "the bridge let go of its proxies";
  EXPECT_EQ(Describe(probe->Call("tellKept", {std::string("late")})),
            "\"java.lang.IllegalStateException: the native side of this proxy has been released\"");
}

TEST(JniJavaBridge, AThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
  JniFixture f;
  std::string name;
  bool aliveDuring = false;
  std::thread caller([&] {
    name = Platform::JavaToString(f.Probe("threadName"), "threadName");
    EXPECT_EQ(Platform::JavaToString(f.Probe("threadName"), "threadName"), name)
        << "attached once, not per call";
    aliveDuring = Platform::JavaToBool(f.Probe("threadAlive", {name}), "threadAlive");
  });
  caller.join();
  EXPECT_EQ(name.rfind("native-", 0), 0u) << name;
  EXPECT_TRUE(aliveDuring);
  EXPECT_FALSE(Platform::JavaToBool(f.Probe("threadAlive", {name}), "threadAlive"))
      << "detached when it ended";
}

TEST(JniJavaBridge, ManyCallsLeaveNoLocalReferencesBehind) {
  JniFixture f;
  auto greeter = std::make_shared<NativeGreeter>();
  const JavaObjectRef asObject = greeter;
  const JavaObjectRef activity = f.bridge().CurrentActivity();
  // This thread stays attached, so anything left in its outermost frame would
  // pile up; -Xcheck:jni reports a frame that outgrows its capacity.
  for (int i = 0; i < 500; ++i) {
    f.Probe("echo", {std::string("text ") + std::to_string(i)});
    f.Probe("add", {i, 1});
    f.Probe("classOf", {activity});
    f.Probe("boxed", {std::string(i % 2 ? "list" : "seven")});
    f.bridge().NewObject(JniFixture::kProbeClass, {std::string("p")});
    f.Probe("useGreeter", {asObject});
    try {
      f.Probe("fail", {std::string("java.io.IOException"), std::string("x")});
    } catch (const JavaException&) {
    }
  }
  f.Probe("tellTimes", {asObject, 2000});
  EXPECT_EQ(greeter->Told().size(), 2000u);
  EXPECT_TRUE(f.JvmWarnings().empty());
}

TEST(JniJavaBridge, TheCheckSeesLocalReferencesLeftBehind) {
  // The control for the test above: references really left behind on an
  // attached thread are reported.
  JniFixture f;
  JNIEnv* env = Platform::Desktop::Jvm::Running()->Env();
  std::vector<jobject> leaked;
  for (int i = 0; i < 40; ++i) leaked.push_back(env->NewStringUTF("left behind"));
  f.Probe("nothing");
  const auto warnings = f.JvmWarnings();
  for (jobject ref : leaked) env->DeleteLocalRef(ref);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.front().find("JNI local refs"), std::string::npos) << warnings.front();
  f.log.Clear();
}

TEST(JniJavaBridge, TheActivityCarriesTheExtrasAndCountsTheJavaSidesWork) {
  JniFixture f(std::map<std::string, std::string>{{"downloadsDir", "/srv/Downloads"},
                                                  {"flag", "d\xC3\xA9j\xC3\xA0"}});
  const JavaObjectRef activity = f.bridge().CurrentActivity();
  EXPECT_EQ(activity, f.bridge().CurrentActivity()) << "one activity per bridge";
  EXPECT_EQ(activity->ClassName(), Platform::Desktop::JniJavaBridge::kActivityClass);
  EXPECT_EQ(Describe(activity->Call("getExtra", {std::string("downloadsDir")})),
            "\"/srv/Downloads\"");
  EXPECT_EQ(Describe(activity->Call("getExtra", {std::string("flag")})), "\"d\xC3\xA9j\xC3\xA0\"");
  EXPECT_EQ(Describe(activity->Call("getExtra", {std::string("absent")})), "null");

  ASSERT_FALSE(Platform::WorkTracker::Busy());
  const JavaValue work = activity->Call("beginWork", {std::string("saving")});
  ASSERT_TRUE(std::holds_alternative<JavaObjectRef>(work));
  EXPECT_TRUE(Platform::WorkTracker::Busy());
  std::get<JavaObjectRef>(work)->Call("close", {});
  EXPECT_FALSE(Platform::WorkTracker::Busy());
  // Ended twice, it is still ended once: the next piece of work counts.
  std::get<JavaObjectRef>(work)->Call("close", {});
  const JavaValue next = activity->Call("beginWork", {std::string("saving again")});
  EXPECT_TRUE(Platform::WorkTracker::Busy()) << "the count went below zero";
  std::get<JavaObjectRef>(next)->Call("close", {});
  EXPECT_FALSE(Platform::WorkTracker::Busy());

  activity->Call("logWarning", {std::string("from Java: \xE2\x9C\x93")});
  EXPECT_TRUE(f.log.Contains("from Java: \xE2\x9C\x93"));
}

TEST(JniJavaBridge, TheBridgeWaitsForTheJavaSidesWorkBeforeItGoes) {
  auto f = std::make_unique<JniFixture>();
  auto greeter = std::make_shared<NativeGreeter>();
  std::vector<std::string> journal;
  std::mutex journalMutex;
  f->Probe("workUntilReleased", {f->bridge().CurrentActivity(), JavaObjectRef(greeter)});
  JavaObjectRef probe = f->probe;
  std::thread destroyer([&] {
    f->DestroyBridge();
    std::lock_guard lock(journalMutex);
    journal.push_back("bridge gone after " + std::to_string(greeter->Told().size()) + " report");
  });
  // Released from a Java object the bridge made; its class still answers.
  probe->Call("release", {});
  destroyer.join();
  EXPECT_EQ(journal, std::vector<std::string>{"bridge gone after 1 report"});
  EXPECT_EQ(greeter->Told(), std::vector<std::string>{"finished"});
}

TEST(JniJavaBridge, AMissingJarIsNamed) {
  try {
    Platform::Desktop::JniJavaBridge bridge(
        TestSupport::TestBridgeOptions({}, {"/nowhere/plugin.jar"}));
    ADD_FAILURE() << "no error";
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("/nowhere/plugin.jar"), std::string::npos) << e.what();
  }
}

TEST(JniJavaBridge, WorkGivenForLaterRunsOnTheBridgesThreadInOrder) {
  JniFixture f;
  Platform::Desktop::JniJavaBridge& bridge = f.bridge();
  const JavaObjectRef probe = f.probe;
  std::mutex mutex;
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
  for (const char* name : {"first", "second", "third"}) {
    bridge.WhenReady([&, name] {
      // Calls made there reach Java like any other.
      const std::string echoed =
          Platform::JavaToString(bridge.CallStatic(*probe, "echo", {std::string(name)}), "echo");
      std::lock_guard lock(mutex);
      ran.push_back(echoed);
      threads.push_back(std::this_thread::get_id());
    });
  }
  f.DestroyBridge();  // finishes what was given first
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
  ASSERT_EQ(threads.size(), 3u);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_EQ(threads[0], threads[2]);
}

TEST(JniJavaBridge, AtQuitWorkThatOutlastsTheGraceIsNamedAndLeftBehind) {
  auto options = TestSupport::TestBridgeOptions();
  options.quitGrace = std::chrono::milliseconds(20);
  Platform::LogCapture log;
  auto bridge = std::make_unique<Platform::Desktop::JniJavaBridge>(std::move(options));
  const JavaObjectRef probe = bridge->NewObject(JniFixture::kProbeClass, {});
  auto greeter = std::make_shared<NativeGreeter>();
  bridge->CallStatic(*probe, "workUntilReleased",
                     {bridge->CurrentActivity(), JavaObjectRef(greeter)});
  ASSERT_TRUE(Platform::WorkTracker::Busy());
  bridge.reset();  // returns although the work never ends by itself
  EXPECT_TRUE(
      log.Contains("Waiting up to 20 ms for the Java side's work: probe work until released"));
  EXPECT_TRUE(log.Contains(
      "The Java side's work is still running and is left behind: probe work until released"));
  EXPECT_FALSE(Platform::WorkTracker::Busy()) << "what is left behind no longer counts";
  probe->Call("release", {});  // the Java thread ends; its late end counts nothing
}

TEST(JniJavaBridge, TheProcessKeepsItsOwnLocaleAfterTheJvmStarts) {
  JniFixture f;
  // The tests never set a locale, so the process's is the C locale it
  // started in, whatever the JVM made of the environment.
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", 3.25);
  EXPECT_STREQ(text, "3.25");
}

}  // namespace
