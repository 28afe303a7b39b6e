#include "backends/desktop/desktop_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/interrupt_if_blocked.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::Desktop::AppFolders;
using Platform::Desktop::DefaultAppFolders;
using Platform::Desktop::DefaultDataDir;
using Platform::Desktop::DefaultDownloadsDir;
using Platform::Desktop::DefaultUserConfigPath;

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopPathsTest, DataDirFollowsXdgDataHomeWhenAbsolute) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/data/xdg", "/data/xdg/addonshelf"},
      {std::nullopt, "/home/alex/.local/share/addonshelf"},
      {"", "/home/alex/.local/share/addonshelf"},
      {"relative/dir", "/home/alex/.local/share/addonshelf"},
  };
  ScopedEnv home("HOME", "/home/alex");
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(DefaultDataDir(), c.expected) << c.xdgDataHome.value_or("(unset)");
  }
}

// Settings, log and staged add-ons each in the folder XDG gives its kind.
TEST(DesktopPathsTest, EachFolderFollowsItsXdgVariableWhenAbsolute) {
  struct Case {
    const char* variable;
    std::optional<std::string> value;
    std::string AppFolders::*folder;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME", "/x/data", &AppFolders::data, "/x/data/addonshelf"},
      {"XDG_DATA_HOME", std::nullopt, &AppFolders::data, "/home/alex/.local/share/addonshelf"},
      {"XDG_STATE_HOME", "/x/state", &AppFolders::state, "/x/state/addonshelf"},
      {"XDG_STATE_HOME", std::nullopt, &AppFolders::state, "/home/alex/.local/state/addonshelf"},
      {"XDG_STATE_HOME", "", &AppFolders::state, "/home/alex/.local/state/addonshelf"},
      {"XDG_STATE_HOME", "state", &AppFolders::state, "/home/alex/.local/state/addonshelf"},
      {"XDG_CACHE_HOME", "/x/cache", &AppFolders::cache, "/x/cache/addonshelf"},
      {"XDG_CACHE_HOME", std::nullopt, &AppFolders::cache, "/home/alex/.cache/addonshelf"},
      {"XDG_CACHE_HOME", "cache", &AppFolders::cache, "/home/alex/.cache/addonshelf"},
  };
  ScopedEnv home("HOME", "/home/alex");
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  ScopedEnv state("XDG_STATE_HOME", std::nullopt);
  ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
  for (const auto& c : cases) {
    ScopedEnv xdg(c.variable, c.value);
    EXPECT_EQ(DefaultAppFolders().*c.folder, c.expected)
        << c.variable << "=" << c.value.value_or("(unset)");
  }
}

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An earlier version's log and staged add-ons move to the state and cache
// folders once; whatever is already in the new place wins and nothing is
// deleted that has no copy.
TEST(DesktopPathsTest, TheOldLogAndStagedAddOnsMoveOnceToTheirNewFolders) {
  ScratchDir dir;
  const AppFolders folders{dir.File("data"), dir.File("state"), dir.File("cache")};
  dir.Write("data/settings.json", "{}");
  dir.Write("data/log.txt", "newest");
  dir.Write("data/log.1.txt", "older");
  dir.Write("data/log.2.txt", "oldest kept");
  dir.Write("data/addons/01_Castle.mcaddon", "castle");
  dir.Write("data/addons/02_Trees.mcpack", "old trees");
  dir.Write("cache/addons/02_Trees.mcpack", "new trees");

  std::string why;
  const auto moved = Platform::Desktop::MoveFromOldPlaces(folders, why);
  EXPECT_EQ(why, "");
  EXPECT_EQ(moved.size(), 4u);
  const struct {
    const char* file;
    std::optional<std::string> content;  // nullopt: absent
  } expected[] = {
      {"state/log.txt", "newest"},
      {"state/log.1.txt", "older"},
      {"state/log.2.txt", "oldest kept"},
      {"data/log.txt", std::nullopt},
      {"cache/addons/01_Castle.mcaddon", "castle"},
      {"cache/addons/02_Trees.mcpack", "new trees"},
      {"data/addons/02_Trees.mcpack", "old trees"},
      {"data/addons/01_Castle.mcaddon", std::nullopt},
      {"data/settings.json", "{}"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(std::filesystem::exists(dir.File(e.file)), e.content.has_value()) << e.file;
    if (e.content) {
      EXPECT_EQ(Slurp(dir.File(e.file)), *e.content) << e.file;
    }
  }
  // A second start finds nothing more to move.
  EXPECT_TRUE(Platform::Desktop::MoveFromOldPlaces(folders, why).empty());

  // With one folder for all (--data-dir), nothing moves at all.
  ScratchDir one;
  one.Write("log.txt", "log");
  one.Write("addons/a.mcpack", "a");
  EXPECT_TRUE(Platform::Desktop::MoveFromOldPlaces(Platform::Desktop::AppFoldersIn(one.path()), why)
                  .empty());
  EXPECT_TRUE(std::filesystem::exists(one.File("addons/a.mcpack")));
}

TEST(DesktopPathsTest, UserConfigFollowsXdgConfigHomeWhenAbsolute) {
  struct Case {
    std::optional<std::string> xdgConfigHome;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/etc/xdg-user", "/etc/xdg-user/addonshelf/config.json"},
      {std::nullopt, "/home/alex/.config/addonshelf/config.json"},
      {"relative", "/home/alex/.config/addonshelf/config.json"},
  };
  ScopedEnv home("HOME", "/home/alex");
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
    EXPECT_EQ(DefaultUserConfigPath(), c.expected) << c.xdgConfigHome.value_or("(unset)");
  }
}

TEST(DesktopPathsTest, DownloadsDirComesFromUserDirsWithHomeExpanded) {
  ScratchDir dir;
  ScopedEnv home("HOME", dir.path());
  ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
  ScopedEnv environment("XDG_DOWNLOAD_DIR", std::nullopt);
  struct Case {
    std::optional<std::string> userDirs;  // nullopt: no file
    std::string expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, dir.File("Downloads")},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
       dir.File("Téléchargements")},
      {"XDG_DOWNLOAD_DIR=\"/mnt/big disk/dl\"\n", "/mnt/big disk/dl"},
      {"XDG_DOWNLOAD_DIR=\"$HOME/with \\\"quote\\\"\"\n", dir.File("with \"quote\"")},
      {"XDG_DOWNLOAD_DIR=\"relative/dl\"\n", dir.File("Downloads")},
      {"XDG_DOWNLOAD_DIR=\"$HOMEWORK/dl\"\n", dir.File("Downloads")},
      {"XDG_DOWNLOAD_DIR=\"$HOME/unterminated\n", dir.File("Downloads")},
      {std::string("XDG_DOWNLOAD_DIR=\"/mnt/a\0b\"\n", 28), dir.File("Downloads")},
      {std::string("XDG_DOWNLOAD_DIR=\"/first\"\nXDG_DOWNLOAD_DIR=\"/x\0y\"\n", 50), "/first"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", dir.File("Downloads")},
  };
  for (const auto& c : cases) {
    std::remove(dir.File("config/user-dirs.dirs").c_str());
    if (c.userDirs) dir.Write("config/user-dirs.dirs", *c.userDirs);
    EXPECT_EQ(DefaultDownloadsDir(), c.expected) << c.userDirs.value_or("(no file)");
  }
  // A FIFO in the file's place is passed over at once, not waited on.
  std::remove(dir.File("config/user-dirs.dirs").c_str());
  ASSERT_EQ(::mkfifo(dir.File("config/user-dirs.dirs").c_str(), 0600), 0);
  // A blocking open fails here rather than hanging the test.
  const TestSupport::InterruptIfBlocked guard;
  EXPECT_EQ(DefaultDownloadsDir(), dir.File("Downloads"));
}

// The variable in the environment beats the file, as for xdg-user-dir; a
// relative one counts as unset.
TEST(DesktopPathsTest, DownloadDirFromTheEnvironmentBeatsUserDirs) {
  ScratchDir dir;
  ScopedEnv home("HOME", dir.path());
  ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
  dir.Write("config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/FromFile\"\n");
  const struct {
    std::optional<std::string> variable;
    std::string expected;
  } cases[] = {
      {"/mnt/dl", "/mnt/dl"},
      {std::nullopt, dir.File("FromFile")},
      {"", dir.File("FromFile")},
      {"relative/dl", dir.File("FromFile")},
  };
  for (const auto& c : cases) {
    ScopedEnv environment("XDG_DOWNLOAD_DIR", c.variable);
    EXPECT_EQ(DefaultDownloadsDir(), c.expected) << c.variable.value_or("(unset)");
  }
}

}  // namespace
