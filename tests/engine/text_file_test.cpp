#include "engine/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/interrupt_if_blocked.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::ReadRegularFile;
using Platform::RegularFile;

std::string RefusalOf(const std::string& path, std::size_t maxBytes) {
  try {
    ReadRegularFile(path, maxBytes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(read)";
}

TEST(RegularFile, ReadsAFileUpToItsBoundAndRefusesTheRestNamingThePath) {
  ScratchDir dir;
  const std::string fifo = dir.File("fifo.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(dir.File("folder.json"));
  const struct {
    std::string path;
    std::size_t maxBytes;
    const char* says;
  } cases[] = {
      {dir.Write("ten.json", "0123456789"), 10, "(read)"},
      {dir.Write("eleven.json", "0123456789a"), 10, "larger than the 10 bytes allowed"},
      {dir.Write("mib.json", std::string((1 << 20) + 1, 'x')), 1 << 20,
       "larger than the 1 MiB allowed"},
      {dir.File("absent.json"), 10, "no such file"},
      {dir.File("folder.json"), 10, "not a regular file (a folder)"},
      {"/dev/null", 10, "not a regular file (a device)"},
      // Opened without waiting for a writer that never comes; the guard turns
      // a blocking open into a failure here rather than a hung test.
      {fifo, 10, "not a regular file (a FIFO)"},
  };
  const TestSupport::InterruptIfBlocked guard;
  for (const auto& c : cases) {
    const std::string refusal = RefusalOf(c.path, c.maxBytes);
    if (std::string(c.says) == "(read)") {
      EXPECT_EQ(refusal, "(read)") << c.path;
      continue;
    }
    EXPECT_EQ(refusal, c.path + ": " + c.says);
  }
}

// The size checked at the open is the file's then; one that grows while it
// is read is still stopped at the bound, not read to its new end.
TEST(RegularFile, AFileThatGrowsPastItsBoundWhileReadIsRefused) {
  ScratchDir dir;
  const std::string path = dir.Write("growing.json", std::string(8, 'a'));
  RegularFile file = RegularFile::Open(path, 16);
  EXPECT_EQ(file.openedSize(), 8u);
  {
    const int append = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(append, 0);
    const std::string more(64, 'b');
    ASSERT_EQ(::write(append, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    ::close(append);
  }
  char buffer[4];
  std::size_t read = 0;
  try {
    while (const std::size_t n = file.Read(buffer, sizeof buffer)) read += n;
    FAIL() << "read " << read << " bytes of a file bounded at 16";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), path + ": larger than the 16 bytes allowed");
  }
  EXPECT_LE(read, 16u);
}

}  // namespace
