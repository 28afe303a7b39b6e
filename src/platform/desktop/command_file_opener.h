#pragma once

#include <string>
#include <vector>

#include "platform/file_opener.h"

namespace Platform::Desktop {

// Opens a file by running a command with the file's absolute path appended
// as one more argument (no shell).
class CommandFileOpener final : public FileOpener {
 public:
  explicit CommandFileOpener(std::vector<std::string> command = {"xdg-open"});
  void OpenFile(const std::string& absolutePath) override;

 private:
  std::vector<std::string> command_;
};

}  // namespace Platform::Desktop
