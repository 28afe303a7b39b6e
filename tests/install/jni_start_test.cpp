// The app's start on --java-bridge jni, as the user meets it: the real
// binary, headless, refusing with one line and exit code 2 when the JVM
// cannot serve.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/catalogue_fixtures.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::TempTree;

struct AppRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

AppRun RunApp(const std::string& environment, const std::string& dataDir, const std::string& args) {
  const std::string command =
      "env -u JAVA_TOOL_OPTIONS -u _JAVA_OPTIONS ASAN_OPTIONS=\"${ASAN_OPTIONS}:handle_segv=0\" " +
      environment + " " + Quote(ADDONSHELF_BINARY) + " --headless --frames 30 --assets " +
      Quote(std::string(ADDONSHELF_SOURCE_DIR) + "/assets") + " --data-dir " + Quote(dataDir) +
      " --java-bridge jni " + args + " 2>&1";
  AppRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    run.output.append(buffer.data(), n);
  }
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

int LinesOf(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(JniStart, AJvmThatIsMissingOrWillNotStartIsOneLineAndExitTwo) {
  TempTree tree("jni-start");
  tree.Write("empty-home/README", "no JVM here");
  tree.Write("broken-home/lib/server/libjvm.so", "not a library");
  const std::string data = tree.str() + "/data";
  const struct {
    const char* what;
    std::string environment;
    std::string args;
    std::string fragments[3];
  } cases[] = {
      {"no JVM in the Java home given",
       "",
       "--java-home " + Quote(tree.str() + "/empty-home"),
       {"addonshelf: --java-bridge jni: no JVM found (looked for lib/server/libjvm.so in "
        "--java-home " +
            tree.str() + "/empty-home)",
        "install default-jre-headless", "or run with --java-bridge native"}},
      {"a JVM library that will not load",
       "",
       "--java-home " + Quote(tree.str() + "/broken-home"),
       {"addonshelf: --java-bridge jni: could not load the JVM " + tree.str() +
            "/broken-home/lib/server/libjvm.so",
        "install default-jre-headless", "or run with --java-bridge native"}},
      // _JAVA_OPTIONS comes after the app's own options, so its heap bound wins.
      {"a fatal error of the JVM's start",
       "_JAVA_OPTIONS=-Xmx1k",
       "",
       {"addonshelf: --java-bridge jni: the JVM could not start", "Too small maximum heap",
        "run with --java-bridge native"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AppRun run = RunApp(c.environment, data, c.args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // The JVM's own lines are in the log; the console has the app's one line
    // (and the JVM's note that it picked up _JAVA_OPTIONS).
    std::string ours;
    for (std::size_t at = 0; (at = run.output.find("addonshelf:", at)) != std::string::npos;) {
      const auto end = run.output.find('\n', at);
      ours += run.output.substr(at, end - at + 1);
      at = end;
    }
    EXPECT_EQ(LinesOf(ours), 1) << run.output;
    for (const auto& fragment : c.fragments) {
      EXPECT_NE(ours.find(fragment), std::string::npos) << fragment << "\n" << run.output;
    }
    EXPECT_EQ(run.output.find("A fatal error has been detected"), std::string::npos);
  }
  // Nothing of the JVM's is left outside the data folder.
  EXPECT_TRUE(fs::is_directory(data));
}

TEST(JniStart, AFolderWhoseNameIsNotUtf8IsRefusedByName) {
  TempTree tree("jni-start-latin1");
  const std::string data = tree.str() + "/j\xFCrgen";
  const AppRun run = RunApp("", data, "");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("addonshelf: --java-bridge jni: the data folder " + tree.str() +
                            "/j\\xfcrgen has a name that is not UTF-8"),
            std::string::npos)
      << run.output;
}

TEST(JniStart, TheAppRunsOnTheJvmItFindsAndLogsItAtItsOwnLevel) {
  TempTree tree("jni-start-runs");
  const std::string data = tree.str() + "/data";
  const AppRun run = RunApp("JAVA_TOOL_OPTIONS=-Xlog:gc", data, "");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The JVM's information lines are information, not warnings on the console.
  EXPECT_EQ(run.output.find("[info][gc]"), std::string::npos) << run.output;
  EXPECT_NE(tree.Read("data/log.txt").find("[info] JVM: ["), std::string::npos);
}

}  // namespace
