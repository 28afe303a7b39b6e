#include "backends/desktop/install/bedrock_file_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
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
  const std::string file = "/data/addons/01_Castle.mcaddon";
  const std::vector<std::string> flatpak = {"flatpak",
                                            "run",
                                            "--command=mcpelauncher-ui-qt",
                                            "--file-forwarding",
                                            "io.mrarm.mcpelauncher",
                                            "@@",
                                            file,
                                            "@@"};
  struct Case {
    const char* what;
    BedrockLauncher launcher;
    std::vector<std::string> configured;
    bool starts;
    std::vector<std::string> argv;
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"flatpak", Launcher(true, true, false, false), {}, true, flatpak, Outcome::HandedOn},
      {"native",
       Launcher(false, false, true, false),
       {},
       true,
       {"mcpelauncher-ui-qt", file},
       Outcome::HandedOn},
      {"nothing found",
       Launcher(false, false, false, false),
       {},
       true,
       {"xdg-open", file},
       Outcome::HandedOn},
      {"configured",
       Launcher(false, false, true, false),
       {"my-opener", "-x"},
       true,
       {"my-opener", "-x", file},
       Outcome::HandedOn},
      {"cannot start",
       Launcher(false, false, true, false),
       {},
       false,
       {"mcpelauncher-ui-qt", file},
       Outcome::Failed},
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
    std::vector<Outcome> outcomes;
    opener.OpenFile(file, [&](FileOpenResult r) { outcomes.push_back(r.outcome); });
    opener.OpenFile(file, {});
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{c.argv, c.argv})) << c.what;
    EXPECT_EQ(outcomes, std::vector{c.outcome}) << c.what;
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

}  // namespace
