#include "backends/desktop/install/command_file_opener.h"

#include <filesystem>
#include <system_error>

#include "backends/desktop/install/process_launcher.h"
#include "engine/log.h"
#include "platform/url_opener.h"

namespace Platform::Desktop {
namespace {

constexpr const char* kPathPlaceholder = "%f";
constexpr const char* kUriPlaceholder = "%u";

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileOpenResult Failure(std::string reason) {
  FileOpenResult result;
  result.outcome = FileOpenResult::Outcome::Failed;
  result.failure = FileOpenResult::Failure::Other;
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
    if (part == kPathPlaceholder) {
      argv.push_back(absolutePath);
      placed = true;
    } else if (part == kUriPlaceholder) {
      argv.push_back(FileUri(absolutePath));
      placed = true;
    } else {
      argv.push_back(part);
    }
  }
  if (!placed) argv.push_back(absolutePath);
  return argv;
}

FileOpenResult CommandFileOpener::ResultOf(const ProgramReport& report) {
  using Failure = FileOpenResult::Failure;
  FileOpenResult result;
  result.program = BaseName(report.program);
  switch (report.kind) {
    case ProgramReport::Kind::HandedOn:
      return result;
    case ProgramReport::Kind::NotStarted:
      result.failure = Failure::ProgramMissing;
      break;
    case ProgramReport::Kind::Failed:
      result.failure = report.signal != 0 ? Failure::ProgramKilled : Failure::ProgramExited;
      result.exitStatus = report.exitStatus;
      result.signal = report.signal;
      result.afterHandOff = report.afterHandOff;
      break;
  }
  result.outcome = FileOpenResult::Outcome::Failed;
  result.reason = report.program + " " + report.why;
  if (report.kind == ProgramReport::Kind::NotStarted) result.reason = report.why;
  return result;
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
    SpawnWatched(argv, kHandOffSeconds,
                 [onResult](const ProgramReport& report) { onResult(ResultOf(report)); });
    return;
  }
  ProgramReport report;
  report.program = argv.front();
  if (!launch_(argv)) {
    report.kind = ProgramReport::Kind::NotStarted;
    report.why = "could not start " + argv.front();
  }
  onResult(ResultOf(report));
}

}  // namespace Platform::Desktop
