#include "backends/desktop/desktop_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/interrupt_if_blocked.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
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

}  // namespace
