// The checked archive reader: what it refuses when the archive opens, and
// the data it refuses while reading, never handing on more than an entry's
// recorded length.
#include "addon/addon_archive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/zip_writer.h"

namespace {

using Addon::AddonArchive;
using Addon::ArchiveRefused;
using TestSupport::WithDamagedData;
using TestSupport::WithRecordedSize;
using TestSupport::ZipEntriesBytes;
using TestSupport::ZipEntry;

class AddonArchiveTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  DesktopTest::ScratchDir dir;
  std::string file = dir.File("addon.mcaddon");
};

// An encrypted entry cannot be read without a password, and nothing of the
// archive is read once one is seen: the refusal comes when it opens.
TEST_F(AddonArchiveTest, AnEncryptedEntryIsRefusedWhenTheArchiveOpens) {
  const std::vector<std::vector<ZipEntry>> archives = {
      {{"P/manifest.json", "{}"}, {"P/secret.txt", "hidden", 0, true}},
      {{"Inner.mcpack", ZipEntriesBytes({{"manifest.json", "{}", 0, true}})}},
  };
  for (const auto& entries : archives) {
    try {
      AddonArchive::Open(Write(ZipEntriesBytes(entries)));
      ADD_FAILURE() << "opened an archive with an encrypted entry";
    } catch (const ArchiveRefused& e) {
      EXPECT_NE(std::string(e.what()).find("encrypted entry"), std::string::npos) << e.what();
    }
  }
}

// An entry that inflates to more than its headers say: the copy stops at the
// recorded length, so the limits on sizes cannot be passed by lying.
TEST_F(AddonArchiveTest, AnEntryLongerThanRecordedIsRefusedWithNoMoreThanItsLengthCopied) {
  const std::string content(300 * 1024, 'x');
  const std::string lying =
      WithRecordedSize(ZipEntriesBytes({{"P/big.bin", content}}), "P/big.bin", 100);
  const AddonArchive archive = AddonArchive::Open(Write(lying));
  ASSERT_EQ(archive.Files().size(), 1u);
  EXPECT_EQ(archive.Files()[0].size, 100u);

  const std::string out = dir.File("out.bin");
  const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  try {
    archive.CopyTo(archive.Files()[0], fd);
    ADD_FAILURE() << "copied an entry longer than recorded";
  } catch (const ArchiveRefused& e) {
    EXPECT_NE(std::string(e.what()).find("longer than recorded"), std::string::npos) << e.what();
  }
  ::close(fd);
  EXPECT_LE(std::filesystem::file_size(out), 100u);
  EXPECT_THROW(archive.Read(archive.Files()[0]), ArchiveRefused);
  EXPECT_THROW(archive.Verify(), ArchiveRefused);
}

TEST_F(AddonArchiveTest, ShortOrDamagedDataIsRefusedWhileReading) {
  const std::string content(64 * 1024, 'y');
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"shorter than recorded",
       WithRecordedSize(ZipEntriesBytes({{"P/a.bin", content}}), "P/a.bin", 70 * 1024),
       "shorter than recorded"},
      {"damaged deflate data", WithDamagedData(ZipEntriesBytes({{"P/a.bin", content}}), "P/a.bin"),
       "P/a.bin"},
  };
  for (const auto& c : cases) {
    const AddonArchive archive = AddonArchive::Open(Write(c.bytes));
    try {
      archive.Verify();
      ADD_FAILURE() << c.what << ": read to the end";
    } catch (const ArchiveRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

// Packs and worlds inside an add-on are opened as folders of their own; an
// archive two levels down is only a file.
TEST_F(AddonArchiveTest, PacksAndWorldsInsideAnAddonAreOpenedOneLevelDeep) {
  const std::string deepest = ZipEntriesBytes({{"x.txt", "x"}});
  const std::string inner = ZipEntriesBytes({{"manifest.json", "{}"}, {"Deeper.mcpack", deepest}});
  const AddonArchive archive = AddonArchive::Open(Write(ZipEntriesBytes({
      {"A.mcpack", inner},
      {"My World.mcworld", ZipEntriesBytes({{"level.dat", "L"}, {"db/CURRENT", "c"}})},
      {"T.mctemplate", ZipEntriesBytes({{"level.dat", "T"}})},
      {"other.zip", deepest},
  })));
  std::vector<std::string> paths;
  for (const auto& f : archive.Files()) paths.push_back(f.path);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths,
            (std::vector<std::string>{"A.mcpack/Deeper.mcpack", "A.mcpack/manifest.json",
                                      "My World.mcworld/db/CURRENT", "My World.mcworld/level.dat",
                                      "T.mctemplate/level.dat", "other.zip"}));
}

}  // namespace
