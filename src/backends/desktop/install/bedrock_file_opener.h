#pragma once

#include <functional>
#include <string>
#include <vector>

#include "addon/addon_archive.h"
#include "backends/desktop/install/bedrock_launcher.h"
#include "backends/desktop/install/command_file_opener.h"
#include "engine/serial_worker.h"
#include "platform/file_opener.h"

namespace Platform::Desktop {

// The automatic install's opener on Linux: at each file it looks at what of
// the Bedrock launcher is installed and takes the road that reaches the game
// (ChooseAutomaticInstallRoad). Commands are started at once; an install
// into the launcher's data folder runs on a worker thread of its own and
// reports from there.
class BedrockFileOpener final : public FileOpener {
 public:
  struct Environment {
    // installer.openCommand; empty means the road is chosen from detection.
    std::vector<std::string> configuredCommand;
    // Defaults to DetectBedrockLauncher over LauncherSearch::FromEnvironment().
    std::function<BedrockLauncher()> detect;
    // Starts a program and says whether it started (tests); by default the
    // command is started and watched (CommandFileOpener).
    CommandFileOpener::Launch launch;
    Addon::ArchiveLimits limits;
  };

  explicit BedrockFileOpener(Environment environment);

  void OpenFile(const std::string& absolutePath, Action<FileOpenResult> onResult) override;

 private:
  Environment env_;
  // Last, so it finishes an install in progress (its report included) while
  // the rest still exists.
  SerialWorker worker_{"Automatic install"};
};

}  // namespace Platform::Desktop
