#include "core/app_core.h"

#include "core/sounds_manager.h"
#include "engine/log.h"
#include "install/install_failure.h"
#include "install/minecraft_plugin.h"
#include "navigation/windows_manager.h"
#include "platform/app_paths.h"
#include "platform/localization.h"
#include "platform/settings_store.h"

namespace Template_28::Core {
namespace {

constexpr double kCallbacksDelaySeconds = 0.5;

}  // namespace

const ModDescription& AppCore::GetModDescription(int id) {
  return modDescriptions->GetByID(id);
}

const ModDescription& AppCore::GetSubModDescription(int id) {
  return modDescriptions->GetSubModByID(id);
}

void AppCore::SetSavingResult(SavingResult status) {
  if (status != SavingResult::Successful) {
    windowsManager->HideSavingPopup(SavingResult::Unsuccessful);
    return;
  }
  MinecraftPlugin* plugin = MinecraftPlugin::Instance(engine());
  const std::string savedFile = plugin ? plugin->LastSaveName() : std::string();
  const std::string folder = services().paths ? services().paths->downloadsPath : std::string();
  windowsManager->HideSavingPopup(SavingResult::Successful, savedFile, folder);
}

void AppCore::SavingSucceful() {
  SetSavingResult(SavingResult::Successful);
}

void AppCore::SavingUnssucceful(std::string error) {
  Platform::Log::Warning("Saving the add-on failed -> " + Platform::Printable(error));
  // The plugin's words name the reason where they can (a full disk, a folder
  // that may not be written or is missing); the message then says which.
  const std::string folder = services().paths ? services().paths->downloadsPath : std::string();
  const FailureMessage message =
      MessageFor({FailureOfErrorText(error, folder), error, folder}, "msg_save_failed");
  windowsManager->FailSaving(message.key, message.args);
}

void AppCore::Inject(Platform::Injector& injector) {
  windowsManager = injector.Resolve<WindowsManager>();
  soundsManager = injector.Resolve<SoundsManager>();
}

void AppCore::Start() {
  StartTask(StartupJob(), "AppCore.StartupJob");
}

void AppCore::OnDestroy() {
  if (link_) link_->Close();
}

Platform::Task AppCore::StartupJob() {
  Platform::SettingsStore* settings = services().settings;
  const float level =
      settings && settings->HasKey("soundLv") ? settings->GetFloat("soundLv", 1.0f) : 1.0f;
  soundsManager->SetSoundLevel(level);

  Platform::Localization* localization = services().localization;
  if (settings && localization && settings->HasKey("locale")) {
    localization->SetSelectedLocale(localization->GetLocale(settings->GetString("locale")));
  }

  co_await Platform::WaitForSeconds{kCallbacksDelaySeconds};
  RegisterInstallerCallbacks();
}

void AppCore::RegisterInstallerCallbacks() {
  MinecraftPlugin* plugin = MinecraftPlugin::Instance(engine());
  if (!plugin) return;  // the app is ending
  if (!link_) link_ = Platform::MainThreadLink::Create(engine().queue());
  // The plugin reports on a thread of its own; the window manager belongs to
  // the main thread, so each report only queues its handler there.
  plugin->SetCallbacks([link = link_, this] { link->Post([this] { SavingSucceful(); }); },
                       [link = link_, this](std::string error) {
                         link->Post([this, error] { SavingUnssucceful(error); });
                       });
}

}  // namespace Template_28::Core
