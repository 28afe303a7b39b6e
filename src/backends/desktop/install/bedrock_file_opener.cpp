#include "backends/desktop/install/bedrock_file_opener.h"

#include "backends/desktop/install/pack_installer.h"
#include "backends/desktop/install/process_launcher.h"
#include "engine/log.h"

namespace Platform::Desktop {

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
    CommandFileOpener(road.command, env_.launch).OpenFile(absolutePath, std::move(onResult));
    return;
  }

  worker_.Post([path = absolutePath, folder = road.dataFolder, limits = env_.limits,
                onResult = std::move(onResult)] {
    FileOpenResult result;
    try {
      result = InstallAddonPacks(path, folder, limits);
    } catch (const std::exception& e) {
      // Whatever happened, the screen waiting for this report gets one.
      result.outcome = FileOpenResult::Outcome::Failed;
      result.reason = e.what();
    }
    if (!result.reason.empty()) Log::Warning("Install into " + folder + ": " + result.reason);
    onResult(result);
  });
}

}  // namespace Platform::Desktop
