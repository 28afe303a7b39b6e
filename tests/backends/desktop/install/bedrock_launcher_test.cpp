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
  EXPECT_EQ(found.uiProgram, bin + "/mcpelauncher-ui-qt") << "the path found, to be run as is";
  EXPECT_EQ(found.clientProgram, "");

  search.pathVariable = "";
  dir.Write("flatpak/app/io.mrarm.mcpelauncher/current", "");
  search.flatpakAppDirs = {dir.File("nothing"), flatpak};
  found = DetectBedrockLauncher(search);
  EXPECT_TRUE(found.flatpakInstalled);
  EXPECT_EQ(found.flatpakProgram, "");
  EXPECT_FALSE(found.Found()) << "a flatpak that cannot be run reaches nothing";

  search.flatpakAppDirs = {};
  dir.Write("share/mcpelauncher/games/com.mojang/minecraftpe/options.txt", "");
  search.dataFolders = {dir.File("elsewhere"), data};
  found = DetectBedrockLauncher(search);
  EXPECT_TRUE(found.Found()) << "the data folder alone is enough to install into";
  EXPECT_EQ(found.dataFolder, data);
}

// Only a launcher that imports what it is given, or a game folder to unpack
// into, makes Minecraft count as installed: mcpelauncher-client only hands a
// file to a game it already runs.
TEST(BedrockLauncherTest, MinecraftCountsAsInstalledOnlyWhereARoadReachesIt) {
  const struct {
    const char* what;
    BedrockLauncher launcher;
    bool found;
  } cases[] = {
      {"nothing", Launcher(false, false, false, false), false},
      {"client only", Launcher(false, false, false, true), false},
      {"flatpak program without the flatpak", Launcher(false, true, false, true), false},
      {"flatpak without the flatpak program", Launcher(true, false, false, false), false},
      {"flatpak", Launcher(true, true, false, false), true},
      {"native launcher", Launcher(false, false, true, false), true},
      {"client and a game folder", Launcher(false, false, false, true, "/d"), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.launcher.Found(), c.found) << c.what;
}

TEST(BedrockLauncherTest, TheRoadFollowsWhatIsInstalledAndAConfiguredCommandWins) {
  using Kind = AutomaticInstallRoad::Kind;
  using Road = Platform::FileOpenResult::Road;
  // As the launcher's desktop entry has it: "@@u %U @@", URIs.
  const std::vector<std::string> flatpakCommand = {DesktopTest::kFlatpakProgram,
                                                   "run",
                                                   "--command=mcpelauncher-ui-qt",
                                                   "--file-forwarding",
                                                   "io.mrarm.mcpelauncher",
                                                   "@@u",
                                                   "%u",
                                                   "@@"};
  const std::vector<std::string> uiCommand = {DesktopTest::kUiProgram, "%f"};
  const std::vector<std::string> xdgOpen = {"xdg-open", "%f"};
  const std::vector<std::string> configured = {"/usr/local/bin/my-opener", "--import"};
  struct Case {
    const char* what;
    BedrockLauncher launcher;
    std::vector<std::string> configured;
    Kind kind;
    std::vector<std::string> command;
    std::string dataFolder;
    Road road;
    std::string program;
  };
  const std::vector<Case> cases = {
      {"nothing",
       Launcher(false, false, false, false),
       {},
       Kind::Command,
       xdgOpen,
       "",
       Road::DesktopOpener,
       "xdg-open"},
      {"flatpak",
       Launcher(true, true, false, false),
       {},
       Kind::Command,
       flatpakCommand,
       "",
       Road::Launcher,
       "mcpelauncher (Flatpak)"},
      {"flatpak first",
       Launcher(true, true, true, false, "/d"),
       {},
       Kind::Command,
       flatpakCommand,
       "",
       Road::Launcher,
       "mcpelauncher (Flatpak)"},
      {"flatpak without the flatpak program",
       Launcher(true, false, true, false),
       {},
       Kind::Command,
       uiCommand,
       "",
       Road::Launcher,
       "mcpelauncher-ui-qt"},
      {"native before the game folder",
       Launcher(false, false, true, false, "/d"),
       {},
       Kind::Command,
       uiCommand,
       "",
       Road::Launcher,
       "mcpelauncher-ui-qt"},
      {"client and game folder: the folder",
       Launcher(false, false, false, true, "/d"),
       {},
       Kind::DataFolder,
       {},
       "/d",
       Road::GameFolder,
       ""},
      {"game folder only",
       Launcher(false, false, false, false, "/d"),
       {},
       Kind::DataFolder,
       {},
       "/d",
       Road::GameFolder,
       ""},
      {"client only: the desktop's opener",
       Launcher(false, false, false, true),
       {},
       Kind::Command,
       xdgOpen,
       "",
       Road::DesktopOpener,
       "xdg-open"},
      {"configured", Launcher(true, true, false, false, "/d"), configured, Kind::Command,
       configured, "", Road::Command, "my-opener"},
  };
  for (const auto& c : cases) {
    const AutomaticInstallRoad road = ChooseAutomaticInstallRoad(c.launcher, c.configured);
    EXPECT_EQ(road.kind, c.kind) << c.what;
    EXPECT_EQ(road.command, c.command) << c.what;
    EXPECT_EQ(road.dataFolder, c.dataFolder) << c.what;
    EXPECT_EQ(road.road, c.road) << c.what;
    EXPECT_EQ(road.program, c.program) << c.what;
  }
}

TEST(BedrockLauncherTest, TheSearchNamesEverythingItLookedAt) {
  LauncherSearch search;
  search.pathVariable = "/usr/bin:relative::/bin";
  search.flatpakAppDirs = {"/var/lib/flatpak/app/io.mrarm.mcpelauncher"};
  search.dataFolders = {"/home/u/.local/share/mcpelauncher/games/com.mojang"};
  const std::string text = search.Describe();
  for (const char* part : {"mcpelauncher-ui-qt", "mcpelauncher-client", "flatpak", "/usr/bin:/bin",
                           "/var/lib/flatpak/app/io.mrarm.mcpelauncher",
                           "/home/u/.local/share/mcpelauncher/games/com.mojang"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }
  EXPECT_EQ(text.find("relative"), std::string::npos) << text;
}

}  // namespace
