#include "backends/desktop/install/bedrock_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/launcher_fixture.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::Launcher;
using DesktopTest::ScratchDir;
using Platform::Desktop::AutomaticInstallRoad;
using Platform::Desktop::BedrockLauncher;
using Platform::Desktop::ChooseAutomaticInstallRoad;
using Platform::Desktop::DetectBedrockLauncher;
using Platform::Desktop::LauncherSearch;

TEST(BedrockLauncherTest, IsFoundOnPathAsFlatpakOrByItsDataFolder) {
  ScratchDir dir;
  const std::string bin = dir.File("bin");
  const std::string flatpak = dir.File("flatpak/app/io.mrarm.mcpelauncher");
  const std::string data = dir.File("share/mcpelauncher/games/com.mojang");
  dir.Write("bin/mcpelauncher-ui-qt", "#!/bin/sh\n");
  dir.Write("plain/mcpelauncher-client", "not executable");
  dir.Write("flatpak/app/other.app/files", "");

  LauncherSearch search;
  EXPECT_FALSE(DetectBedrockLauncher(search).Found());
  search.pathVariable = dir.File("plain") + ":relative:";
  search.flatpakAppDirs = {dir.File("flatpak/app/x")};
  search.dataFolders = {data};
  EXPECT_FALSE(DetectBedrockLauncher(search).Found());
  search.pathVariable = bin;
  EXPECT_FALSE(DetectBedrockLauncher(search).Found()) << "found a file that is not executable";

  ::chmod(dir.File("bin/mcpelauncher-ui-qt").c_str(), 0755);
  search.pathVariable = "/nonexistent:" + bin;
  BedrockLauncher found = DetectBedrockLauncher(search);
  EXPECT_TRUE(found.Found());
  EXPECT_TRUE(found.uiOnPath);
  EXPECT_FALSE(found.clientOnPath);

  search.pathVariable = "";
  dir.Write("flatpak/app/io.mrarm.mcpelauncher/current", "");
  search.flatpakAppDirs = {dir.File("nothing"), flatpak};
  found = DetectBedrockLauncher(search);
  EXPECT_TRUE(found.flatpakInstalled);
  EXPECT_FALSE(found.flatpakOnPath);

  search.flatpakAppDirs = {};
  dir.Write("share/mcpelauncher/games/com.mojang/minecraftpe/options.txt", "");
  search.dataFolders = {dir.File("elsewhere"), data};
  found = DetectBedrockLauncher(search);
  EXPECT_TRUE(found.Found()) << "the data folder alone is enough to install into";
  EXPECT_EQ(found.dataFolder, data);
}

TEST(BedrockLauncherTest, TheRoadFollowsWhatIsInstalledAndAConfiguredCommandWins) {
  using Kind = AutomaticInstallRoad::Kind;
  const std::vector<std::string> flatpakCommand = {"flatpak",
                                                   "run",
                                                   "--command=mcpelauncher-ui-qt",
                                                   "--file-forwarding",
                                                   "io.mrarm.mcpelauncher",
                                                   "@@",
                                                   "%f",
                                                   "@@"};
  const std::vector<std::string> uiCommand = {"mcpelauncher-ui-qt", "%f"};
  const std::vector<std::string> xdgOpen = {"xdg-open", "%f"};
  const std::vector<std::string> configured = {"my-opener", "--import"};
  struct Case {
    const char* what;
    BedrockLauncher launcher;
    std::vector<std::string> configured;
    Kind kind;
    std::vector<std::string> command;
    std::string dataFolder;
  };
  const std::vector<Case> cases = {
      {"nothing", Launcher(false, false, false, false), {}, Kind::Command, xdgOpen, ""},
      {"flatpak", Launcher(true, true, false, false), {}, Kind::Command, flatpakCommand, ""},
      {"flatpak first", Launcher(true, true, true, false), {}, Kind::Command, flatpakCommand, ""},
      {"flatpak without the flatpak program",
       Launcher(true, false, true, false),
       {},
       Kind::Command,
       uiCommand,
       ""},
      {"native", Launcher(false, false, true, false, "/d"), {}, Kind::Command, uiCommand, ""},
      {"client and data folder",
       Launcher(false, false, false, true, "/d"),
       {},
       Kind::DataFolder,
       {},
       "/d"},
      {"data folder only",
       Launcher(false, false, false, false, "/d"),
       {},
       Kind::DataFolder,
       {},
       "/d"},
      {"client only", Launcher(false, false, false, true), {}, Kind::Command, xdgOpen, ""},
      {"configured", Launcher(true, true, false, false, "/d"), configured, Kind::Command,
       configured, ""},
  };
  for (const auto& c : cases) {
    const AutomaticInstallRoad road = ChooseAutomaticInstallRoad(c.launcher, c.configured);
    EXPECT_EQ(road.kind, c.kind) << c.what;
    EXPECT_EQ(road.command, c.command) << c.what;
    EXPECT_EQ(road.dataFolder, c.dataFolder) << c.what;
  }
}

}  // namespace
