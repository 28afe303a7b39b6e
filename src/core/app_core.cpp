#include "core/app_core.h"

#include "core/sounds_manager.h"
#include "install/minecraft_plugin.h"
#include "navigation/windows_manager.h"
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
  windowsManager->HideSavingPopup();
}

void AppCore::SavingSucceful() {
  SetSavingResult(SavingResult::Successful);
}

void AppCore::SavingUnssucceful(std::string error) {
  SetSavingResult(SavingResult::Unsuccessful);
}

void AppCore::Inject(Platform::Injector& injector) {
  windowsManager = injector.Resolve<WindowsManager>();
  soundsManager = injector.Resolve<SoundsManager>();
}

void AppCore::Start() {
  StartTask(StartupJob(), "AppCore.StartupJob");
}

void AppCore::OnDestroy() {
  if (!link_) return;
  std::lock_guard lock(link_->mutex);
  link_->queue = nullptr;
  link_->core = nullptr;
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
  MinecraftPlugin* plugin = MinecraftPlugin::Instance();
  if (!plugin) return;  // the app is ending
  if (!link_) {
    link_ = std::make_shared<MainThreadLink>();
    link_->queue = &engine().queue();
    link_->core = this;
  }
  // The plugin reports on a thread of its own; the window manager belongs to
  // the main thread, so each report only queues its handler there. The link
  // is checked again on the main thread in case this component went away.
  auto post = [link = link_](Platform::Action<> handler) {
    std::lock_guard lock(link->mutex);
    if (!link->queue) return;
    link->queue->Enqueue([link, handler] {
      if (link->core) handler();
    });
  };
  plugin->SetCallbacks([post, link = link_] { post([link] { link->core->SavingSucceful(); }); },
                       [post, link = link_](std::string error) {
                         post([link, error] { link->core->SavingUnssucceful(error); });
                       });
}

}  // namespace Template_28::Core
