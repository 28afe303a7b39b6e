#include "backends/desktop/install/bedrock_file_opener.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backends/desktop/install/pack_installer.h"
#include "backends/desktop/install/process_launcher.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

using Failure = FileOpenResult::Failure;
using Outcome = FileOpenResult::Outcome;

bool Mentions(const std::string& text, int error) {
  return text.find(std::strerror(error)) != std::string::npos;
}

// What the user is told of an install into the game folder that did not
// happen. The installer words its failures with the system's error text.
Failure GameFolderFailure(const FileOpenResult& result) {
  if (result.failure != Failure::None) return result.failure;
  if (result.outcome == Outcome::Refused) return Failure::Damaged;
  if (Mentions(result.reason, ENOSPC) || Mentions(result.reason, EDQUOT)) return Failure::NoSpace;
  if (Mentions(result.reason, EACCES) || Mentions(result.reason, EPERM) ||
      Mentions(result.reason, EROFS)) {
    return Failure::NotWritable;
  }
  return Failure::Other;
}

}  // namespace

BedrockFileOpener::BedrockFileOpener(Environment environment) : env_(std::move(environment)) {
  if (!env_.detect) {
    env_.detect = [] { return DetectBedrockLauncher(LauncherSearch::FromEnvironment()); };
  }
}

void BedrockFileOpener::OpenFile(const std::string& absolutePath, Action<FileOpenResult> onResult) {
  const AutomaticInstallRoad road =
      ChooseAutomaticInstallRoad(env_.detect(), env_.configuredCommand);
  Log::Info("Automatic install through " + road.name);
  if (road.kind == AutomaticInstallRoad::Kind::Command) {
    CommandFileOpener(road.command, env_.launch)
        .OpenFile(absolutePath, [road, onResult](FileOpenResult result) {
          result.road = road.road;
          if (!road.program.empty()) result.program = road.program;
          onResult(std::move(result));
        });
    return;
  }

  worker_.Post([path = absolutePath, folder = road.dataFolder, limits = env_.limits,
                onResult = std::move(onResult)] {
    FileOpenResult result;
    if (::access(folder.c_str(), W_OK) != 0) {
      // Said before anything is unpacked: the user's fix is the folder's.
      result.outcome = Outcome::Failed;
      result.failure = errno == ENOENT ? Failure::Other : Failure::NotWritable;
      result.reason = folder + ": " + std::strerror(errno);
    } else {
      try {
        result = InstallAddonPacks(path, folder, limits);
      } catch (const std::exception& e) {
        // Whatever happened, the screen waiting for this report gets one.
        result.outcome = Outcome::Failed;
        result.reason = e.what();
      }
    }
    result.road = FileOpenResult::Road::GameFolder;
    if (result.folder.empty()) result.folder = folder;
    if (result.outcome == Outcome::Refused || result.outcome == Outcome::Failed) {
      result.failure = GameFolderFailure(result);
    }
    if (!result.reason.empty()) Log::Warning("Install into " + folder + ": " + result.reason);
    onResult(result);
  });
}

}  // namespace Platform::Desktop
