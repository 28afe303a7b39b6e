#include "core/app_core.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/file_localization.h"
#include "catalogue/mod_descriptions_so.h"
#include "core/sounds_manager.h"
#include "engine/injection.h"
#include "engine/log.h"
#include "engine/sha256.h"
#include "install/install_result_screen_view.h"
#include "install/install_screen_result_controller.h"
#include "install/minecraft_plugin.h"
#include "support/bridge_fixture.h"
#include "support/catalogue_fixtures.h"
#include "support/nav_fixture.h"
#include "support/saving_result_scene.h"
#include "toolkit/ui.h"

namespace {

using Template_28::Core::AppCore;
using Template_28::Core::ModDescription;
using Template_28::Core::ModDescriptionsSO;
using Template_28::Core::SoundsManager;

// The app core object alone (no window manager), over the bridge fixture's
// services plus a localization of two locales.
struct StartupScene {
  StartupScene() {
    locales.Write("index.json",
                  R"({"default": "en", "locales": [{"code": "en"}, {"code": "de"}]})");
    locales.Write("en.json", "{}");
    locales.Write("de.json", "{}");
    localization = std::make_unique<Platform::Desktop::FileLocalization>(locales.str());
    SoundsManager::ResetStatics();
  }
  ~StartupScene() { SoundsManager::ResetStatics(); }

  void Load() {
    auto& services = f.engine->mutableServices();
    services.localization = localization.get();
    f.engine->BeginSceneLoad();
    auto& object = f.engine->CreateObject("AppCore");
    object.AddComponent<Platform::AudioSource>();
    sounds = &object.AddComponent<SoundsManager>();
    core = &object.AddComponent<AppCore>();
    core->modDescriptions = &catalogue;
    Platform::Injector injector;
    injector.BindFromComponentOn<AppCore>(object);
    injector.BindFromComponentOn<SoundsManager>(object);
    injector.InjectInto(f.engine->Root());
    f.engine->EndSceneLoad();
  }

  // Game time advanced in frames of 0.1 s.
  void Seconds(double seconds) { f.Frames(static_cast<int>(seconds * 10 + 0.5)); }

  TestSupport::BridgeFixture f;
  TestSupport::TempTree locales{"locales"};
  std::unique_ptr<Platform::Desktop::FileLocalization> localization;
  ModDescriptionsSO catalogue;
  SoundsManager* sounds = nullptr;
  AppCore* core = nullptr;
};

TEST(AppCoreStartup, RestoresLevelAndLocaleOnTheFirstFrame) {
  const struct {
    const char* what;
    bool storeLevel;
    float storedLevel;
    const char* storedLocale;  // null: none stored
    float level;
    bool soundOn;
    const char* selected;  // null: no locale selected
  } cases[] = {
      {"empty store", false, 0, nullptr, 1.0f, true, "en"},
      {"stored level 0", true, 0.0f, nullptr, 0.0f, false, "en"},
      {"stored level and locale", true, 0.4f, "de", 0.4f, true, "de"},
      {"unknown locale", false, 0, "xx", 1.0f, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartupScene s;
    if (c.storeLevel) s.f.settings.SetFloat("soundLv", c.storedLevel);
    if (c.storedLocale) s.f.settings.SetString("locale", c.storedLocale);
    s.Load();
    EXPECT_FALSE(s.sounds->IsSoundOn()) << "nothing happens before the first frame";

    s.f.Frames(1);
    EXPECT_FLOAT_EQ(s.sounds->SoundLevel(), c.level);
    EXPECT_EQ(SoundsManager::soundOn, c.soundOn);
    EXPECT_FLOAT_EQ(s.f.settings.GetFloat("soundLv", -1.0f), c.level) << "written back";
    const Platform::Locale* selected = s.localization->SelectedLocale();
    if (c.selected) {
      ASSERT_NE(selected, nullptr);
      EXPECT_EQ(selected->code, c.selected);
    } else {
      EXPECT_EQ(selected, nullptr);
    }
  }
}

TEST(AppCoreStartup, RegistersTheInstallerCallbacksHalfASecondAfterStart) {
  StartupScene s;
  s.Load();
  s.Seconds(0.4);
  EXPECT_EQ(s.f.engine->Root().FindDescendant("AddonInstaller"), nullptr);
  EXPECT_TRUE(s.f.plugin->Methods().empty());

  s.Seconds(0.2);
  ASSERT_NE(s.f.engine->Root().FindDescendant("AddonInstaller"), nullptr);
  EXPECT_EQ(s.f.plugin->Methods(), (std::vector<std::string>{"Init", "SetCallbacks"}));
  auto callback = s.f.plugin->Callback();
  ASSERT_NE(callback, nullptr);
  EXPECT_EQ(callback->ClassName(), "com.mcpe.mcplugin.McPluginCallback");
  s.Seconds(2);
  EXPECT_EQ(s.f.plugin->Methods().size(), 2u) << "registered once";
}

TEST(AppCoreLookups, ForwardToTheCatalogue) {
  StartupScene s;
  s.catalogue.data = {ModDescription("01_A.mcpack"), ModDescription("02_B.mcpack")};
  s.catalogue.subMods = {ModDescription("s_C.mcpack")};
  s.Load();
  EXPECT_EQ(&s.core->GetModDescription(1), &s.catalogue.data[1]);
  EXPECT_EQ(&s.core->GetSubModDescription(0), &s.catalogue.subMods[0]);
  for (int id : {-1, 2}) EXPECT_THROW(s.core->GetModDescription(id), std::out_of_range) << id;
  for (int id : {-1, 1}) EXPECT_THROW(s.core->GetSubModDescription(id), std::out_of_range) << id;
}

// The app core in the navigation scene, with the result screen: a report of
// the plugin, from a thread of its own, is handled only on the main thread; a
// saved file ends on the result screen with the file and its folder named, a
// failure as a failure, whatever error text (or none) came with it.
using ReportScene = Template_28::Testing::SavingResultScene;

TEST(AppCoreSavingResult, ReportsEndOnTheMainThreadAndAFailureIsNeverShownAsASavedFile) {
  enum class Report { Success, Error, DiskFull, ReadOnly, NoFolder, EmptyError, NullError };
  const struct {
    const char* what;
    Report report;
    std::string active;
    std::string message;
    const char* warning;  // null: none logged
  } cases[] = {
      {"saved", Report::Success, "UniversalMessage InstallScreenResult",
       "Saved Castle .pack to /home/user/My Downloads", nullptr},
      {"error text", Report::Error, "MainMenu UniversalMessage", "Not saved",
       "Saving the add-on failed -> java.io.IOException: the provider refused"},
      // The reasons the plugin's words name are told, with the folder.
      {"full disk", Report::DiskFull, "MainMenu UniversalMessage",
       "Disk full at /home/user/My Downloads",
       "Saving the add-on failed -> Could not write /home/user/My Downloads/Castle .pack: No "
       "space left on device"},
      {"read-only folder", Report::ReadOnly, "MainMenu UniversalMessage",
       "Read-only: /home/user/My Downloads",
       "Saving the add-on failed -> Could not write /home/user/My Downloads/Castle .pack: "
       "Read-only file system"},
      {"missing folder", Report::NoFolder, "MainMenu UniversalMessage",
       "No folder /home/user/My Downloads",
       "Saving the add-on failed -> Could not create folder /home/user/My Downloads: Not a "
       "directory"},
      {"empty error text", Report::EmptyError, "MainMenu UniversalMessage", "Not saved",
       "Saving the add-on failed -> "},
      {"null error text", Report::NullError, "MainMenu UniversalMessage", "Not saved",
       "Saving the add-on failed -> "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportScene s({});
    s.bridge.Package("01_Castle.pack", "castle");
    Template_28::Core::MinecraftPlugin::Instance()->AddModFromAppManually(
        "01_Castle.pack", "Castle .pack", Platform::Sha256::Of("castle"));
    s.nav.windows.ShowSavingPopup();
    s.nav.Frames(1);
    // Staged on a worker, then handed to the plugin.
    for (int i = 0; i < 3000 && s.bridge.plugin->ApplyModArgs().empty(); ++i) {
      s.nav.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(s.bridge.plugin->ApplyModArgs().size(), 1u);
    const std::string during = s.Active();
    ASSERT_EQ(during, "MainMenu SavingScreen");
    Platform::LogCapture log;

    std::thread plugin([&] {
      switch (c.report) {
        case Report::Success:
          s.bridge.plugin->ReportSuccess();
          break;
        case Report::Error:
          s.bridge.plugin->ReportError("java.io.IOException: the provider refused");
          break;
        case Report::DiskFull:
          s.bridge.plugin->ReportError(
              "Could not write /home/user/My Downloads/Castle .pack: No space left on device");
          break;
        case Report::ReadOnly:
          s.bridge.plugin->ReportError(
              "Could not write /home/user/My Downloads/Castle .pack: Read-only file system");
          break;
        case Report::NoFolder:
          s.bridge.plugin->ReportError(
              "Could not create folder /home/user/My Downloads: Not a directory");
          break;
        case Report::EmptyError:
          s.bridge.plugin->ReportError("");
          break;
        case Report::NullError:
          s.bridge.plugin->ReportNullError();
          break;
      }
    });
    plugin.join();
    EXPECT_EQ(s.Active(), during) << "nothing changes on the plugin's thread";

    s.nav.Frames(1);
    EXPECT_EQ(s.Active(), c.active);
    EXPECT_EQ(s.Message(), c.message);
    if (c.warning) {
      ASSERT_EQ(log.Count("Saving the add-on failed -> "), 1);
      for (const auto& line : log.Lines()) {
        if (line.text.rfind("Saving the add-on failed", 0) != 0) continue;
        EXPECT_EQ(line.level, Platform::LogLevel::Warning);
        EXPECT_EQ(line.text, c.warning);
      }
    } else {
      EXPECT_EQ(log.Count("failed"), 0);
      EXPECT_EQ(s.resultLabel->text(), "Import Castle .pack from /home/user/My Downloads")
          << "the result screen speaks of the manual road";
    }
  }
}

}  // namespace
