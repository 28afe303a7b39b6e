// The whole scene on the harness: start-up, the road through the screens and
// the bad inputs a user's machine may hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "catalogue/catalogue_loader.h"
#include "navigation/ui_page_controller.h"
#include "navigation/windows_manager.h"
#include "platform/audio.h"
#include "support/test_app.h"

namespace {

using TestSupport::TestApp;

TEST(WholeApp, LoadsToTheMainMenuAfterSevenSecondsAndAsksForTheBanner) {
  TestApp app;
  app.Seconds(6.9);
  EXPECT_TRUE(app.Active("LoadingScreen"));
  app.ads().CompleteInitialization();
  app.Seconds(0.3);
  EXPECT_FALSE(app.Active("LoadingScreen"));
  EXPECT_TRUE(app.Active("MainMenu"));
  EXPECT_EQ(app.ads().CountCalls("ShowBanner 6f861ddbdf130e62"), 1);
  // Only the main menu's page stays shown; every other page hid itself.
  for (const char* page :
       {"ModSelectionScreen", "AppDescriptionScreen_0", "HelpScreen", "PrivacyScreen",
        "SettingsPage", "SavingScreen", "UniversalMessage", "InstallScreen", "InstallScreenResult",
        "VersionsPopup", "WatchAdScreen"}) {
    EXPECT_FALSE(app.Active(page)) << page;
  }
}

TEST(WholeApp, FirstStartWritesTheSoundLevelAndShowsTheToggleOn) {
  TestApp app;
  app.ToMainMenu();
  EXPECT_FLOAT_EQ(app.settings().GetFloat("soundLv", -1), 1.0f);
  auto* toggle = app.Get<Platform::Toggle>("MainMenu/soundsToggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());
}

TEST(WholeApp, StoredLevelZeroStartsWithTheToggleOffAndSilentClicks) {
  TestApp::Options options;
  options.settings = {{"soundLv", 0.0}};
  TestApp app(options);
  app.ToMainMenu();
  EXPECT_FALSE(app.Get<Platform::Toggle>("MainMenu/soundsToggle")->isOn());
  auto* source = app.Find("AppCore")->GetComponent<Platform::AudioSource>();
  const int before = source->oneShotCount();
  EXPECT_EQ(app.Do("tap MainMenu/modsButton"), "");
  EXPECT_EQ(source->oneShotCount(), before);
}

// The manual road to the saving popup, through real taps.
void SaveManually(TestApp& app) {
  app.ToMainMenu();
  app.random().Script({0.9f});  // no interstitial before the description
  for (const char* step :
       {"tap MainMenu/modsButton", "wait 0.3", "tap ModSelectScrollViewItem_1/descriptionButton",
        "wait 0.3", "tap AppDescriptionScreen_1/installButton", "wait 0.3",
        "tap WatchAdScreen/yesButton", "wait 0.3", "tap InstallScreen/installModManuallyButton",
        "wait 0.3"}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
}

TEST(WholeApp, AManualSaveNamesTheSavedFileAndItsFolder) {
  TestApp app;
  SaveManually(app);
  auto apply = app.plugin().ApplyModArgs();
  ASSERT_EQ(apply.size(), 1u);
  EXPECT_EQ(apply[0][0], (app.dataDir() / "addons" / "02_Lush_Trees.mcpack").string());
  EXPECT_EQ(apply[0][1], "Lush_Trees .mcpack");
  EXPECT_EQ(apply[0][2], "com.addonshelf.app.provider");
  EXPECT_TRUE(app.Active("SavingScreen"));

  app.plugin().ReportSuccess();
  app.Frames(2);
  EXPECT_FALSE(app.Active("SavingScreen"));
  EXPECT_TRUE(app.Active("InstallScreenResult"));
  const std::string folder = (app.dataDir() / "downloads").string();
  EXPECT_EQ(app.Do("expect-text UniversalMessage/messageText \"“Lush_Trees .mcpack” was saved to " +
                   folder + ". Open Minecraft and import it from that folder.\""),
            "");
  EXPECT_EQ(app.Do("expect-text InstallScreenResult/text \"Open Minecraft and import “Lush_Trees "
                   ".mcpack” from " +
                   folder + ". Then activate it in your world settings.\""),
            "");
}

TEST(WholeApp, AFailedManualSaveIsToldAsAFailureOverTheInstallScreen) {
  TestApp app;
  SaveManually(app);
  app.plugin().ReportError("No space left on device");
  app.Frames(2);
  EXPECT_FALSE(app.Active("SavingScreen"));
  EXPECT_FALSE(app.Active("InstallScreenResult")) << "no result screen for a file not saved";
  EXPECT_TRUE(app.Active("InstallScreen"));
  EXPECT_EQ(app.Do("expect-text UniversalMessage/messageText \"The add-on could not be saved. "
                   "Check the free space and your download folder, then try again.\""),
            "");
  EXPECT_TRUE(app.log().Contains("Saving the add-on failed -> No space left on device"));
}

TEST(WholeApp, ADescriptionIdBeyondTheCatalogueIsLoggedAndChangesNothing) {
  TestApp app;
  app.ToMainMenu();
  auto* wm = app.Find("AppCore")->GetComponent<Template_28::Core::WindowsManager>();
  wm->ShowAppDescriptionScreen(12);
  EXPECT_TRUE(app.log().Contains("Unknown description screen ID -> 12"));
  EXPECT_TRUE(app.Active("MainMenu"));
}

TEST(WholeApp, AnUnknownStoredLocaleIsResetWhenTheLanguagePopupOpens) {
  TestApp::Options options;
  options.settings = {{"locale", "xx-YY"}};
  TestApp app(options);
  app.ToMainMenu();
  EXPECT_EQ(app.localization().SelectedLocale(), nullptr);
  EXPECT_EQ(app.Do("tap MainMenu/settingsButton"), "");
  app.Seconds(1);
  EXPECT_TRUE(app.log().Contains("Unknown lang code -> "));
  ASSERT_NE(app.localization().SelectedLocale(), nullptr);
  EXPECT_EQ(app.localization().SelectedLocale()->code, "en");
  EXPECT_EQ(app.settings().GetString("locale"), "en");
}

// The catalogue's texts follow the language the user picks: the list and the
// description screen show the German texts once German is chosen.
TEST(WholeApp, ModTextsFollowTheLanguagePickedInThePopup) {
  const auto catalogue = Template_28::Core::LoadCatalogue(TestApp::Options().assetsDir);
  const auto& castle = catalogue.descriptions.GetByID(0);
  ASSERT_NE(castle.description().In("de"), castle.description().In("en"));

  TestApp app;
  app.ToMainMenu();
  app.random().Script({0.9f});  // no interstitial before a description
  for (const char* step :
       {"tap MainMenu/modsButton", "wait 0.3", "tap ModSelectScrollViewItem_0/descriptionButton",
        "wait 0.3", "expect-text AppDescriptionScreen_0/header/title \"Castle Builder\"",
        "tap AppDescriptionScreen_0/closeButton", "wait 0.5", "tap ModSelectionScreen/closeButton",
        "wait 0.5", "tap MainMenu/settingsButton", "wait 1"}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  // English, Русский, Español, Português (Brasil), Deutsch.
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(app.Do("tap SettingsPage/nextPanelButton"), "");
    app.Seconds(1);
  }
  ASSERT_NE(app.localization().SelectedLocale(), nullptr);
  ASSERT_EQ(app.localization().SelectedLocale()->code, "de");
  for (const char* step :
       {"tap SettingsPage/closeButton", "wait 0.5", "tap MainMenu/modsButton", "wait 0.3",
        "expect-text ModSelectScrollViewItem_0/title \"Burgenbauer\"",
        "tap ModSelectScrollViewItem_0/descriptionButton", "wait 0.3",
        "expect-text AppDescriptionScreen_0/header/title \"Burgenbauer\"",
        "expect-text AppDescriptionScreen_0/contentScroll/title \"Burgenbauer\""}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  auto* summary = app.Get<Platform::Label>("AppDescriptionScreen_0/contentScroll/summary");
  auto* description = app.Get<Platform::Label>("AppDescriptionScreen_0/description");
  ASSERT_NE(summary, nullptr);
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(summary->text(), castle.summary().In("de"));
  EXPECT_EQ(description->text(), castle.description().In("de"));
}

TEST(WholeApp, AnAdKeyOfTheWrongTypeKeepsAdsOffWithOneWarningNamingOnlyTheKey) {
  TestApp::Options options;
  options.config = {{"ads", {{"interstitialAdKey", 1234567890}}}};
  TestApp app(options);
  app.ToMainMenu();
  EXPECT_TRUE(app.Active("MainMenu"));
  int warnings = 0;
  for (const auto& line : app.log().Lines()) {
    EXPECT_EQ(line.text.find("1234567890"), std::string::npos) << line.text;
    if (line.level == Platform::LogLevel::Warning &&
        line.text.find("interstitialAdKey") != std::string::npos) {
      ++warnings;
    }
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(app.ads().CountCalls("InitializeSdk"), 0) << "ads stay off";
}

TEST(WholeApp, ACorruptSettingsFileIsKeptAsideAndTheAppGoesOn) {
  TestApp::Options options;
  options.rawSettings = "{\"soundLv\": 0.5, \"loc";
  TestApp app(options);
  app.ToMainMenu();
  EXPECT_TRUE(app.Active("MainMenu"));
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(app.dataDir())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.json.corrupt-", 0) == 0) {
      ++copies;
      std::ifstream in(entry.path());
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), options.rawSettings);
    }
  }
  EXPECT_EQ(copies, 1);
  EXPECT_FLOAT_EQ(app.settings().GetFloat("soundLv", -1), 1.0f);
}

TEST(WholeApp, AMissingGalleryPictureStillOpensItsDescription) {
  const auto assets = std::filesystem::temp_directory_path() /
                      ("addonshelf-assets-copy-" + std::to_string(::getpid()));
  std::filesystem::remove_all(assets);
  std::filesystem::copy(std::string(ADDONSHELF_SOURCE_DIR) + "/assets", assets,
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove(assets / "gallery" / "castle_1.png");
  {
    TestApp::Options options;
    options.assetsDir = assets.string();
    TestApp app(options);
    app.ToMainMenu();
    app.random().Script({0.9f});
    EXPECT_EQ(app.Do("tap MainMenu/modsButton"), "");
    app.Seconds(0.3);
    EXPECT_EQ(app.Do("tap ModSelectScrollViewItem_0/descriptionButton"), "");
    app.Seconds(0.3);
    EXPECT_TRUE(app.Active("AppDescriptionScreen_0"));
    EXPECT_TRUE(app.log().Contains("castle_1.png"));
  }
  std::filesystem::remove_all(assets);
}

}  // namespace
