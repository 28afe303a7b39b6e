#include "support/saving_result_scene.h"

namespace Template_28::Testing {

namespace {

NavFixture::Options SavingTexts() {
  NavFixture::Options options;
  options.translations = {{"en",
                           {{"file_saved", "Saved {0} to {1}"},
                            {"msg_save_failed", "Not saved"},
                            {"refusal_disk_full", "Disk full at {0}"},
                            {"refusal_read_only", "Read-only: {0}"},
                            {"refusal_folder_missing", "No folder {0}"},
                            {"result_road_pending", "On its way"},
                            {"result_text_manual", "Import {0} from {1}"}}}};
  return options;
}

}  // namespace

SavingResultScene::SavingResultScene(Options options) : nav(SavingTexts()) {
  shell = nav.AddShellScreens();
  result = nav.AddScreen<UI::Install::InstallScreenResultController,
                         UI::Install::InstallResultScreenView>("InstallScreenResult");
  auto& text = result.object->CreateChild("text");
  text.AddComponent<Platform::RectTransform>();
  resultLabel = &text.AddComponent<Platform::Label>();
  result.view->resultText = &text.AddComponent<Platform::LocalizedText>();
  nav.windowsView.installModResultScreenController = result.controller;
  core = &nav.core.AddComponent<Core::AppCore>();
  catalogue.data = std::move(options.catalogue);
  core->modDescriptions = &catalogue;
  nav.injector.BindFromComponentOn<Core::AppCore>(nav.core);
  nav.injector.BindFromComponentOn<Core::ModCatalogue>(nav.core);

  bridge.paths.downloadsPath = options.downloadsDir;
  auto& services = nav.engine.mutableServices();
  services.settings = &bridge.settings;
  services.java = &bridge.java;
  services.paths = &bridge.paths;
  services.files = &bridge.files;
  services.http = &bridge.curl;
  if (options.beforeLoad) options.beforeLoad(*this);
  nav.Load();
  nav.Frames(40);  // past the 0.5 s registration
  nav.windows.ShowMainScreen();
  nav.Frames(1);
}

std::string SavingResultScene::Active() const {
  std::string out;
  for (auto* o :
       {shell.mainMenu.object, shell.saving.object, shell.message.object, result.object}) {
    if (o->activeSelf()) out += (out.empty() ? "" : " ") + o->name();
  }
  return out;
}

}  // namespace Template_28::Testing
