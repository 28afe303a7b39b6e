#include "core/settings_failure_notice.h"

#include <string>

#include "navigation/windows_manager.h"
#include "platform/settings_store.h"

namespace Template_28::Core {

void SettingsFailureNotice::Inject(Platform::Injector& injector) {
  windowsManager = injector.Resolve<WindowsManager>();
}

void SettingsFailureNotice::Update() {
  // A flush can fail in any part that saves a setting; asking the store each
  // frame finds it whichever part it was.
  if (told_ || !windowsManager || !services().settings) return;
  std::string reason = services().settings->FlushFailure();
  if (reason.empty()) return;
  told_ = true;
  // The message ends its own sentence.
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
  windowsManager->ShowUniversalMessage(kMessageKey, {std::move(reason)});
}

}  // namespace Template_28::Core
