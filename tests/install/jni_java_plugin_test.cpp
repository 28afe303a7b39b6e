// The plugin written in Java against the in-process one: the same calls
// through the Java bridge interface, the same outcomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/install/bedrock_launcher.h"
#include "backends/desktop/java/desktop_minecraft_plugin.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "engine/work_tracker.h"
#include "install/mc_plugin_callback.h"
#include "support/catalogue_fixtures.h"
#include "support/jni_fixture.h"

namespace {

namespace fs = std::filesystem;
using Platform::JavaArgs;
using Platform::JavaObjectRef;
using Platform::JavaValue;
using Platform::Desktop::DesktopMinecraftPlugin;
using Template_28::Core::McPluginCallback;
using TestSupport::TempTree;

// The parameter of both suites: Native runs the C++ plugin registered with an in-process bridge,
// Jni the Java one behind a JniFixture.
enum class Kind { Native, Jni };

// The result also ends the test names, where gtest accepts only letters, digits and underscores,
// so a new kind needs a name of that form.
std::string NameOf(Kind kind) {
  return kind == Kind::Native ? "Native" : "Jni";
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Kind;
// failure messages then show "Jni" and not a raw value.
void PrintTo(Kind kind, std::ostream* os) {
  *os << NameOf(kind);
}

// One outcome as the callback delivered it. The defaults describe a failure with no text on the
// calling thread, which is what ApplyAndWait returns when no report came.
struct Report {
  bool success = false;
  std::string error;
  bool otherThread = false;
};

// A stand-in for gio: records its arguments, one per line.
std::string WriteRecordingLauncher(const TempTree& home) {
  const std::string script = home.str() + "/launcher.sh";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before it is made executable and run. The script appends with >>, so the arguments of
  // successive launches pile up in one log. The folder is put between single quotes and must not
  // contain one itself.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << home.str()
                        << "/launched.log'; done\n";
  // A file made by ofstream has no execute permission, and the launch would fail without it.
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

// Waits until no worker of the app has work left; the bound only keeps a
// failure from hanging.
void WaitUntilIdle() {
  // At most 30000 sleeps of 1 ms, so a stuck worker costs about half a minute or a little more
  // before the check below fails.
  for (int i = 0; i < 30000 && Platform::WorkTracker::Busy(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(Platform::WorkTracker::Busy());
}

// One plugin, set up as the installer bridge sets it up (constructor, then
// "Init" with the activity), reached only through its Java bridge.
class PluginUnderTest {
 public:
  struct Settings {
    std::string downloadsDir;
    std::vector<std::string> applicationDirs;
    std::optional<bool> minecraftInstalled;
    std::optional<Platform::Desktop::LauncherSearch> launcherSearch;
  };

  PluginUnderTest(Kind kind, const TempTree& home, const Settings& settings)
      : kind_(kind), home_(home) {
    if (kind == Kind::Native) {
      DesktopMinecraftPlugin::Environment env;
      env.files = &files_;
      env.downloadsDir = settings.downloadsDir;
      env.applicationDirs = settings.applicationDirs;
      env.minecraftInstalled = settings.minecraftInstalled;
      env.launcherSearch = settings.launcherSearch;
      env.launch = [this](const std::vector<std::string>& argv) {
        std::lock_guard lock(mutex_);
        nativeLaunches_.emplace_back(argv.begin() + 1, argv.end());
        return true;
      };
      auto bridge = std::make_unique<Platform::Desktop::InProcessJavaBridge>();
      bridge->RegisterClass(DesktopMinecraftPlugin::kClassName,
                            std::make_shared<DesktopMinecraftPlugin>(env));
      bridge_ = std::move(bridge);
    } else {
      std::map<std::string, std::string> extras{{"downloadsDir", settings.downloadsDir},
                                                {"appLauncher", WriteRecordingLauncher(home)}};
      std::string dirs;
      for (const auto& dir : settings.applicationDirs) dirs += (dirs.empty() ? "" : ":") + dir;
      if (!dirs.empty()) extras["applicationDirs"] = dirs;
      if (settings.minecraftInstalled) {
        extras["minecraftInstalled"] = *settings.minecraftInstalled ? "true" : "false";
      }
      if (settings.launcherSearch) {
        extras.merge(Platform::Desktop::LauncherSearchExtras(*settings.launcherSearch));
      }
      jni_ = std::make_unique<TestSupport::JniFixture>(extras);
    }
    plugin_ = bridge().NewObject(DesktopMinecraftPlugin::kClassName, {});
    Call("Init", {bridge().CurrentActivity()});
  }

  // The object reference goes first, while the bridge that made it still exists.
  ~PluginUnderTest() {
    plugin_.reset();
    // Both finish the saves already asked for before they go.
    bridge_.reset();
    jni_.reset();
  }

  // The constructor fills exactly one of jni_ and bridge_, so a null jni_ means that bridge_ is
  // set.
  Platform::JavaBridge& bridge() { return jni_ ? jni_->bridge() : *bridge_; }
  JavaValue Call(const std::string& method, const JavaArgs& args) {
    return bridge().CallStatic(*plugin_, method, args);
  }

  // Each launch's arguments after the program.
  std::vector<std::vector<std::string>> Launches() {
    // A launch may still be in the hands of a worker; reading the record before the work is done
    // could miss it.
    WaitUntilIdle();
    if (kind_ == Kind::Native) {
      std::lock_guard lock(mutex_);
      return nativeLaunches_;
    }
    std::vector<std::vector<std::string>> out;
    // With no launch there is no log file; the first getline then fails and the result is empty.
    std::ifstream in(home_.str() + "/launched.log");
    // Lines are taken in pairs, as a launch is expected to have two arguments, such as "launch"
    // and the desktop file. A launch with another number of arguments would shift every pair after
    // it.
    std::string verb, file;
    while (std::getline(in, verb) && std::getline(in, file)) out.push_back({verb, file});
    return out;
  }

 private:
  Kind kind_;
  // Only a reference: the TempTree has to outlive this object, which JavaPluginTest ensures by
  // declaring home before plugin.
  const TempTree& home_;
  Platform::Desktop::DesktopFileSystem files_;
  std::unique_ptr<Platform::JavaBridge> bridge_;
  std::unique_ptr<TestSupport::JniFixture> jni_;
  JavaObjectRef plugin_;
  // Guards nativeLaunches_, which the launch function fills and Launches copies.
  std::mutex mutex_;
  std::vector<std::vector<std::string>> nativeLaunches_;
};

class JavaPluginTest : public ::testing::TestWithParam<Kind> {
 protected:
  JavaPluginTest() {
    plugin = std::make_unique<PluginUnderTest>(
        GetParam(), home,
        PluginUnderTest::Settings{home.str() + "/Downloads",
                                  {home.str() + "/apps-a", home.str() + "/apps-b"},
                                  std::nullopt,
                                  std::nullopt});
    callback = std::make_shared<McPluginCallback>();
    const auto caller = std::this_thread::get_id();
    callback->OnOperationSuccess = [this, caller] {
      Add({true, "", std::this_thread::get_id() != caller});
    };
    callback->OnOperationError = [this, caller](std::string error) {
      Add({false, error, std::this_thread::get_id() != caller});
    };
    plugin->Call("SetCallbacks", {JavaObjectRef(callback)});
  }

  // Runs on whichever thread reports. The lock covers the push, and the notification wakes a test
  // waiting in WaitForReports.
  void Add(Report report) {
    std::lock_guard lock(mutex);
    reports.push_back(std::move(report));
    arrived.notify_all();
  }

  // Waits for the count of reports; the bound only keeps a failure from hanging.
  std::vector<Report> WaitForReports(std::size_t count) {
    std::unique_lock lock(mutex);
    // The condition is tested before sleeping and after each wake-up, so reports that arrived
    // earlier count and a spurious wake-up does no harm.
    if (!arrived.wait_for(lock, std::chrono::seconds(30),
                          [&] { return reports.size() >= count; })) {
      ADD_FAILURE() << "only " << reports.size() << " of " << count << " reports";
    }
    // A copy of all reports so far. It can hold more than count, and after a timeout fewer, so
    // callers check the size before they index.
    return reports;
  }

  // Counts the reports first and then waits for one more: with 2 already there it waits for 3 and
  // returns the one at index 2. This holds only while no earlier save is still to report.
  Report ApplyAndWait(const std::string& path, const std::string& saveName) {
    const std::size_t before = WaitForReports(0).size();
    plugin->Call("ApplyMod", {path, saveName, std::string("com.addonshelf.app.provider")});
    const auto all = WaitForReports(before + 1);
    return all.size() > before ? all[before] : Report{};
  }

  std::vector<std::string> Downloads() const {
    std::vector<std::string> names;
    // directory_iterator throws on a missing folder; a save that never made it counts as no
    // downloads.
    if (!fs::exists(home.path() / "Downloads")) return names;
    for (const auto& e : fs::directory_iterator(home.path() / "Downloads")) {
      names.push_back(e.path().filename().string());
    }
    // The iteration order of a directory is unspecified, so the names are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared first and so destroyed last, since the plugin keeps a reference to it.
  TempTree home{"plugin-home"};
  Platform::LogCapture log;
  std::unique_ptr<PluginUnderTest> plugin;
  std::shared_ptr<McPluginCallback> callback;
  // Guards reports; arrived is signalled after each addition.
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Report> reports;
};

TEST_P(JavaPluginTest, ApplyModSavesUnderTheSaveNameAndReportsFromAThreadOfItsOwn) {
  home.Write("data/addons/01_Castle.pack", "castle");
  // The second name has two- and three-byte UTF-8 characters, which must survive the conversion to
  // a Java string and on to a file name. Both rounds read the same staged file, so the first save
  // must leave it in place.
  for (const std::string saveName : {"Castle .pack", "Ch\xC3\xA2teau \xE2\x9C\xA8 .pack"}) {
    SCOPED_TRACE(saveName);
    const auto report = ApplyAndWait(home.str() + "/data/addons/01_Castle.pack", saveName);
    EXPECT_TRUE(report.success) << report.error;
    EXPECT_TRUE(report.otherThread);
    EXPECT_EQ(home.Read("Downloads/" + saveName), "castle");
  }
  EXPECT_EQ(Downloads(),
            (std::vector<std::string>{"Castle .pack", "Ch\xC3\xA2teau \xE2\x9C\xA8 .pack"}))
      << "no temporary is left";
}

TEST_P(JavaPluginTest, AnEmptySaveNameKeepsTheFilesOwnNameAndAnOldCopyIsReplaced) {
  home.Write("data/addons/05_Tower.mcpack", "new tower");
  // The old copy has 28 bytes and the new one 9; writing over it without truncating would leave
  // the old tail behind.
  home.Write("Downloads/05_Tower.mcpack", "an old tower that was longer");
  const auto report = ApplyAndWait(home.str() + "/data/addons/05_Tower.mcpack", "");
  EXPECT_TRUE(report.success) << report.error;
  EXPECT_EQ(home.Read("Downloads/05_Tower.mcpack"), "new tower");
  EXPECT_EQ(Downloads(), std::vector<std::string>{"05_Tower.mcpack"});
}

TEST_P(JavaPluginTest, FailuresAreReportedThroughOnError) {
  home.Write("data/addons/01_Castle.pack", "castle");
  home.Write("data/addons/folder.pack/inside", "a folder, not a file");
  const std::string staged = home.str() + "/data/addons/01_Castle.pack";
  // In the first four cases the staged file is good and only the save name is wrong; in the last
  // two it is the other way round. Only a fragment of each message is compared, so the two plugins
  // may word the rest differently.
  const struct {
    const char* what;
    std::string path;
    std::string saveName;
    const char* fragment;
  } cases[] = {
      {"save name climbs out", staged, "../Castle .pack", "plain file name"},
      {"save name has a folder", staged, "sub/Castle .pack", "plain file name"},
      {"save name is ..", staged, "..", "plain file name"},
      {"save name has a control character", staged, "Cas\ttle .pack", "plain file name"},
      {"staged file missing", home.str() + "/data/addons/02_Absent.pack", "Absent .pack",
       "02_Absent.pack"},
      {"staged path is a folder", home.str() + "/data/addons/folder.pack", "Folder .pack",
       "folder.pack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Even a bad save name comes back as a report from another thread; an exception out of
    // ApplyMod itself would end the test here.
    const auto report = ApplyAndWait(c.path, c.saveName);
    EXPECT_FALSE(report.success);
    EXPECT_TRUE(report.otherThread);
    EXPECT_NE(report.error.find(c.fragment), std::string::npos) << report.error;
  }
  // Where "../Castle .pack" would land when resolved from Downloads.
  EXPECT_FALSE(fs::exists(home.path() / "Castle .pack"));
  EXPECT_TRUE(Downloads().empty()) << "nothing, not even a temporary, is left";
}

// Failures only the plugin written in Java can meet.
class JavaOnlyPluginTest : public JavaPluginTest {};

TEST_P(JavaOnlyPluginTest, AnyFailureOfTheSaveIsReportedNeverLeftToEndTheWorker) {
  // Java refuses a path with a NUL outright (InvalidPathException, not an
  // IOException); the C++ plugin's file calls stop reading at the NUL.
  home.Write("data/addons/01_Castle.pack", "castle");
  // The NUL is added as a one-character string, because a literal converted from a C string would
  // end at it. The "x" puts it in the middle of the path.
  const std::string path = home.str() + "/data/addons/01_Castle.pack" + std::string(1, '\0') + "x";
  const auto report = ApplyAndWait(path, "Castle .pack");
  EXPECT_FALSE(report.success);
  EXPECT_NE(report.error.find("Nul character"), std::string::npos) << report.error;
  EXPECT_TRUE(Downloads().empty());
}

TEST_P(JavaPluginTest, ADownloadsFolderThatCannotBeMadeIsReportedAsAnError) {
  home.Write("data/addons/01_Castle.pack", "castle");
  // A plain file holds the name, so no directory can be created there.
  home.Write("Downloads", "a file where the folder should be");
  const auto report = ApplyAndWait(home.str() + "/data/addons/01_Castle.pack", "Castle .pack");
  EXPECT_FALSE(report.success);
  EXPECT_NE(report.error.find(home.str() + "/Downloads"), std::string::npos) << report.error;
}

TEST_P(JavaPluginTest, SavesReportInTheOrderTheyWereAskedFor) {
  for (int i = 0; i < 5; ++i) {
    // All five are queued without waiting in between. Each names a different absent file, so the
    // number in its error shows which call it answers.
    plugin->Call("ApplyMod", {home.str() + "/absent-" + std::to_string(i) + ".pack",
                              std::string("x.pack"), std::string("p")});
  }
  const auto all = WaitForReports(5);
  // Stops the test after a timeout, before the loop would index past the end.
  ASSERT_EQ(all.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(all[i].error.find("absent-" + std::to_string(i)), std::string::npos) << all[i].error;
  }
}

TEST_P(JavaPluginTest, ContractCallsWithWrongArgumentsThrow) {
  // In turn: an argument too few, a bool in place of the save name, an argument too many, none at
  // all, an object that is no callback, and an unknown method. These throw at the caller, unlike a
  // save that fails, which is reported later.
  const struct {
    const char* method;
    JavaArgs args;
  } cases[] = {
      {"ApplyMod", {std::string("a"), std::string("b")}},
      {"ApplyMod", {std::string("a"), true, std::string("c")}},
      {"IsMcpeInstalled", {std::string("x")}},
      {"IsAppInstalled", {}},
      {"SetCallbacks", {plugin->bridge().CurrentActivity()}},
      {"NoSuchMethod", {}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(plugin->Call(c.method, c.args), Platform::JavaException) << c.method;
  }
  EXPECT_THROW(plugin->bridge().NewObject(DesktopMinecraftPlugin::kClassName, {std::string("arg")}),
               Platform::JavaException);
}

TEST_P(JavaPluginTest, ApplicationsAreFoundByTheirDesktopFileAndOpened) {
  // Lies in the second of the two folders, so the search has to go on past the first.
  home.Write("apps-b/org.example.Game.desktop", "[Desktop Entry]\n");
  // This file really exists, so the answer false for "-rf" shows that the name itself is refused.
  // The same goes for "../apps-b/org.example.Game", which would reach a real file from apps-a.
  home.Write("apps-a/-rf.desktop", "[Desktop Entry]\n");
  const struct {
    const char* package;
    bool installed;
  } cases[] = {
      {"org.example.Game", true},
      {"org.example.Other", false},
      {"../apps-b/org.example.Game", false},
      {"-rf", false},
      {"", false},
      {"a/b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::JavaToBool(plugin->Call("IsAppInstalled", {std::string(c.package)}),
                                   "IsAppInstalled"),
              c.installed)
        << c.package;
  }
  plugin->Call("OpenAppByName", {std::string("org.example.Other")});
  EXPECT_TRUE(log.Contains("No installed application org.example.Other to open"));
  plugin->Call("OpenAppByName", {std::string("org.example.Game")});
  // Comparing the whole list also shows that the failed attempt above launched nothing.
  EXPECT_EQ(plugin->Launches(), (std::vector<std::vector<std::string>>{
                                    {"launch", home.str() + "/apps-b/org.example.Game.desktop"}}));
}

TEST_P(JavaPluginTest, AReportWithNoCallbackOrAFailingOneIsLogged) {
  home.Write("data/addons/01_Castle.pack", "castle");
  // A null takes away the callback registered by the fixture. No report can be waited for after
  // that, hence WaitUntilIdle below.
  plugin->Call("SetCallbacks", {JavaValue{}});
  plugin->Call("ApplyMod", {home.str() + "/data/addons/01_Castle.pack", std::string("Castle .pack"),
                            std::string("p")});
  WaitUntilIdle();
  EXPECT_TRUE(log.Contains("ApplyMod finished with no callback registered: saved"));
  plugin->Call("ApplyMod", {home.str() + "/data/addons/absent.pack", std::string("Absent .pack"),
                            std::string("p")});
  WaitUntilIdle();
  EXPECT_TRUE(log.Contains("ApplyMod finished with no callback registered: failed: "));
  EXPECT_EQ(home.Read("Downloads/Castle .pack"), "castle");

  auto failing = std::make_shared<McPluginCallback>();
  // Thrown on the thread that reports; it has to be caught and logged there, as an exception
  // leaving a thread's function ends the process.
  failing->OnOperationSuccess = [] { throw std::runtime_error("the handler broke"); };
  plugin->Call("SetCallbacks", {JavaObjectRef(failing)});
  plugin->Call("ApplyMod", {home.str() + "/data/addons/01_Castle.pack", std::string("Again .pack"),
                            std::string("p")});
  WaitUntilIdle();
  EXPECT_TRUE(log.Contains("ApplyMod's report failed: the handler broke"));
}

TEST_P(JavaPluginTest, MinecraftIsDetectedUnlessConfigured) {
  // A machine of its own: the launcher's program on PATH, its game folder,
  // its flatpak; or nothing of it.
  home.Write("machine/bin/mcpelauncher-ui-qt", "#!/bin/sh\n");
  fs::permissions(home.path() / "machine/bin/mcpelauncher-ui-qt", fs::perms::owner_all);
  // The client alone only hands a file to a game it already runs.
  home.Write("machine/client/mcpelauncher-client", "#!/bin/sh\n");
  fs::permissions(home.path() / "machine/client/mcpelauncher-client", fs::perms::owner_all);
  home.Write("machine/bin/mcpelauncher-notes", "not the launcher");
  home.Write("machine/games/com.mojang/options.txt", "");
  home.Write("machine/flatpak/app/io.mrarm.mcpelauncher/current", "");
  home.Write("machine/flatpakbin/flatpak", "#!/bin/sh\n");
  fs::permissions(home.path() / "machine/flatpakbin/flatpak", fs::perms::owner_all);
  home.Write("machine/empty/README", "");
  const std::string machine = home.str() + "/machine";
  auto search = [&](std::string path, std::vector<std::string> flatpak,
                    std::vector<std::string> data) {
    return Platform::Desktop::LauncherSearch{std::move(path), std::move(flatpak), std::move(data)};
  };
  const struct {
    const char* what;
    std::optional<bool> setting;
    Platform::Desktop::LauncherSearch where;
    bool expected;
  } cases[] = {
      {"configured installed", true, search(machine + "/empty", {}, {}), true},
      {"configured absent", false, search(machine + "/bin", {}, {}), false},
      {"its program on PATH", std::nullopt,
       search(machine + "/empty:relative/bin:" + machine + "/bin", {}, {}), true},
      {"only the client on PATH", std::nullopt, search(machine + "/client", {}, {}), false},
      {"its game folder", std::nullopt, search("", {}, {machine + "/games/com.mojang"}), true},
      {"its flatpak", std::nullopt,
       search(machine + "/flatpakbin", {machine + "/flatpak/app/io.mrarm.mcpelauncher"}, {}), true},
      {"its flatpak without the program to run it", std::nullopt,
       search("", {machine + "/flatpak/app/io.mrarm.mcpelauncher"}, {}), false},
      {"nothing of it", std::nullopt,
       search(machine + "/empty:relative", {machine + "/none"}, {machine + "/games/none"}), false},
  };
  for (const auto& c : cases) {
    PluginUnderTest other(
        GetParam(), home,
        PluginUnderTest::Settings{home.str() + "/Downloads", {}, c.setting, c.where});
    EXPECT_EQ(Platform::JavaToBool(other.Call("IsMcpeInstalled", {}), "IsMcpeInstalled"),
              c.expected)
        << c.what;
  }
}

TEST_P(JavaPluginTest, NamesOutsideAsciiAreSavedIntoAFolderNamedOutsideAscii) {
  // Also run in the C locale, where the JVM would otherwise name files in ASCII.
  const std::string folder =
      home.str() + "/\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8";
  PluginUnderTest other(GetParam(), home, PluginUnderTest::Settings{folder, {}, true, {}});
  other.Call("SetCallbacks", {JavaObjectRef(callback)});
  home.Write("data/addons/\xC3\xA9t\xC3\xA9.pack", "summer");
  const std::string saveName = "Ch\xC3\xA2teau \xE2\x9C\xA8 .pack";
  const std::size_t before = WaitForReports(0).size();
  other.Call("ApplyMod", {home.str() + "/data/addons/\xC3\xA9t\xC3\xA9.pack", saveName,
                          std::string("com.addonshelf.app.provider")});
  const auto all = WaitForReports(before + 1);
  ASSERT_GT(all.size(), before);
  EXPECT_TRUE(all[before].success) << all[before].error;
  std::ifstream in(fs::path(folder) / saveName);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(saved.str(), "summer");
}

// What a Java plugin reports through the callback proxy arrives unchanged; a
// null or empty error text is still a failure, with no reason given.
TEST(JavaCallbackReports, AnErrorTextArrivesUnchangedAndNullIsAFailureWithNoReason) {
  TestSupport::JniFixture f;
  std::vector<std::string> errors;
  int successes = 0;
  auto callback = std::make_shared<McPluginCallback>();
  callback->OnOperationSuccess = [&] { ++successes; };
  callback->OnOperationError = [&](std::string error) { errors.push_back(std::move(error)); };
  const JavaObjectRef asObject = callback;
  const JavaObjectRef storm = f.bridge().NewObject("com.addonshelf.probe.ReportStorm", {});
  // Ordinary text, empty text, null, and text with a four-byte UTF-8 character. Java keeps that
  // last one as two UTF-16 units, and JNI's modified UTF-8 encodes it differently from standard
  // UTF-8, so a plain copy of the bytes would not match.
  for (const JavaValue& message :
       {JavaValue(std::string("No space left on device")), JavaValue(std::string()), JavaValue{},
        JavaValue(std::string("d\xC3\xA9j\xC3\xA0 \xF0\x9F\x92\xBE"))}) {
    f.bridge().CallStatic(*storm, "reportError", {asObject, message});
  }
  // Read with no wait or lock, so each report has to have arrived by the time reportError returns.
  // Null and empty text both end up as an empty string.
  EXPECT_EQ(errors, (std::vector<std::string>{"No space left on device", "", "",
                                              "d\xC3\xA9j\xC3\xA0 \xF0\x9F\x92\xBE"}));
  EXPECT_EQ(successes, 0);
}

INSTANTIATE_TEST_SUITE_P(Bridges, JavaPluginTest, ::testing::Values(Kind::Native, Kind::Jni),
                         [](const auto& row) { return NameOf(row.param); });
INSTANTIATE_TEST_SUITE_P(Bridges, JavaOnlyPluginTest, ::testing::Values(Kind::Jni),
                         [](const auto& row) { return NameOf(row.param); });

}  // namespace
