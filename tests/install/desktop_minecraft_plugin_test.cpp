#include "backends/desktop/java/desktop_minecraft_plugin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/app_config.h"
#include "backends/desktop/desktop_paths.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/sha256.h"
#include "install/mc_plugin_callback.h"
#include "install/minecraft_plugin.h"
#include "platform/files.h"
#include "support/bridge_fixture.h"
#include "support/catalogue_fixtures.h"

namespace {

namespace fs = std::filesystem;
using Platform::JavaArgs;
using Platform::JavaObjectRef;
using Platform::Desktop::DesktopMinecraftPlugin;
using Template_28::Core::McPluginCallback;
using TestSupport::TempTree;

// The real file system, except that it can be told to give a wrong SHA-256
// for one file, as if the file changed between being hashed and being copied.
class MisreadingFileSystem final : public Platform::FileSystem {
 public:
  bool Exists(const std::string& path) const override { return real.Exists(path); }
  void Delete(const std::string& path) override { real.Delete(path); }
  void CreateDirectories(const std::string& path) override { real.CreateDirectories(path); }
  void CopyFileAtomically(const std::string& source, const std::string& destination) override {
    real.CopyFileAtomically(source, destination);
  }
  void CopyFileVerified(const std::string& source, const std::string& destination,
                        const std::string& expectedSha256) override {
    real.CopyFileVerified(source, destination, expectedSha256);
  }
  void Rename(const std::string& from, const std::string& to) override { real.Rename(from, to); }
  std::uint64_t FileSize(const std::string& path) const override { return real.FileSize(path); }
  std::string Sha256(const std::string& path) const override {
    return path == misread ? Platform::Sha256::Of("something else") : real.Sha256(path);
  }
  std::string ReadStart(const std::string& path, std::size_t count) const override {
    return real.ReadStart(path, count);
  }

  Platform::Desktop::DesktopFileSystem real;
  std::string misread;
};

// One report of the plugin: the error text (empty for success) and whether
// it came from a thread other than the caller's.
struct Report {
  std::string error;
  bool success = false;
  bool otherThread = false;
};

class DesktopPluginTest : public ::testing::Test {
 protected:
  DesktopPluginTest() {
    DesktopMinecraftPlugin::Environment env;
    env.files = &files;
    env.downloadsDir = home.str() + "/Downloads";
    env.applicationDirs = {home.str() + "/apps-a", home.str() + "/apps-b"};
    env.launch = [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    };
    plugin = std::make_unique<DesktopMinecraftPlugin>(env);
    callback = std::make_shared<McPluginCallback>();
    const auto caller = std::this_thread::get_id();
    callback->OnOperationSuccess = [this, caller] {
      reports.set_value({"", true, std::this_thread::get_id() != caller});
    };
    callback->OnOperationError = [this, caller](std::string error) {
      reports.set_value({error, false, std::this_thread::get_id() != caller});
    };
    plugin->CallStatic("SetCallbacks", {JavaObjectRef(callback)});
  }

  Report ApplyAndWait(const std::string& path, const std::string& saveName) {
    reports = {};
    auto future = reports.get_future();
    plugin->CallStatic("ApplyMod", {path, saveName, std::string("com.addonshelf.app.provider")});
    // A guard against a hang, not a speed check.
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "no report";
      return {};
    }
    return future.get();
  }

  std::vector<std::string> Downloads() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(home.path() / "Downloads")) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempTree home{"home"};
  MisreadingFileSystem files;
  std::vector<std::vector<std::string>> launched;
  std::unique_ptr<DesktopMinecraftPlugin> plugin;
  std::shared_ptr<McPluginCallback> callback;
  std::promise<Report> reports;
};

TEST_F(DesktopPluginTest, ApplyModSavesUnderTheSaveNameAndReportsFromItsOwnThread) {
  home.Write("data/addons/01_Castle.pack", "castle");
  const auto report = ApplyAndWait(home.str() + "/data/addons/01_Castle.pack", "Castle .pack");
  EXPECT_TRUE(report.success) << report.error;
  EXPECT_TRUE(report.otherThread);
  EXPECT_EQ(home.Read("Downloads/Castle .pack"), "castle");
  EXPECT_EQ(Downloads(), std::vector<std::string>{"Castle .pack"});
}

TEST_F(DesktopPluginTest, AnEmptySaveNameKeepsTheFilesOwnNameAndAnOldCopyIsReplaced) {
  home.Write("data/addons/05_Tower.mcpack", "new tower");
  home.Write("Downloads/05_Tower.mcpack", "an old tower that was longer");
  const auto report = ApplyAndWait(home.str() + "/data/addons/05_Tower.mcpack", "");
  EXPECT_TRUE(report.success) << report.error;
  EXPECT_EQ(home.Read("Downloads/05_Tower.mcpack"), "new tower");
  EXPECT_EQ(Downloads(), std::vector<std::string>{"05_Tower.mcpack"});
}

TEST_F(DesktopPluginTest, FailuresAreReportedThroughOnError) {
  home.Write("data/addons/01_Castle.pack", "castle");
  const std::string staged = home.str() + "/data/addons/01_Castle.pack";
  const struct {
    const char* what;
    std::string path;
    std::string saveName;
    const char* fragment;
  } cases[] = {
      {"save name climbs out", staged, "../Castle .pack", "plain file name"},
      {"save name has a folder", staged, "sub/Castle .pack", "plain file name"},
      {"save name is ..", staged, "..", "plain file name"},
      {"staged file missing", home.str() + "/data/addons/02_Absent.pack", "Absent .pack",
       "02_Absent.pack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto report = ApplyAndWait(c.path, c.saveName);
    EXPECT_FALSE(report.success);
    EXPECT_TRUE(report.otherThread);
    EXPECT_NE(report.error.find(c.fragment), std::string::npos) << report.error;
  }
  EXPECT_FALSE(fs::exists(home.path() / "Castle .pack"));
  if (fs::exists(home.path() / "Downloads")) {
    EXPECT_TRUE(Downloads().empty());
  }
}

TEST_F(DesktopPluginTest, AFolderThatCannotBeMadeIsReportedAsAnError) {
  home.Write("data/addons/01_Castle.pack", "castle");
  home.Write("Downloads", "a file where the folder should be");
  const auto report = ApplyAndWait(home.str() + "/data/addons/01_Castle.pack", "Castle .pack");
  EXPECT_FALSE(report.success);
  EXPECT_FALSE(report.error.empty());
}

TEST_F(DesktopPluginTest, ASavedCopyThatDoesNotMatchTheStagedFileIsAnErrorAndLeavesNothing) {
  home.Write("data/addons/01_Castle.pack", "castle");
  home.Write("Downloads/Castle .pack", "an earlier save");
  const std::string staged = home.str() + "/data/addons/01_Castle.pack";
  files.misread = staged;
  const auto report = ApplyAndWait(staged, "Castle .pack");
  EXPECT_FALSE(report.success);
  EXPECT_NE(report.error.find("SHA-256"), std::string::npos) << report.error;
  EXPECT_EQ(Downloads(), std::vector<std::string>{"Castle .pack"}) << "no temporary left";
  EXPECT_EQ(home.Read("Downloads/Castle .pack"), "an earlier save")
      << "a save that failed its check never takes the name";
}

TEST_F(DesktopPluginTest, ContractCallsWithWrongArgumentsThrow) {
  const struct {
    const char* method;
    JavaArgs args;
  } cases[] = {
      {"ApplyMod", {std::string("a"), std::string("b")}},
      {"ApplyMod", {std::string("a"), true, std::string("c")}},
      {"IsMcpeInstalled", {std::string("x")}},
      {"IsAppInstalled", {}},
      {"SetCallbacks", {std::make_shared<Platform::Desktop::InProcessJavaInstance>("x.Other")}},
      {"NoSuchMethod", {}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(plugin->CallStatic(c.method, c.args), Platform::JavaException) << c.method;
  }
  EXPECT_THROW(plugin->Construct({std::string("arg")}), Platform::JavaException);
  EXPECT_EQ(plugin->Construct({})->ClassName(), "com.mcpe.mcplugin.PluginMinecraft");
}

TEST_F(DesktopPluginTest, ApplicationsAreFoundByTheirDesktopFile) {
  home.Write("apps-b/org.example.Game.desktop", "[Desktop Entry]\n");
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
    EXPECT_EQ(Platform::JavaToBool(plugin->CallStatic("IsAppInstalled", {std::string(c.package)}),
                                   "IsAppInstalled"),
              c.installed)
        << c.package;
  }
  plugin->CallStatic("OpenAppByName", {std::string("org.example.Other")});
  EXPECT_TRUE(launched.empty());
  plugin->CallStatic("OpenAppByName", {std::string("org.example.Game")});
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{
                          {"gio", "launch", home.str() + "/apps-b/org.example.Game.desktop"}}));
}

TEST(DesktopPluginOptions, MinecraftDetectionCanBeOverridden) {
  TempTree home("home");
  Platform::Desktop::DesktopFileSystem files;
  for (bool value : {true, false}) {
    DesktopMinecraftPlugin::Environment env;
    env.files = &files;
    env.downloadsDir = home.str();
    env.minecraftInstalled = value;
    DesktopMinecraftPlugin plugin(env);
    EXPECT_EQ(Platform::JavaToBool(plugin.CallStatic("IsMcpeInstalled", {}), "IsMcpeInstalled"),
              value);
  }
}

// The plugin written in Java reads the same options from its activity.
TEST(DesktopPluginOptions, TheJavaPluginGetsTheSameOptionsAsExtras) {
  using Extras = std::map<std::string, std::string>;
  const struct {
    const char* config;
    Extras extras;
  } cases[] = {
      {R"({"installer": {"downloadsDir": "/srv/addons"}})",
       Extras{{"downloadsDir", "/srv/addons"}}},
      {R"({"installer": {"downloadsDir": "/srv/addons", "minecraftInstalled": true}})",
       Extras{{"downloadsDir", "/srv/addons"}, {"minecraftInstalled", "true"}}},
      {R"({"installer": {"downloadsDir": "/srv/addons", "minecraftInstalled": false}})",
       Extras{{"downloadsDir", "/srv/addons"}, {"minecraftInstalled", "false"}}},
      {R"({})", Extras{{"downloadsDir", Platform::Desktop::DefaultDownloadsDir()}}},
  };
  for (const auto& c : cases) {
    Platform::Desktop::AppConfig config;
    Platform::Desktop::ApplyConfigLayer(Platform::JsonDocument::Parse(c.config, "config.json"),
                                        config);
    // And where to look for the launcher: where the app itself looks.
    Extras expected = c.extras;
    expected.merge(Platform::Desktop::LauncherSearchExtras(
        Platform::Desktop::LauncherSearch::FromEnvironment()));
    EXPECT_EQ(Platform::Desktop::JavaPluginExtras(config.plugin), expected) << c.config;
  }
}

// The bridge and the desktop plugin together: a manual install ends with the
// add-on in the downloads folder under its save name and a report on the
// registered callback.
TEST(DesktopPluginThroughTheBridge, AManualInstallLandsInTheDownloadsFolder) {
  TestSupport::BridgeFixture f;
  TempTree downloads("downloads");
  DesktopMinecraftPlugin::Environment env;
  env.files = &f.files;
  env.downloadsDir = downloads.str() + "/nested/Downloads";
  auto plugin = std::make_shared<DesktopMinecraftPlugin>(env);
  f.java.RegisterClass(DesktopMinecraftPlugin::kClassName, plugin);
  f.Package("01_Castle.pack", "castle");

  auto* bridge = Template_28::Core::MinecraftPlugin::Instance();
  std::promise<std::string> outcome;
  bridge->SetCallbacks([&] { outcome.set_value("success"); },
                       [&](std::string e) { outcome.set_value("error: " + e); });
  bridge->AddModFromAppManually("01_Castle.pack", "Castle .pack", Platform::Sha256::Of("castle"));
  auto future = outcome.get_future();
  // Staging hands over to ApplyMod in a frame.
  ASSERT_TRUE(f.RunUntil(
      [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(future.get(), "success");
  EXPECT_EQ(downloads.Read("nested/Downloads/Castle .pack"), "castle");
  // Saved without a second copy where the folders share a file system.
  struct stat staged {
  }, saved{};
  ASSERT_EQ(::stat((f.AddonsPath() + "01_Castle.pack").c_str(), &staged), 0);
  ASSERT_EQ(::stat((downloads.str() + "/nested/Downloads/Castle .pack").c_str(), &saved), 0);
  if (staged.st_dev == saved.st_dev) {
    EXPECT_EQ(staged.st_ino, saved.st_ino);
  }
}

}  // namespace
