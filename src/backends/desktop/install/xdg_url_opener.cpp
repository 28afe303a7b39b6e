#include "backends/desktop/install/xdg_url_opener.h"

#include <sys/stat.h>

#include "backends/desktop/install/process_launcher.h"
#include "engine/log.h"

namespace Platform::Desktop {

XdgUrlOpener::XdgUrlOpener(std::vector<std::string> command) : command_(std::move(command)) {}

void XdgUrlOpener::OpenUrl(const std::string& url) {
  // The scheme check also keeps out anything starting with '-', which the
  // command would read as an option.
  if (!IsOpenableUrl(url)) {
    Log::Warning("Not opening the URL \"" + Printable(url) +
                 "\": only http, https and mailto URLs are opened");
    return;
  }
  auto argv = command_;
  argv.push_back(url);
  SpawnDetached(argv);
}

void XdgUrlOpener::OpenFolder(const std::string& absoluteFolder) {
  struct stat info {};
  if (absoluteFolder.empty() || absoluteFolder.front() != '/' ||
      ::stat(absoluteFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Log::Warning("Not opening the folder \"" + Printable(absoluteFolder) +
                 "\": not an absolute path of a folder");
    return;
  }
  auto argv = command_;
  argv.push_back(absoluteFolder);
  SpawnDetached(argv);
}

}  // namespace Platform::Desktop
