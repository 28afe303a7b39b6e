#include "backends/desktop/install/bedrock_file_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/work_tracker.h"
#include "support/launcher_fixture.h"
#include "support/scratch_dir.h"
#include "support/zip_writer.h"

namespace {

using DesktopTest::Launcher;
using DesktopTest::ScratchDir;
using Platform::FileOpenResult;
using Platform::Desktop::BedrockFileOpener;
using Platform::Desktop::BedrockLauncher;
using Outcome = FileOpenResult::Outcome;

TEST(BedrockFileOpenerTest, EachFileTakesTheRoadOfWhatIsInstalledNow) {
  using Road = FileOpenResult::Road;
  const std::string file = "/data/addons/01 Castle.mcaddon";
  const std::vector<std::string> flatpak = {DesktopTest::kFlatpakProgram,
                                            "run",
                                            "--command=mcpelauncher-ui-qt",
                                            "--file-forwarding",
                                            "io.mrarm.mcpelauncher",
                                            "@@u",
                                            "file:///data/addons/01%20Castle.mcaddon",
                                            "@@"};
  struct Case {
    const char* what;
    BedrockLauncher launcher;
    std::vector<std::string> configured;
    bool starts;
    std::vector<std::string> argv;
    Outcome outcome;
    Road road;
    std::string program;
  };
  const std::vector<Case> cases = {
      {"flatpak",
       Launcher(true, true, false, false),
       {},
       true,
       flatpak,
       Outcome::HandedOn,
       Road::Launcher,
       "mcpelauncher (Flatpak)"},
      {"native",
       Launcher(false, false, true, false),
       {},
       true,
       {DesktopTest::kUiProgram, file},
       Outcome::HandedOn,
       Road::Launcher,
       "mcpelauncher-ui-qt"},
      {"nothing found",
       Launcher(false, false, false, false),
       {},
       true,
       {"xdg-open", file},
       Outcome::HandedOn,
       Road::DesktopOpener,
       "xdg-open"},
      {"only the client: not told as the launcher",
       Launcher(false, false, false, true),
       {},
       true,
       {"xdg-open", file},
       Outcome::HandedOn,
       Road::DesktopOpener,
       "xdg-open"},
      {"configured",
       Launcher(false, false, true, false),
       {"my-opener", "-x"},
       true,
       {"my-opener", "-x", file},
       Outcome::HandedOn,
       Road::Command,
       "my-opener"},
      {"cannot start",
       Launcher(false, false, true, false),
       {},
       false,
       {DesktopTest::kUiProgram, file},
       Outcome::Failed,
       Road::Launcher,
       "mcpelauncher-ui-qt"},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> started;
    int detections = 0;
    BedrockFileOpener::Environment env;
    env.configuredCommand = c.configured;
    env.detect = [&] {
      ++detections;
      return c.launcher;
    };
    env.launch = [&](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return c.starts;
    };
    BedrockFileOpener opener(env);
    std::vector<FileOpenResult> results;
    opener.OpenFile(file, [&](FileOpenResult r) { results.push_back(r); });
    opener.OpenFile(file, {});
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{c.argv, c.argv})) << c.what;
    ASSERT_EQ(results.size(), 1u) << c.what;
    EXPECT_EQ(results[0].outcome, c.outcome) << c.what;
    EXPECT_EQ(results[0].road, c.road) << c.what;
    EXPECT_EQ(results[0].program, c.program) << c.what;
    if (c.outcome == Outcome::Failed) {
      EXPECT_EQ(results[0].failure, FileOpenResult::Failure::ProgramMissing) << c.what;
    }
    EXPECT_EQ(detections, 2) << c.what << ": looked again for the second file";
  }
}

TEST(BedrockFileOpenerTest, TheDataFolderRoadInstallsOnItsWorkerAndReportsWhereThePacksWent) {
  ScratchDir home;
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", home.path().c_str(), 1);

  const std::string game = home.File(".local/share/mcpelauncher/games/com.mojang");
  std::filesystem::create_directories(game);
  const std::string file = home.File("02_Lush_Trees.mcpack");
  TestSupport::WriteZipEntries(
      file, {{"manifest.json", TestSupport::PackManifestJson("c0000000-0000-4000-8000-00000000000c",
                                                             {1, 0, 0}, "Lush Trees", "resources")},
             {"textures/leaves.png", "leaves"}});

  BedrockFileOpener::Environment env;
  env.detect = [&] { return Launcher(false, false, false, true, game); };
  env.launch = [](const std::vector<std::string>& argv) -> bool {
    ADD_FAILURE() << "started " << argv.front();
    return false;
  };
  std::promise<FileOpenResult> reported;
  bool busyWhileReporting = false;
  {
    BedrockFileOpener opener(env);
    opener.OpenFile(file, [&](FileOpenResult r) {
      busyWhileReporting = Platform::WorkTracker::Busy();
      reported.set_value(std::move(r));
    });
  }  // waits for the install in progress
  auto future = reported.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  const FileOpenResult result = future.get();
  EXPECT_EQ(result.outcome, Outcome::Installed) << result.reason;
  EXPECT_EQ(result.installed, std::vector<std::string>{"Lush Trees (resource_packs)"});
  EXPECT_EQ(result.installedInto, std::vector<std::string>{"resource_packs"});
  EXPECT_EQ(result.folder, game);
  EXPECT_TRUE(std::filesystem::exists(game + "/resource_packs/Lush_Trees/textures/leaves.png"));
  EXPECT_TRUE(busyWhileReporting) << "the automation must not see the app idle before the report";
  EXPECT_FALSE(Platform::WorkTracker::Busy());

  if (oldHome) {
    ::setenv("HOME", savedHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

// Opens the file on the game-folder road and waits for its report.
FileOpenResult InstallIntoGameFolder(const std::string& file, const std::string& game) {
  BedrockFileOpener::Environment env;
  env.detect = [&] { return Launcher(false, false, false, false, game); };
  std::promise<FileOpenResult> reported;
  {
    BedrockFileOpener opener(env);
    opener.OpenFile(file, [&](FileOpenResult r) { reported.set_value(std::move(r)); });
  }  // waits for the install in progress
  return reported.get_future().get();
}

// What went wrong on the game-folder road is told in the user's terms.
TEST(BedrockFileOpenerTest, AGameFolderInstallThatDidNotHappenSaysWhy) {
  using Failure = FileOpenResult::Failure;
  ScratchDir dir;
  const std::string game = dir.File("games/com.mojang");
  std::filesystem::create_directories(game);
  const std::string pack = dir.File("a.mcpack");
  TestSupport::WriteZipEntries(
      pack, {{"manifest.json", TestSupport::PackManifestJson("c0000000-0000-4000-8000-00000000000d",
                                                             {1, 0, 0}, "Stones", "resources")}});
  const std::string noPack = dir.File("nothing.mcpack");
  TestSupport::WriteZipEntries(noPack, {{"readme.txt", "no manifest"}});

  FileOpenResult result = InstallIntoGameFolder(noPack, game);
  EXPECT_EQ(result.outcome, Outcome::Refused);
  EXPECT_EQ(result.failure, Failure::Damaged);
  EXPECT_EQ(result.road, FileOpenResult::Road::GameFolder);
  EXPECT_EQ(result.folder, game);

  if (::geteuid() != 0) {  // root writes anywhere
    ::chmod(game.c_str(), 0555);
    result = InstallIntoGameFolder(pack, game);
    ::chmod(game.c_str(), 0755);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.failure, Failure::NotWritable) << result.reason;
    EXPECT_EQ(result.folder, game);
    EXPECT_FALSE(std::filesystem::exists(game + "/resource_packs"));
  }

  result = InstallIntoGameFolder(pack, game);
  EXPECT_EQ(result.outcome, Outcome::Installed) << result.reason;
  EXPECT_EQ(result.failure, Failure::None);
}

// The launcher is run by the path its search found: with PATH's relative
// and empty entries first, a program planted in the current folder under
// the launcher's name never runs.
TEST(BedrockFileOpenerTest, APlantedLauncherInTheCurrentFolderNeverRuns) {
  ScratchDir dir;
  const std::string marker = dir.File("ran");
  auto writeProgram = [&](const std::string& name, const std::string& says) {
    dir.Write(name, "#!/bin/sh\necho " + says + " >> '" + marker + "'\n");
    ::chmod(dir.File(name).c_str(), 0755);
  };
  writeProgram("bin/mcpelauncher-ui-qt", "found");
  writeProgram("work/rel/mcpelauncher-ui-qt", "planted");
  writeProgram("work/mcpelauncher-ui-qt", "planted");
  std::filesystem::create_directories(dir.File("home"));

  const auto oldCwd = std::filesystem::current_path();
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name :
       {"PATH", "HOME", "XDG_DATA_HOME", "FLATPAK_SYSTEM_DIR", "FLATPAK_USER_DIR"}) {
    const char* value = std::getenv(name);
    saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  ::setenv("HOME", dir.File("home").c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("FLATPAK_SYSTEM_DIR", dir.File("no-flatpak").c_str(), 1);
  ::setenv("FLATPAK_USER_DIR", dir.File("no-flatpak").c_str(), 1);
  std::filesystem::current_path(dir.File("work"));
  const std::string systemPath = saved["PATH"].value_or("/usr/bin:/bin");
  for (const std::string& path :
       {"rel:" + dir.File("bin") + ":" + systemPath, ":" + dir.File("bin") + ":" + systemPath}) {
    SCOPED_TRACE(path);
    ::setenv("PATH", path.c_str(), 1);
    std::filesystem::remove(marker);
    BedrockFileOpener opener(BedrockFileOpener::Environment{});
    std::promise<FileOpenResult> reported;
    opener.OpenFile(dir.Write("a.mcpack", "zip"),
                    [&](FileOpenResult r) { reported.set_value(std::move(r)); });
    const FileOpenResult result = reported.get_future().get();
    EXPECT_EQ(result.outcome, Outcome::HandedOn) << result.reason;
    EXPECT_EQ(dir.Read("ran"), "found\n");
  }
  std::filesystem::current_path(oldCwd);
  for (const auto& [name, value] : saved) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

}  // namespace
