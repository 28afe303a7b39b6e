#include "install/install_screen_controller.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/mod_catalogue.h"
#include "catalogue/mod_description.h"
#include "catalogue/mod_descriptions_so.h"
#include "engine/injection.h"
#include "engine/log.h"
#include "install/install_screen_result_controller.h"
#include "install/install_screen_view.h"
#include "install/minecraft_plugin.h"
#include "navigation/base_screen_controller.h"
#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "navigation/windows_manager_view.h"
#include "platform/app_paths.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Install {

namespace {

constexpr const char* kNotInstalledKey = "msg_not_installed";
constexpr const char* kInstallFailedKey = "msg_install_failed";
constexpr const char* kSaveFailedKey = "msg_save_failed";
constexpr const char* kCheckFailedKey = "refusal_plugin_check_failed";

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

Core::MinecraftPlugin& RequirePlugin(Platform::Engine& engine) {
  Core::MinecraftPlugin* plugin = Core::MinecraftPlugin::Instance(engine);
  if (!plugin) throw std::runtime_error("The add-on installer is gone; the app is closing");
  return *plugin;
}

// Inside a catch: logs what ended the install task.
void LogInstallFailure(const std::string& logPrefix) {
  std::string cause = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    cause = e.what();
  } catch (...) {
  }
  Platform::Log::Exception(logPrefix + Platform::Printable(cause));
}

}  // namespace

void InstallScreenController::Inject(Platform::Injector& injector) {
  InstallScreenBaseController::Inject(injector);
  catalogue = injector.Resolve<Core::ModCatalogue>();
}

void InstallScreenController::Wake() {
  InstallScreenBaseController::Wake();
  currentView = dynamic_cast<InstallScreenView*>(view);
}

void InstallScreenController::Enabled() {
  InstallScreenBaseController::Enabled();
  // The hint names the folder the plugin saves to, whichever it is.
  if (currentView && currentView->ManualHint() && services().paths) {
    currentView->ManualHint()->SetKey(kManualHintKey, {services().paths->downloadsPath});
  }
}

std::string InstallScreenController::AddonsFolder() {
  Core::MinecraftPlugin* plugin = Core::MinecraftPlugin::Instance(engine());
  return plugin ? plugin->AddonsPath() : std::string();
}

void InstallScreenController::Subscribe() {
  InstallScreenBaseController::Subscribe();
  if (!currentView) return;
  if (auto* button = currentView->InstallModButton()) {
    listeners.Add(button->onClick,
                  Platform::Bind(this, &InstallScreenController::OnInstallAutoButtonClick));
  }
  if (auto* button = currentView->InstallModManuallyButton()) {
    listeners.Add(button->onClick,
                  Platform::Bind(this, &InstallScreenController::OnInstallManuallyButtonClick));
  }
  if (auto* button = currentView->PolicyButton()) {
    listeners.Add(button->onClick,
                  Platform::Bind(this, &InstallScreenController::OnPolicyButtonClick));
  }
}

void InstallScreenController::Initialize(int id) {
  if (id != -1) modId = id;
}

void InstallScreenController::OnInstallAutoButtonClick() {
  soundsManager->PlayClick();
  bool installed = false;
  try {
    installed = RequirePlugin(engine()).CheckMcpeInstalled();
  } catch (...) {
    // Without the plugin's answer nothing is installed; the tap still answers.
    LogInstallFailure("Could not ask whether Minecraft is installed -> ");
    windowsManager->ShowUniversalMessage(kCheckFailedKey);
    return;
  }
  if (!installed) {
    windowsManager->ShowUniversalMessage(kNotInstalledKey);
    windowsManager->HideInstallModResultScreen();
    return;
  }
  // The result screen is up before the file is staged and handed on.
  windowsManager->ShowInstallModResultScreen();
  engine().tasks().Start(InstallAutoJob(), nullptr, "InstallAutoJob");
}

Platform::Task InstallScreenController::InstallAutoJob() {
  co_await Platform::WaitForEndOfFrame{};
  try {
    const Core::ModDescription& md = withSubPage ? catalogue->GetSubModDescription(subModId)
                                                 : catalogue->GetModDescription(modId);
    // Staged on a worker: what goes wrong there arrives in a later frame.
    RequirePlugin(engine()).AddModFromApp(
        md.GetFileName(), md.GetSha256(),
        Platform::Bind(this, &InstallScreenController::OnAddonOpened),
        [this](Core::InstallError error) {
          Platform::Log::Exception("Automatic install failed -> " +
                                   Platform::Printable(error.text));
          ShowAutomaticInstallFailure(Core::MessageFor(error, kInstallFailedKey));
        });
  } catch (...) {
    const Core::InstallError error = Core::ErrorOfCurrentException(AddonsFolder());
    LogInstallFailure("Automatic install failed -> ");
    ShowAutomaticInstallFailure(Core::MessageFor(error, kInstallFailedKey));
  }
}

void InstallScreenController::OnAddonOpened(Platform::FileOpenResult result) {
  using Outcome = Platform::FileOpenResult::Outcome;
  if (!result.kept.empty()) {
    Platform::Log::Info("Already in " + result.folder + " -> " + Joined(result.kept));
  }
  switch (result.outcome) {
    case Outcome::HandedOn:
    case Outcome::Installed:
    case Outcome::AlreadyInstalled:
      if (result.outcome == Outcome::Installed) {
        Platform::Log::Info("Installed into " + result.folder + " -> " + Joined(result.installed));
      }
      if (windowsManager->view && windowsManager->view->installModResultScreenController) {
        windowsManager->view->installModResultScreenController.role().DescribeAutomaticOutcome(
            result);
      }
      return;
    case Outcome::Refused:
    case Outcome::Failed:
      // Back on the install screen the user can still save the file instead;
      // the result screen would promise an import that is not coming. A
      // program that took the file and failed later says so the same way,
      // over whatever is on screen then.
      Platform::Log::Warning("Automatic install failed -> " + result.reason);
      ShowAutomaticInstallFailure(FailureMessageOf(result));
      return;
  }
}

Core::FailureMessage InstallScreenController::FailureMessageOf(
    const Platform::FileOpenResult& result) {
  using Failure = Platform::FileOpenResult::Failure;
  const std::string program = result.program.empty() ? "?" : result.program;
  switch (result.failure) {
    case Failure::ProgramMissing:
      return {"install_fail_program_missing", {program}};
    case Failure::ProgramExited:
      return {"install_fail_program_exited", {program, std::to_string(result.exitStatus)}};
    case Failure::ProgramKilled:
      return {"install_fail_program_killed", {program, std::to_string(result.signal)}};
    case Failure::Damaged:
      return {"install_fail_damaged", {}};
    case Failure::NoSpace:
      return {"install_fail_no_space", {result.folder}};
    case Failure::NotWritable:
      return {"install_fail_not_writable", {result.folder}};
    case Failure::None:
    case Failure::Other:
      break;
  }
  return {"install_fail_other", {}};
}

void InstallScreenController::ShowAutomaticInstallFailure(const Core::FailureMessage& message) {
  Core::BaseScreenController* result =
      windowsManager->view ? windowsManager->view->installModResultScreenController.get() : nullptr;
  if (result) result->GoBack();  // nothing when it is no longer shown
  windowsManager->ShowUniversalMessage(message.key, message.args);
}

void InstallScreenController::OnInstallManuallyButtonClick() {
  soundsManager->PlayClick();
  const Core::ModDescription& md =
      withSubPage ? catalogue->GetSubModDescription(modId) : catalogue->GetModDescription(modId);
  std::string saveName;
  try {
    saveName = md.GetSaveName();
  } catch (const std::out_of_range&) {
    // An entry that has no save name can never be saved: say so, rather
    // than end the click with a log line only.
    LogInstallFailure("Manual install failed -> ");
    windowsManager->ShowUniversalMessage(kInstallFailedKey);
    return;
  }
  Platform::Log::Info(Platform::Printable(md.GetFileName()) + " " + Platform::Printable(saveName));
  windowsManager->ShowSavingPopup();
  engine().tasks().Start(InstalModManuallyJob(md), nullptr, "InstalModManuallyJob");
}

Platform::Task InstallScreenController::InstalModManuallyJob(Core::ModDescription md) {
  co_await Platform::WaitForSeconds{0.1};
  try {
    RequirePlugin(engine()).AddModFromAppManually(
        md.GetFileName(), md.GetSaveName(), md.GetSha256(), [this](Core::InstallError error) {
          Platform::Log::Exception("Manual install failed -> " + Platform::Printable(error.text));
          const Core::FailureMessage message = Core::MessageFor(error, kSaveFailedKey);
          windowsManager->FailSaving(message.key, message.args);
        });
  } catch (...) {
    // No plugin report will ever close the saving popup: end the save here.
    const Core::InstallError error = Core::ErrorOfCurrentException(AddonsFolder());
    LogInstallFailure("Manual install failed -> ");
    const Core::FailureMessage message = Core::MessageFor(error, kSaveFailedKey);
    windowsManager->FailSaving(message.key, message.args);
  }
}

void InstallScreenController::OnPolicyButtonClick() {
  soundsManager->PlayClick();
  windowsManager->ShowPolicyScreen();
}

}  // namespace Template_28::UI::Install
