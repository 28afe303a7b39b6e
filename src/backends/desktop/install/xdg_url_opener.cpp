#include "backends/desktop/install/xdg_url_opener.h"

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

}  // namespace Platform::Desktop
