#include "backends/desktop/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::Desktop::AtomicFile;

// What the seam saw, in order, and which call is made to fail.
std::vector<std::string> seen;
std::string failing;  // "fsync file", "rename" or "fsync folder"
int failWith = 0;

int RecordingFsync(int fd) {
  struct stat info {};
  ::fstat(fd, &info);
  const std::string call = S_ISDIR(info.st_mode) ? "fsync folder" : "fsync file";
  seen.push_back(call);
  if (call == failing) {
    errno = failWith;
    return -1;
  }
  return ::fsync(fd);
}

int RecordingRename(const char* from, const char* to) {
  seen.push_back("rename");
  if (failing == "rename") {
    errno = failWith;
    return -1;
  }
  return ::rename(from, to);
}

constexpr AtomicFile::SystemCalls kRecording{RecordingFsync, RecordingRename};

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    failing.clear();
    failWith = 0;
  }
  ScratchDir dir;
};

// The new content reaches the disk before the name points at it, and the
// folder's entry after: a power cut at any point leaves the old file or the
// whole new one.
TEST_F(AtomicFileTest, ACommitFlushesTheDataThenRenamesThenFlushesTheFolder) {
  const std::string destination = dir.Write("settings.json", "old");
  {
    AtomicFile file(destination, kRecording);
    file.Write("new", 3);
    file.Commit();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
  EXPECT_EQ(dir.Read("settings.json"), "new");
  EXPECT_EQ(dir.List(), std::set<std::string>{"settings.json"});
}

// A commit that fails before its rename leaves the destination as it was and
// no temporary, and says what failed with the error's code.
TEST_F(AtomicFileTest, AFailedFlushOrRenameKeepsTheOldFileAndLeavesNoTemporary) {
  const struct {
    const char* call;
    int error;
    const char* says;
    std::vector<std::string> calls;
  } cases[] = {
      {"fsync file", EIO, "Could not flush", {"fsync file"}},
      {"fsync file", ENOSPC, "Could not flush", {"fsync file"}},
      {"rename", EXDEV, "Could not replace", {"fsync file", "rename"}},
      {"rename", EACCES, "Could not replace", {"fsync file", "rename"}},
  };
  for (const auto& c : cases) {
    SetUp();
    failing = c.call;
    failWith = c.error;
    const std::string destination = dir.Write("settings.json", "old");
    try {
      AtomicFile file(destination, kRecording);
      file.Write("new", 3);
      file.Commit();
      ADD_FAILURE() << c.call << " failed, yet the commit went through";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), c.error) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.says) + " " + destination + ": ", 0), 0u)
          << e.what();
    }
    EXPECT_EQ(seen, c.calls) << c.call;
    EXPECT_EQ(dir.Read("settings.json"), "old") << c.call;
    EXPECT_EQ(dir.List(), std::set<std::string>{"settings.json"}) << c.call;
  }
}

// The folder's flush is best effort (some file systems refuse it): the new
// file is in place all the same.
TEST_F(AtomicFileTest, ARefusedFolderFlushStillCommits) {
  failing = "fsync folder";
  failWith = EINVAL;
  const std::string destination = dir.Write("settings.json", "old");
  AtomicFile file(destination, kRecording);
  file.Write("new", 3);
  EXPECT_NO_THROW(file.Commit());
  EXPECT_EQ(dir.Read("settings.json"), "new");
}

}  // namespace
