#include "backends/desktop/storage/desktop_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/desktop/storage/stale_temporaries.h"
#include "engine/sha256.h"
#include "platform/files.h"
#include "support/interrupt_if_blocked.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::IsPlainFileName;
using Platform::Desktop::DesktopFileSystem;

TEST(IsPlainFileNameTest, AcceptsOnlyNamesThatStayInTheirFolder) {
  struct Case {
    std::string name;
    bool plain;
  };
  const std::vector<Case> cases = {
      {"addon.mcpack", true},
      {"Name With Spaces (2).zip", true},
      {".hidden", true},
      {"ünïcødé.mcworld", true},
      {"", false},
      {".", false},
      {"..", false},
      {"a..b", false},
      {"../etc", false},
      {"a/b", false},
      {"/abs", false},
      {"a\\b", false},
      {std::string("a\0b", 3), false},
      {"line\nbreak", false},
      {"tab\there", false},
      {"del\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
}

std::string RandomBytes(std::size_t size) {
  std::mt19937 engine(static_cast<unsigned>(size));
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(engine());
  return bytes;
}

class DesktopFileSystemTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  DesktopFileSystem files;
};

TEST_F(DesktopFileSystemTest, CopyReplacesTheDestinationWithTheWholeSourceAndLeavesNoTemporary) {
  // Empty, tiny, and across several 1 MiB buffer boundaries.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{(3 << 20) + 123}}) {
    const std::string content = RandomBytes(size);
    const std::string source = dir.Write("source.bin", content);
    const std::string destination = dir.Write("destination.bin", "old content");

    files.CopyFileAtomically(source, destination);

    EXPECT_EQ(dir.Read("destination.bin"), content) << size;
    EXPECT_EQ(dir.List(), (std::set<std::string>{"source.bin", "destination.bin"})) << size;
    EXPECT_EQ(files.FileSize(destination), size);
  }
}

TEST_F(DesktopFileSystemTest, FailedCopyThrowsNamingTheFileAndLeavesTheDestinationAlone) {
  const std::string destination = dir.Write("destination.bin", "old content");
  dir.Write("folder/inner.txt", "x");
  struct Case {
    std::string source;
    std::string destination;
    std::string named;
  };
  const std::vector<Case> cases = {
      {dir.File("missing.bin"), destination, dir.File("missing.bin")},
      {dir.File("folder"), destination, dir.File("folder")},
      {destination, dir.File("no/such/folder/copy.bin"), dir.File("no/such/folder/copy.bin")},
  };
  for (const auto& c : cases) {
    try {
      files.CopyFileAtomically(c.source, c.destination);
      ADD_FAILURE() << "no exception copying " << c.source;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    EXPECT_EQ(dir.Read("destination.bin"), "old content");
    EXPECT_EQ(dir.List(), (std::set<std::string>{"destination.bin", "folder"}));
  }
}

TEST_F(DesktopFileSystemTest, BasicOperationsWorkAndFailuresNameTheFile) {
  const std::string nested = dir.File("a/b/c");
  files.CreateDirectories(nested);
  EXPECT_TRUE(files.Exists(nested));

  const std::string from = dir.Write("a/b/c/file.tmp", "12345");
  const std::string to = dir.File("a/b/c/file.zip");
  files.Rename(from, to);
  EXPECT_FALSE(files.Exists(from));
  EXPECT_EQ(files.FileSize(to), 5u);

  files.Delete(to);
  EXPECT_FALSE(files.Exists(to));
  EXPECT_NO_THROW(files.Delete(to));  // already gone is fine

  EXPECT_THROW(files.FileSize(to), std::runtime_error);
  EXPECT_THROW(files.Rename(to, dir.File("x")), std::runtime_error);
  EXPECT_THROW(files.Delete(dir.File("a")), std::runtime_error);  // not empty
  dir.Write("plain", "file");
  try {
    files.CreateDirectories(dir.File("plain/sub"));
    ADD_FAILURE() << "created a folder under a file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(dir.File("plain/sub")), std::string::npos) << e.what();
  }
}

// The verified copy takes the destination's name only when the copy reads
// back as the expected content.
TEST_F(DesktopFileSystemTest, VerifiedCopyTakesTheNameOnlyWhenItsHashMatches) {
  const std::string content = RandomBytes((2 << 20) + 7);
  const std::string source = dir.Write("source.bin", content);
  std::string flipped = Platform::Sha256::Of(content);
  flipped[0] = flipped[0] == 'a' ? 'b' : 'a';
  std::string upper = Platform::Sha256::Of(content);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    const char* what;
    std::string sha256;
    bool matches;
  } cases[] = {
      {"its own hash", Platform::Sha256::Of(content), true},
      {"its own hash in capitals", upper, true},
      {"one digit off", flipped, false},
      {"the hash of nothing", Platform::Sha256::Of(""), false},
      {"not a hash at all", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string destination = dir.Write("destination.bin", "old content");
    if (c.matches) {
      files.CopyFileVerified(source, destination, c.sha256);
      EXPECT_EQ(dir.Read("destination.bin"), content);
    } else {
      EXPECT_THROW(files.CopyFileVerified(source, destination, c.sha256), Platform::IntegrityError);
      EXPECT_EQ(dir.Read("destination.bin"), "old content");
    }
    EXPECT_EQ(dir.List(), (std::set<std::string>{"source.bin", "destination.bin"}))
        << "no temporary left";
  }
}

TEST_F(DesktopFileSystemTest, HashAndStartOfAFileAreReadAndOnlyRegularFilesAreRead) {
  const std::string content = RandomBytes(1 << 20 | 3);
  const std::string file = dir.Write("file.bin", content);
  EXPECT_EQ(files.Sha256(file), Platform::Sha256::Of(content));
  EXPECT_EQ(files.ReadStart(file, 4), content.substr(0, 4));
  EXPECT_EQ(files.ReadStart(dir.Write("short", "PK"), 4), "PK");
  EXPECT_EQ(files.ReadStart(dir.Write("empty", ""), 4), "");

  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // A blocking open fails here rather than hanging the test.
  const TestSupport::InterruptIfBlocked guard;
  for (const std::string& bad : {dir.File("pipe"), dir.File("missing"), dir.path()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(files.Sha256(bad), std::runtime_error) << "refused at once, never waited on";
    EXPECT_THROW(files.ReadStart(bad, 4), std::runtime_error);
  }
}

// A second name for a finished file is a link where the file system allows
// one: the data is not copied, and replacing either name later leaves the
// other whole. What cannot be linked is copied, with the copy's errors.
TEST_F(DesktopFileSystemTest, LinkOrCopySharesTheDataAndFallsBackToACopy) {
  const std::string staged = dir.Write("staged.mcpack", "add-on bytes");
  const std::string saved = dir.Write("Downloads/Castle .mcpack", "an older save");

  files.LinkOrCopyAtomically(staged, saved);

  struct stat a {
  }, b{};
  ASSERT_EQ(::stat(staged.c_str(), &a), 0);
  ASSERT_EQ(::stat(saved.c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino) << "one file under two names";
  EXPECT_EQ(dir.Read("Downloads/Castle .mcpack"), "add-on bytes");
  EXPECT_EQ(dir.List(), (std::set<std::string>{"staged.mcpack", "Downloads"}));

  // The app re-stages by replacing the file whole: the save keeps its data.
  files.CopyFileAtomically(dir.Write("newer.bin", "newer bytes"), staged);
  EXPECT_EQ(dir.Read("Downloads/Castle .mcpack"), "add-on bytes");

  // A folder cannot be linked, and the copy says why it cannot be copied.
  dir.Write("folder/inner.txt", "x");
  try {
    files.LinkOrCopyAtomically(dir.File("folder"), saved);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(dir.File("folder")), std::string::npos) << e.what();
  }
  EXPECT_EQ(dir.Read("Downloads/Castle .mcpack"), "add-on bytes");
}

// Saving the same add-on again when the save already is a link to it: the
// rename between two names of one file does nothing, and the temporary must
// not stay behind.
TEST_F(DesktopFileSystemTest, LinkingOntoALinkOfTheSameFileLeavesNoTemporary) {
  const std::string staged = dir.Write("staged.mcpack", "add-on bytes");
  const std::string saved = dir.File("Downloads/Castle .mcpack");
  std::filesystem::create_directories(dir.File("Downloads"));
  for (int save = 0; save < 3; ++save) files.LinkOrCopyAtomically(staged, saved);
  EXPECT_EQ(dir.List(), (std::set<std::string>{"staged.mcpack", "Downloads"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("Downloads")),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(dir.Read("Downloads/Castle .mcpack"), "add-on bytes");
}

// Another copy's start-up clean-up, run while a save is between its link
// and its rename, must leave that temporary alone: it is locked in use.
std::string cleanedFolder;
int removedMidSave = -1;

int RenameAfterACleanUp(const char* from, const char* to) {
  removedMidSave = Platform::Desktop::RemoveStaleTemporaries(cleanedFolder);
  return ::rename(from, to);
}

TEST_F(DesktopFileSystemTest, ATemporaryInUseSurvivesAnotherCopysCleanUp) {
  const std::string staged = dir.Write("staged.mcpack", "add-on bytes");
  std::filesystem::create_directories(dir.File("Downloads"));
  cleanedFolder = dir.File("Downloads");
  DesktopFileSystem racing({::fsync, RenameAfterACleanUp});
  const struct {
    const char* road;
    std::function<void()> save;
  } roads[] = {
      {"link", [&] { racing.LinkOrCopyAtomically(staged, dir.File("Downloads/Linked .mcpack")); }},
      {"copy", [&] { racing.CopyFileAtomically(staged, dir.File("Downloads/Copied .mcpack")); }},
  };
  for (const auto& road : roads) {
    removedMidSave = -1;
    EXPECT_NO_THROW(road.save()) << road.road;
    EXPECT_EQ(removedMidSave, 0) << road.road << ": the clean-up took a temporary in use";
  }
  EXPECT_EQ(dir.Read("Downloads/Linked .mcpack"), "add-on bytes");
  EXPECT_EQ(dir.Read("Downloads/Copied .mcpack"), "add-on bytes");
}

}  // namespace
