#pragma once

#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace Platform::Desktop {

// Opens a URL in the desktop's browser, and a folder in its file manager,
// with xdg-open (or another command, which the URL or folder is appended to
// as one argument).
class XdgUrlOpener final : public UrlOpener {
 public:
  explicit XdgUrlOpener(std::vector<std::string> command = {"xdg-open"});
  // Refuses (with a warning) every URL but http, https and mailto ones
  // (IsOpenableUrl), which also keeps out one the command would read as an
  // option.
  void OpenUrl(const std::string& url) override;
  // Refuses (with a warning) anything but an absolute path of a folder that
  // exists: it starts with '/', so it is never read as an option.
  void OpenFolder(const std::string& absoluteFolder) override;

 private:
  std::vector<std::string> command_;
};

}  // namespace Platform::Desktop
