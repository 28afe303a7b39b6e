#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/desktop/java/jni_support.h"
#include "backends/desktop/java/jvm_location.h"
#include "backends/desktop/java/jvm_output.h"
#include "support/catalogue_fixtures.h"

namespace {

namespace fs = std::filesystem;
using Platform::Desktop::JavaStartRefused;
using Platform::Desktop::LocateJvmLibrary;
using TestSupport::TempTree;

// The refusal's text, or the library found.
std::string Locate(const std::string& option, const char* variable) {
  try {
    return LocateJvmLibrary(option, variable);
  } catch (const JavaStartRefused& e) {
    return std::string("refused: ") + e.what();
  }
}

TEST(JvmLocation, TheJavaHomeOptionThenJavaHomeThenTheDebianDefault) {
  TempTree tree("jvm-homes");
  tree.Write("good/lib/server/libjvm.so", "a library");
  tree.Write("empty/README", "no JVM here");
  const std::string good = tree.str() + "/good", empty = tree.str() + "/empty";
  const std::string debian =
      std::string(Platform::Desktop::kDebianJavaHome) + "/" + Platform::Desktop::kJvmLibraryInHome;
  const bool debianHasOne = fs::is_regular_file(debian);
  const std::string debianOr = debianHasOne ? debian : "refused";
  const struct {
    const char* what;
    std::string option;
    const char* variable;
    std::string expected;  // the library, or the start of the refusal
  } cases[] = {
      {"the option", good, nullptr, good + "/lib/server/libjvm.so"},
      {"the option beats JAVA_HOME", good, empty.c_str(), good + "/lib/server/libjvm.so"},
      {"JAVA_HOME", "", good.c_str(), good + "/lib/server/libjvm.so"},
      {"an empty JAVA_HOME counts as none", "", "", debianOr},
      {"a JAVA_HOME without a JVM falls back", "", empty.c_str(), debianOr},
      {"an option without a JVM is used alone", empty, good.c_str(),
       "refused: --java-bridge jni: no JVM found (looked for lib/server/libjvm.so in --java-home " +
           empty + "); install default-jre-headless, or run with --java-bridge native"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string found = Locate(c.option, c.variable);
    EXPECT_EQ(found.substr(0, c.expected.size()), c.expected) << found;
  }
  if (!debianHasOne) {
    EXPECT_EQ(Locate("", empty.c_str()),
              "refused: --java-bridge jni: no JVM found (looked for lib/server/libjvm.so in "
              "JAVA_HOME " +
                  empty +
                  ", /usr/lib/jvm/default-java); install default-jre-headless, or run "
                  "with --java-bridge native");
  }
}

TEST(JvmLocation, TheJarsLieBesideAnInstalledProgramOrWhereTheBuildTreeNoteSays) {
  TempTree tree("jvm-jars");
  tree.Write("usr/share/addonshelf/java/addonshelf-jni.jar", "jar");
  tree.Write("build/java/addonshelf-jni.jar", "jar");
  tree.Write(std::string("build/") + Platform::Desktop::kBuildTreeJarsNote,
             tree.str() + "/build/java\n");
  tree.Write(std::string("usr/bin/") + Platform::Desktop::kBuildTreeJarsNote,
             tree.str() + "/build/java\n");
  tree.Write(std::string("stale/") + Platform::Desktop::kBuildTreeJarsNote,
             tree.str() + "/gone/java\n");
  const struct {
    const char* program;
    std::string expected;
  } cases[] = {
      {"usr/bin/addonshelf", tree.str() + "/usr/share/addonshelf/java"},
      {"build/addonshelf", tree.str() + "/build/java"},
      {"stale/addonshelf", ""},
      {"elsewhere/addonshelf", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tried;
    EXPECT_EQ(Platform::Desktop::FindJarsDir(tree.str() + "/" + c.program, &tried), c.expected)
        << c.program;
    EXPECT_FALSE(tried.empty());
  }
}

TEST(JvmLocation, PathsThatAreNotUtf8AreRefusedByName) {
  const struct {
    std::string path;
    bool valid;
  } cases[] = {
      {"/home/ana/Downloads", true},
      {"/home/j\xC3\xBCrgen/\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8",
       true},
      {"/tmp/\xF0\x9F\x8E\x89", true},
      {"/home/j\xFCrgen", false},        // Latin-1
      {"/tmp/\xC3", false},              // cut short
      {"/tmp/\xC0\xAF", false},          // an overlong '/'
      {"/tmp/\xED\xA0\x80", false},      // half of a surrogate pair
      {"/tmp/\xF4\x90\x80\x80", false},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::Desktop::IsValidUtf8(c.path), c.valid) << Platform::Printable(c.path);
  }
  try {
    Platform::Desktop::RequireUtf8Path("/home/j\xFCrgen/data", "data folder");
    ADD_FAILURE() << "not refused";
  } catch (const JavaStartRefused& e) {
    EXPECT_NE(std::string(e.what()).find("the data folder /home/j\\xfcrgen/data has a name that "
                                         "is not UTF-8"),
              std::string::npos)
        << e.what();
  }
}

TEST(JvmOutput, EachLineKeepsItsOwnLevel) {
  using Platform::LogLevel;
  const struct {
    const char* line;
    LogLevel level;
  } cases[] = {
      {"[0.012s][info][gc] Using Serial", LogLevel::Info},
      {"[0.012s][warning][gc] Heap is nearly full", LogLevel::Warning},
      {"[1.5s][error][cds] Unable to map", LogLevel::Error},
      {"[0.2s][debug][class,load] java.lang.Object", LogLevel::Info},
      {"[0.012s][info][gc,heap] [warning] in the text", LogLevel::Info},
      {"WARNING in native method: JNI call made without checking exceptions", LogLevel::Warning},
      {"Error occurred during initialization of VM", LogLevel::Warning},
      {"", LogLevel::Warning},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::Desktop::JvmLineLevel(c.line), c.level) << c.line;
}

TEST(JniErrors, CodesAreNamed) {
  const struct {
    jint code;
    const char* name;
  } cases[] = {
      {JNI_ERR, "JNI_ERR (unknown error)"},
      {JNI_EDETACHED, "JNI_EDETACHED (thread not attached to the JVM)"},
      {JNI_EVERSION, "JNI_EVERSION (JNI version not supported)"},
      {JNI_ENOMEM, "JNI_ENOMEM (not enough memory)"},
      {JNI_EEXIST, "JNI_EEXIST (a JVM already exists)"},
      {JNI_EINVAL, "JNI_EINVAL (invalid arguments)"},
      {-42, "JNI error -42"},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::Desktop::JniErrorName(c.code), c.name);
}

}  // namespace
