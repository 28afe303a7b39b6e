// The whole app on --java-bridge jni when the Java side is slow or the app
// crashes: the real binary, headless, driven by a script on the manual
// install road, started in a folder of its own as the user's desktop starts
// it in their home.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/catalogue_fixtures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using TestSupport::TempTree;

constexpr const char* kSaved = "Castle_Builder .mcaddon";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// From start to the manual save asked, by frames alone: a "wait" would wait
// for the Java side, which these tests hold back or keep busy.
constexpr const char* kToTheManualSave = R"(frames 450
tap MainMenu/modsButton
frames 30
tap ModSelectScrollViewItem_0/descriptionButton
frames 30
tap AppDescriptionScreen_0/installButton
frames 30
tap WatchAdScreen/yesButton
frames 30
expect-active InstallScreen
tap InstallScreen/installModManuallyButton
frames 60
expect-active SavingScreen
)";

// One run of the app in a scratch tree: data/, downloads/, cwd/ (its current
// folder, which must stay empty), the script and its output beside them.
class AppRun {
 public:
  AppRun(const TempTree& tree, const std::string& script, const std::vector<std::string>& args,
         const std::vector<std::string>& environment = {})
      : tree_(tree) {
    fs::create_directories(tree.path() / "cwd");
    fs::create_directories(tree.path() / "downloads");
    const nlohmann::json config = {
        {"ads", {{"simulated", {{"fill", 0}}}}},
        {"installer", {{"downloadsDir", Downloads()}, {"minecraftInstalled", true}}}};
    tree.Write("config.json", config.dump());
    std::string text = Replace(script, "${ROOT}", tree.str());
    text = Replace(text, "${DATA}", Data());
    tree.Write("run.script", Replace(text, "${DOWNLOADS}", Downloads()));

    std::vector<std::string> argv = {
        ADDONSHELF_BINARY, "--headless",
        "--seed",          "7",
        "--assets",        std::string(ADDONSHELF_SOURCE_DIR) + "/assets",
        "--data-dir",      Data(),
        "--config",        tree.str() + "/config.json",
        "--java-bridge",   "jni",
        "--script",        tree.str() + "/run.script"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=handle_segv=0";
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("JAVA_TOOL_OPTIONS=", 0) == 0 || entry.rfind("_JAVA_OPTIONS=", 0) == 0 ||
          entry.rfind("XDG_CONFIG_HOME=", 0) == 0) {
        continue;
      }
      // The JVM handles SIGSEGV itself; ASan must leave it to it.
      if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
        asan = entry + ":handle_segv=0";
        continue;
      }
      env.push_back(entry);
    }
    env.push_back(asan);
    env.push_back("XDG_CONFIG_HOME=" + tree.str() + "/config");
    env.insert(env.end(), environment.begin(), environment.end());

    std::vector<char*> argp, envp;
    for (auto& arg : argv) argp.push_back(arg.data());
    argp.push_back(nullptr);
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string output = tree.str() + "/output.txt";
    const std::string cwd = tree.str() + "/cwd";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    const int error = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      pid_ = 0;
      ADD_FAILURE() << "could not start " << argv[0];
      return;
    }
    // A core dump is the system's to write, where its settings say; these
    // runs make none.
    const rlimit noCore{0, 0};
    ::prlimit(pid_, RLIMIT_CORE, &noCore, nullptr);
  }
  ~AppRun() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  std::string Data() const { return tree_.str() + "/data"; }
  std::string Downloads() const { return tree_.str() + "/downloads"; }
  pid_t pid() const { return pid_; }

  // Waits for the run to end; its wait status.
  int Wait() {
    if (pid_ > 0 && status_ < 0) ::waitpid(pid_, &status_, 0);
    return status_;
  }
  // Waits, with a bound that only keeps a failure from hanging, until the
  // file exists; false if the run ended first.
  bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 120000; ++i) {
      if (fs::exists(path)) return true;
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) return fs::exists(path);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  std::string Output() const { return tree_.Read("output.txt"); }
  std::string Log() const { return tree_.Read("data/log.txt"); }
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  const TempTree& tree_;
  pid_t pid_ = 0;
  int status_ = -1;
};

std::string TestJar(const std::string& name) {
  return std::string(ADDONSHELF_TEST_JAVA_DIR) + "/" + name;
}

TEST(JniApp, AManualSaveAskedWhileTheJvmStartsWaitsWithTheSavingPopup) {
  TempTree tree("jni-app-held");
  // The JVM is held in its start until the screenshot of the waiting popup
  // has been taken. The pictures before it give the staging (a worker's
  // copy) real time while no frame runs; once it is done, the frames after
  // it must go on with the JVM still held: a main thread that waited for the
  // Java side there would wait for good.
  std::string script = kToTheManualSave;
  for (int i = 0; i < 10; ++i)
    script += "screenshot \"${ROOT}/shots/" + std::to_string(i) + ".png\"\n";
  script += R"(expect-file "${DATA}/addons/01_Castle_Builder.mcaddon"
frames 120
expect-active SavingScreen
expect-no-file "${ROOT}/jvm-up"
expect-no-file "${DOWNLOADS}/Castle_Builder .mcaddon"
screenshot "${ROOT}/waiting.png"
wait 1
expect-file "${ROOT}/jvm-up"
expect-inactive SavingScreen
expect-active InstallScreenResult
expect-active UniversalMessage
expect-file "${DOWNLOADS}/Castle_Builder .mcaddon"
)";
  AppRun app(tree, script, {},
             {"JAVA_TOOL_OPTIONS=-javaagent:" + TestJar("slow-start.jar") + "=" + tree.str() +
              "/waiting.png," + tree.str() + "/jvm-up"});
  const int status = app.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << app.Output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << app.Output();
  EXPECT_EQ(app.Log().find("did not answer"), std::string::npos) << app.Log();
}

TEST(JniApp, ASaveThatOutlastsTheGraceDoesNotHoldTheQuitBack) {
  TempTree tree("jni-app-slow-save");
  // The wait gives the save up to 10 s of the app's idle wait (frames as
  // fast as they come: the popup's own time limit passes meanwhile), then
  // the script ends and the app quits with the save still running.
  const std::string script = std::string(kToTheManualSave) + R"(wait 1
expect-file "${DOWNLOADS}/Castle_Builder .mcaddon.begun"
expect-no-file "${DOWNLOADS}/Castle_Builder .mcaddon"
)";
  AppRun app(tree, script, {"--java-classpath", TestJar("slow-plugin.jar")});
  const int status = app.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << app.Output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << app.Output();
  const std::string log = app.Log();
  EXPECT_NE(log.find("Waiting up to 5000 ms for the Java side's work: slow saving " +
                     std::string(kSaved)),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("The Java side's work is still running and is left behind: slow saving " +
                     std::string(kSaved)),
            std::string::npos)
      << log;
  // The save writes its file 20 s after it began: the app was gone before.
  EXPECT_EQ(app.FilesIn(app.Downloads()), std::vector<std::string>{std::string(kSaved) + ".begun"});
}

TEST(JniApp, ACrashWritesItsReportIntoTheDataFolderAndNothingElsewhere) {
  TempTree tree("jni-app-crash");
  // The app is still busy (the slow save) when the fault comes.
  const std::string script = std::string(kToTheManualSave) + "wait 1\n";
  AppRun app(tree, script, {"--java-classpath", TestJar("slow-plugin.jar")});
  ASSERT_TRUE(app.WaitForFile(app.Downloads() + "/" + kSaved + ".begun")) << app.Output();
  // A fault anywhere in the process, as a stray pointer in the app's own code
  // would raise it: the JVM's handler takes it, as it takes every SIGSEGV.
  ASSERT_EQ(::kill(app.pid(), SIGSEGV), 0);
  const int status = app.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << app.Output();
  EXPECT_EQ(WTERMSIG(status), SIGABRT) << app.Output();

  const std::string report = "jvm-crash-" + std::to_string(app.pid()) + ".log";
  EXPECT_TRUE(fs::is_regular_file(app.Data() + "/" + report)) << app.Output();
  EXPECT_NE(app.Output().find("addonshelf: the app ended with a fatal error; the JVM's report: " +
                              app.Data() + "/" + report),
            std::string::npos)
      << app.Output();
  EXPECT_EQ(app.FilesIn(tree.str() + "/cwd"), std::vector<std::string>{});
  EXPECT_EQ(app.FilesIn(app.Downloads()), std::vector<std::string>{std::string(kSaved) + ".begun"});
  EXPECT_EQ(app.FilesIn(tree.str()),
            (std::vector<std::string>{"config.json", "cwd", "data", "downloads", "output.txt",
                                      "run.script"}));
}

}  // namespace
