#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_opener.h"

namespace Platform::Desktop {

struct ProgramReport;

// Opens a file by running a command (no shell). An argument "%f" stands for
// the file's absolute path and "%u" for its file: URI, as in a desktop
// entry; without either the path is appended as one more argument. The
// hand-off failed when the command could not start, or ended with a status
// other than 0 (or by a signal) within kHandOffSeconds; a command still
// running then has handed the file on, and is watched on: a bad end later is
// reported once more (afterHandOff).
class CommandFileOpener final : public FileOpener {
 public:
  static constexpr double kHandOffSeconds = 2.0;
  // Starts a program and says whether it started (tests record commands with
  // it); without one the command is started and watched as above.
  using Launch = std::function<bool(const std::vector<std::string>&)>;

  explicit CommandFileOpener(std::vector<std::string> command = {"xdg-open"}, Launch launch = {});
  void OpenFile(const std::string& absolutePath, Action<FileOpenResult> onResult) override;

  // The command with the path in place of "%f" (its URI for "%u"), or
  // appended.
  static std::vector<std::string> CommandFor(const std::vector<std::string>& command,
                                             const std::string& absolutePath);
  // A started program's report as the opener's result.
  static FileOpenResult ResultOf(const ProgramReport& report);

 private:
  std::vector<std::string> command_;
  Launch launch_;
};

}  // namespace Platform::Desktop
