// The user's user-dirs.dirs, as the download folder is looked up in it at
// start: whatever the file holds, the answer is an absolute path without a
// NUL or a line break, the fallback when nothing in it is usable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backends/desktop/desktop_paths.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string root = FuzzSupport::ScratchDir();
  const std::string home = root + "/home";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  FuzzSupport::WriteFile(root + "/config/user-dirs.dirs",
                         std::string(reinterpret_cast<const char*>(data), size));

  const std::string dir = Platform::Desktop::DefaultDownloadsDir();
  FuzzSupport::Require(!dir.empty() && dir.front() == '/', "an absolute path");
  FuzzSupport::Require(dir.find('\0') == std::string::npos, "no NUL in the path");
  FuzzSupport::Require(dir.find('\n') == std::string::npos, "no line break in the path");
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (input.find("XDG_DOWNLOAD_DIR=") == std::string::npos) {
    FuzzSupport::Require(dir == home + "/Downloads", "the fallback when the key is absent");
  }
  return 0;
}
