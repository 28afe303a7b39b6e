// The start-up clean-up after a crash: only the app's own abandoned
// temporaries go; everything else in the folders stays.
#include "backends/desktop/storage/stale_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backends/desktop/storage/atomic_file.h"
#include "platform/files.h"
#include "support/interrupt_if_blocked.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using DesktopTest::ScratchDir;
using Platform::Desktop::AtomicFile;
using Platform::Desktop::RemoveStaleTemporaries;

// Writes destination's temporary in a child process that then dies without
// any clean-up, as a kill -9 mid-save would leave it.
void CrashWhileWriting(const std::string& destination) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* file = new AtomicFile(destination);  // never destroyed: the crash
    file->Write("half of the", 11);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(TemporaryNameTest, TellsOurTemporariesFromEveryoneElses) {
  const std::string made = fs::path(Platform::TemporaryNameFor("/data/settings.json")).filename();
  const struct {
    std::string name;
    bool ours;
  } cases[] = {
      {made, true},
      {"Castle .pack.addonshelf-tmp-0123456789ab", true},
      {"settings.json.addonshelf-tmp-0123456789a", false},    // one digit short
      {"settings.json.addonshelf-tmp-0123456789abc", false},  // one too many
      {"settings.json.addonshelf-tmp-0123456789AB", false},   // we write lowercase
      {"settings.json.addonshelf-tmp-0123456789ag", false},
      {".addonshelf-tmp-0123456789ab", false},  // no real name before the mark
      {"settings.json.tmp-0123456789ab", false},
      {"settings.json.tmp", false},
      {"report.pdf.crdownload", false},
      {"report.pdf.part", false},
      {"settings.json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::IsTemporaryName(c.name), c.ours) << c.name;
  EXPECT_NE(Platform::TemporaryNameFor("/a/b"), Platform::TemporaryNameFor("/a/b"));
}

TEST(StaleTemporariesTest, AfterACrashOnlyOurAbandonedTemporariesGo) {
  ScratchDir data;
  ScratchDir downloads;
  const std::string addons = data.File("addons");
  fs::create_directories(addons);

  // What crashed writers left: the settings file's, a staged add-on's and a
  // manual save's temporaries.
  CrashWhileWriting(data.File("settings.json"));
  CrashWhileWriting(addons + "/01_Castle.mcpack");
  CrashWhileWriting(downloads.File("Castle .mcpack"));
  // A writer that is still at work: its temporary must survive.
  AtomicFile live(downloads.File("Tower .mcpack"));
  live.Write("in progress", 11);
  const std::string liveName = fs::path(live.tempPath()).filename();

  // Everything that is not ours, or not a file, or not abandoned.
  data.Write("settings.json", "{}");
  data.Write("settings.json.tmp-0123456789ab", "an older naming, not ours to judge");
  downloads.Write("report.pdf.crdownload", "another program's download");
  downloads.Write("notes.txt.addonshelf-tmp-0123456789AB", "look-alike");
  downloads.Write("Castle .mcpack", "the user's finished save");
  downloads.Write("sub/Old .mcpack.addonshelf-tmp-0123456789ab", "below the folder");
  fs::create_directory(downloads.File("folder.addonshelf-tmp-0123456789ab"));
  downloads.Write("target.txt", "a link's target");
  fs::create_symlink(downloads.File("target.txt"),
                     downloads.File("link.addonshelf-tmp-0123456789ab"));
  ASSERT_EQ(::mkfifo(downloads.File("pipe.addonshelf-tmp-0123456789ab").c_str(), 0600), 0);
  // A blocking open fails here rather than hanging the test.
  const TestSupport::InterruptIfBlocked guard;
  // Locked by another process that still runs (this one, through another
  // descriptor): the lock, not the name, tells a live writer.
  const std::string held = data.Write("held.addonshelf-tmp-0123456789ab", "someone's");
  const int heldFd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(heldFd, LOCK_EX), 0);
  // The Java plugin's writer holds a record lock instead, as Java's
  // FileChannel.lock takes it.
  const std::string recordHeld =
      downloads.Write("Tower .mcpack.addonshelf-tmp-0123456789ab", "the Java plugin's");
  const int recordFd = ::open(recordHeld.c_str(), O_RDWR | O_CLOEXEC);
  struct flock writeLock {};
  writeLock.l_type = F_WRLCK;
  writeLock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(recordFd, F_SETLK, &writeLock), 0);

  // What should be left: everything but the three the crashes left.
  auto withoutCrashed = [](const std::string& folder, const std::string& crashedFile) {
    std::set<std::string> names = Names(folder);
    int erased = 0;
    for (auto it = names.begin(); it != names.end();) {
      const bool crashed = it->rfind(crashedFile + ".addonshelf-tmp-", 0) == 0;
      erased += crashed;
      it = crashed ? names.erase(it) : std::next(it);
    }
    EXPECT_EQ(erased, 1) << crashedFile;
    return names;
  };
  const auto dataAfter = withoutCrashed(data.path(), "settings.json");
  const auto addonsAfter = withoutCrashed(addons, "01_Castle.mcpack");
  const auto downloadsAfter = withoutCrashed(downloads.path(), "Castle .mcpack");

  // A folder named twice is cleaned once.
  EXPECT_EQ(RemoveStaleTemporaries({data.path(), addons, downloads.path(), addons}), 3);

  EXPECT_EQ(Names(data.path()), dataAfter);
  EXPECT_EQ(Names(addons), addonsAfter);
  EXPECT_EQ(Names(downloads.path()), downloadsAfter);
  EXPECT_TRUE(Names(downloads.path()).count(liveName));
  EXPECT_EQ(downloads.Read("target.txt"), "a link's target");
  EXPECT_EQ(downloads.Read("Castle .mcpack"), "the user's finished save");

  // The live writer is undisturbed and finishes normally.
  live.Commit();
  EXPECT_EQ(downloads.Read("Tower .mcpack"), "in progress");
  ::close(heldFd);
  ::close(recordFd);
  EXPECT_EQ(RemoveStaleTemporaries({data.path(), downloads.path()}), 2)
      << "unlocked, they are abandoned";
  EXPECT_EQ(RemoveStaleTemporaries(data.File("no such folder")), 0);
}

}  // namespace
