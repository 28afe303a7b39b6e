#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/java_bridge.h"

namespace Platform::Desktop {

// The app cannot run the Java side as asked: a JVM that is missing or will not
// start, a folder the JVM cannot name. The message is one line for the user,
// with the way on; the app ends with exit code 2.
class JavaStartRefused : public JavaException {
 public:
  explicit JavaStartRefused(const std::string& message) : JavaException(message) {}
};

// The two ways on from a JVM that is missing or will not start.
inline constexpr const char* kJvmWaysOn =
    "install default-jre-headless, or run with --java-bridge native";

// Where the JVM's library lies inside a Java home.
inline constexpr const char* kJvmLibraryInHome = "lib/server/libjvm.so";
// Debian's default Java home (the default-jre-headless package).
inline constexpr const char* kDebianJavaHome = "/usr/lib/jvm/default-java";

// Beside a binary in its build tree: a one-line file naming the build's folder
// of jars. It is never installed.
inline constexpr const char* kBuildTreeJarsNote = "addonshelf.java";

// The JVM's library, found from --java-home (used alone when given), else
// JAVA_HOME, else the Debian default. Throws JavaStartRefused naming every
// place looked in.
std::string LocateJvmLibrary(const std::string& javaHomeOption, const char* javaHomeVariable);

// The folder of the app's jars for a program at executablePath:
// ../share/addonshelf/java beside it (an installed program), else the folder
// named by the build-tree note beside it. A folder counts when it holds
// addonshelf-jni.jar. Empty when neither does; every place looked at is added
// to tried.
std::string FindJarsDir(const std::string& executablePath,
                        std::vector<std::string>* tried = nullptr);
// The running program's own file, from /proc/self/exe.
std::string RunningExecutable();

bool IsValidUtf8(std::string_view text);
// Java names files by text: a path whose bytes are not UTF-8 cannot reach it
// unchanged. Throws JavaStartRefused naming the folder and what it is for.
void RequireUtf8Path(const std::string& path, const std::string& what);

}  // namespace Platform::Desktop
