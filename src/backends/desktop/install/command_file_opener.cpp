#include "backends/desktop/install/command_file_opener.h"

#include <filesystem>
#include <system_error>

#include "backends/desktop/install/process_launcher.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

constexpr const char* kFilePlaceholder = "%f";

FileOpenResult Failure(std::string reason) {
  FileOpenResult result;
  result.outcome = FileOpenResult::Outcome::Failed;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

CommandFileOpener::CommandFileOpener(std::vector<std::string> command, Launch launch)
    : command_(std::move(command)), launch_(std::move(launch)) {}

std::vector<std::string> CommandFileOpener::CommandFor(const std::vector<std::string>& command,
                                                       const std::string& absolutePath) {
  std::vector<std::string> argv;
  bool placed = false;
  for (const auto& part : command) {
    if (part == kFilePlaceholder) {
      argv.push_back(absolutePath);
      placed = true;
    } else {
      argv.push_back(part);
    }
  }
  if (!placed) argv.push_back(absolutePath);
  return argv;
}

void CommandFileOpener::OpenFile(const std::string& absolutePath, Action<FileOpenResult> onResult) {
  if (absolutePath.empty()) {
    Log::Warning("Not opening a file: no path given");
    onResult(Failure("no file given"));
    return;
  }
  // Made absolute so the argument starts with '/' and can never be taken for
  // an option of the command.
  std::error_code ec;
  const auto path = std::filesystem::absolute(absolutePath, ec);
  if (ec) {
    Log::Warning("Not opening " + Printable(absolutePath) + ": " + ec.message());
    onResult(Failure(ec.message()));
    return;
  }
  const auto argv = CommandFor(command_, path.string());
  if (!launch_) {
    SpawnWatched(argv, kHandOffSeconds, [onResult](bool ok, const std::string& why) {
      onResult(ok ? FileOpenResult{} : Failure(why));
    });
    return;
  }
  if (!launch_(argv)) {
    onResult(Failure("could not start " + argv.front()));
    return;
  }
  onResult(FileOpenResult{});
}

}  // namespace Platform::Desktop
