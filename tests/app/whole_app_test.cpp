// The whole scene on the harness: start-up, the road through the screens and
// the bad inputs a user's machine may hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "catalogue/catalogue_loader.h"
#include "navigation/ui_page_controller.h"
#include "navigation/windows_manager.h"
#include "screens/mod_select_scroll_view_item.h"
#include "support/test_app.h"
#include "toolkit/audio_source.h"
#include "toolkit/ui.h"

namespace {

using TestSupport::TestApp;

// The clock is read at 6.9 and again at 7.2 simulated seconds, so the two checks bracket the
// moment the loading screen gives way. The ad SDK's initialization is completed by hand between
// them, and by the time the menu shows, the banner must have been asked for exactly once.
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
    // The page name is streamed into the message because the whole loop fails on this one line and
    // would not otherwise say which page was still shown.
    EXPECT_FALSE(app.Active(page)) << page;
  }
}

// Every page is active for the first frame, before it hides itself; only the
// loading screen on top of them is seen, and only it is drawn.
TEST(WholeApp, TheFirstFrameDrawsOnlyTheLoadingScreen) {
  TestApp app;
  app.Frames(1);
  // This holds the premise of the test: had the pages already hidden themselves, no gallery
  // picture would be drawn for that reason alone and the count below would prove nothing.
  ASSERT_TRUE(app.Active("ModSelectionScreen")) << "pages hide one frame later";
  app.engine().RenderNow();
  const auto& device = app.render();
  int gallery = 0;
  for (const auto& call : device.CallsOf(TestSupport::DrawCall::Kind::Image)) {
    // The comparison yields a bool, which adds 1 for each image whose path lies in the gallery
    // folder and 0 for the others.
    gallery += call.path.find("/gallery/") != std::string::npos;
  }
  EXPECT_EQ(gallery, 0) << "no gallery picture is drawn or decoded";
  const auto texts = device.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Loading…"), texts.end());
  // "Castle Builder" is the English title of mod 0, so finding it would mean that text of a page
  // beneath the loading screen was drawn.
  for (const auto& text : texts) EXPECT_EQ(text.find("Castle Builder"), std::string::npos);
}

TEST(WholeApp, FirstStartWritesTheSoundLevelAndShowsTheToggleOn) {
  TestApp app;
  app.ToMainMenu();
  // The fallback of -1 can't be mistaken for a written level: were the key missing, the check
  // would see -1 and fail.
  EXPECT_FLOAT_EQ(app.settings().GetFloat("soundLv", -1), 1.0f);
  auto* toggle = app.Get<Platform::Toggle>("MainMenu/soundsToggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());
}

TEST(WholeApp, StoredLevelZeroStartsWithTheToggleOffAndSilentClicks) {
  TestApp::Options options;
  // A stored zero has to be told apart from an absent key, which the first-start test above sees
  // turned into 1.0.
  options.settings = {{"soundLv", 0.0}};
  TestApp app(options);
  app.ToMainMenu();
  EXPECT_FALSE(app.Get<Platform::Toggle>("MainMenu/soundsToggle")->isOn());
  auto* source = app.Find("AppCore")->GetComponent<Platform::AudioSource>();
  // The count is taken after the start-up and compared as a difference, so sounds played earlier
  // don't matter.
  const int before = source->oneShotCount();
  EXPECT_EQ(app.Do("tap MainMenu/modsButton"), "");
  EXPECT_EQ(source->oneShotCount(), before);
}

// The manual road to the saving popup, through real taps.
void SaveManually(TestApp& app) {
  app.ToMainMenu();
  app.random().Script({0.9f});  // no interstitial before the description
  // Each tap is followed by 0.3 simulated seconds, which gives the next page time to open before
  // one of its buttons is tapped. The order of the steps is the order of the pages and can't be
  // changed.
  for (const char* step :
       {"tap MainMenu/modsButton", "wait 0.3", "tap ModSelectScrollViewItem_1/descriptionButton",
        "wait 0.3", "tap AppDescriptionScreen_1/installButton", "wait 0.3",
        "tap WatchAdScreen/yesButton", "wait 0.3", "tap InstallScreen/installModManuallyButton",
        "wait 0.3"}) {
    // Do returns an empty text on success, so a failed step prints its reason here. ASSERT_EQ
    // needs a void function and leaves only this helper: the calling test goes on to its own
    // checks.
    ASSERT_EQ(app.Do(step), "") << step;
  }
}

TEST(WholeApp, AManualSaveNamesTheSavedFileAndItsFolder) {
  TestApp app;
  SaveManually(app);
  auto apply = app.plugin().ApplyModArgs();
  // The checks below index element 0, so a wrong number of calls has to end the test here.
  ASSERT_EQ(apply.size(), 1u);
  EXPECT_EQ(apply[0][0], (app.dataDir() / "addons" / "02_Lush_Trees.mcpack").string());
  // The save name drops everything up to the first underscore and gets a space before the dot:
  // 02_Lush_Trees.mcpack becomes "Lush_Trees .mcpack". The second underscore stays.
  EXPECT_EQ(apply[0][1], "Lush_Trees .mcpack");
  EXPECT_EQ(apply[0][2], "com.addonshelf.app.provider");
  // The saving popup remains until the plugin reports an outcome, which the test triggers itself
  // on the next line.
  EXPECT_TRUE(app.Active("SavingScreen"));

  app.plugin().ReportSuccess();
  app.Frames(2);
  EXPECT_FALSE(app.Active("SavingScreen"));
  EXPECT_TRUE(app.Active("InstallScreenResult"));
  // The folder depends on where the harness put its data, so the expected texts are put together
  // at run time.
  const std::string folder = (app.dataDir() / "downloads").string();
  // The escaped quotes belong to the command: they hold the expected text together as one
  // argument, spaces included.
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
  app.plugin().ReportError("java.io.IOException: the provider refused");
  app.Frames(2);
  EXPECT_FALSE(app.Active("SavingScreen"));
  EXPECT_FALSE(app.Active("InstallScreenResult")) << "no result screen for a file not saved";
  EXPECT_TRUE(app.Active("InstallScreen"));
  EXPECT_EQ(app.Do("expect-text UniversalMessage/messageText \"The add-on could not be saved. "
                   "Check the free space and your download folder, then try again.\""),
            "");
  EXPECT_TRUE(
      app.log().Contains("Saving the add-on failed -> java.io.IOException: the provider "
                         "refused"));
}

// A description screen is built the first time it is shown, and then it shows
// as one built with the scene: the first picture fitted into its box, the
// previous button off, scrolled to the top. No other mod's screen exists.
TEST(WholeApp, ADescriptionScreenIsBuiltWhenFirstShown) {
  TestApp app;
  app.ToMainMenu();
  for (const char* screen : {"AppDescriptionScreen_1", "AppDescriptionScreen_11"}) {
    EXPECT_EQ(app.Find(screen), nullptr) << screen;
  }
  app.render().SetImageSize(std::string(ADDONSHELF_SOURCE_DIR) + "/assets/gallery/trees_1.png",
                            1280, 720);
  app.random().Script({0.9f, 0.9f});  // no interstitials
  for (const char* step : {"tap MainMenu/modsButton", "wait 0.3",
                           "tap ModSelectScrollViewItem_1/descriptionButton", "wait 0.3"}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  EXPECT_TRUE(app.Active("AppDescriptionScreen_1"));
  auto* picture = app.Get<Platform::RectTransform>("AppDescriptionScreen_1/currImage");
  ASSERT_NE(picture, nullptr);
  // The 1280 x 720 picture in the 840 x 500 box.
  EXPECT_FLOAT_EQ(picture->LayoutRect().width, 840);
  EXPECT_FLOAT_EQ(picture->LayoutRect().height, 472.5f);
  EXPECT_FALSE(app.Get<Platform::Button>("AppDescriptionScreen_1/prevButton")->interactable());
  EXPECT_TRUE(app.Get<Platform::Button>("AppDescriptionScreen_1/nextButton")->interactable());
  EXPECT_FLOAT_EQ(app.Get<Platform::ScrollRect>("AppDescriptionScreen_1/contentScroll")
                      ->verticalNormalizedPosition(),
                  1);
  EXPECT_EQ(app.Do("expect-text AppDescriptionScreen_1/title \"Lush Trees\""), "");
  EXPECT_EQ(app.Find("AppDescriptionScreen_11"), nullptr);

  // Built once: back and in again finds the same content, at image 0.
  auto* content = app.Find("AppDescriptionScreen_1/contentScroll");
  for (const char* step : {"tap AppDescriptionScreen_1/nextButton", "key back", "wait 0.3",
                           "tap ModSelectScrollViewItem_1/descriptionButton", "wait 0.3"}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  EXPECT_EQ(app.Find("AppDescriptionScreen_1/contentScroll"), content);
  EXPECT_FALSE(app.Get<Platform::Button>("AppDescriptionScreen_1/prevButton")->interactable());
  EXPECT_FALSE(app.log().Contains("ended by an exception"));
}

// Browsing many descriptions keeps only a few screens: the oldest go, the one
// the page history leads back to stays, and a screen that went is built again,
// under its name, when its mod is opened again.
TEST(WholeApp, BrowsingKeepsAFewDescriptionScreens) {
  TestApp app;
  app.ToMainMenu();
  auto* wm = app.Find("AppCore")->GetComponent<Template_28::Core::WindowsManager>();
  ASSERT_NE(wm, nullptr);
  auto screens = [&] { return app.Find("AppDescriptionScreens")->children().size(); };
  ASSERT_EQ(app.Do("tap MainMenu/modsButton"), "");
  app.Seconds(0.3);
  // Mod 0 opened and then the install screen over it: its page stays in the
  // history as the install screen's way back.
  wm->ShowAppDescriptionScreen(0);
  app.Seconds(0.3);
  wm->ShowInstallModScreen(0);
  app.Seconds(0.3);
  ASSERT_TRUE(app.Active("InstallScreen"));
  for (int id = 1; id <= 8; ++id) {
    wm->ShowAppDescriptionScreen(id);
    app.Seconds(0.3);
    ASSERT_TRUE(app.Active("AppDescriptionScreen_" + std::to_string(id))) << id;
    ASSERT_EQ(app.Do("key back"), "") << id;
    app.Seconds(0.3);
    EXPECT_LE(screens(), Template_28::Core::WindowsManager::kKeptDescriptionScreens + 1) << id;
  }
  EXPECT_NE(app.Find("AppDescriptionScreen_0"), nullptr) << "the history leads back to it";
  EXPECT_NE(app.Find("AppDescriptionScreen_8"), nullptr);
  EXPECT_EQ(app.Find("AppDescriptionScreen_1"), nullptr);
  wm->ShowAppDescriptionScreen(1);
  app.Seconds(0.3);
  EXPECT_TRUE(app.Active("AppDescriptionScreen_1"));
  EXPECT_EQ(app.Do("expect-text AppDescriptionScreen_1/title \"Lush Trees\""), "");
  EXPECT_FALSE(app.log().Contains("ended by an exception"));
}

// Built before its catalogue is read, the scene takes it when the loading
// screen gives way to the main menu: nothing waits for it before, and the
// list, its ad card and the descriptions are all there after.
TEST(WholeApp, ACatalogueReadLateIsTakenWhenTheLoadingScreenEnds) {
  int loads = 0;
  TestApp::Options options;
  options.catalogueLater = true;
  options.loadCatalogue = [&loads] {
    ++loads;
    return Template_28::Core::LoadCatalogue(TestApp::Options().assetsDir);
  };
  TestApp app(options);
  app.Seconds(1);
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(app.Active("LoadingScreen"));
  app.ToMainMenu();
  EXPECT_EQ(loads, 1);
  EXPECT_NO_THROW(app.scene().ThrowIfCatalogueFailed());
  app.random().Script({0.9f});  // no interstitial
  for (const char* step : {"tap MainMenu/modsButton", "wait 0.5",
                           "expect-text ModSelectScrollViewItem_1/title \"Lush Trees\"",
                           "tap ModSelectScrollViewItem_1/descriptionButton", "wait 0.3",
                           "expect-text AppDescriptionScreen_1/title \"Lush Trees\""}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  EXPECT_NE(app.Find("ModSelectionScreen")->FindDescendant("NativeAdPanel"), nullptr);
  EXPECT_EQ(loads, 1);
}

// A catalogue read late that cannot be read ends the run with its error, when
// the main menu would come and when the run ends before it.
TEST(WholeApp, ALateCatalogueThatCannotBeReadIsTheRunsError) {
  for (const bool toMenu : {true, false}) {
    int loads = 0;
    TestApp::Options options;
    options.catalogueLater = true;
    options.loadCatalogue = [&loads]() -> Template_28::Core::Catalogue {
      ++loads;
      throw std::runtime_error("catalogue.json: line 3: data[1]: no \"fileName\"");
    };
    TestApp app(options);
    if (toMenu) {
      app.ToMainMenu();
      EXPECT_EQ(loads, 1);
    } else {
      app.Seconds(1);
      EXPECT_EQ(loads, 0);
    }
    try {
      app.scene().FinishCatalogue();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "catalogue.json: line 3: data[1]: no \"fileName\"");
    }
    EXPECT_EQ(loads, 1) << "read once";
  }
}

// The list shows every mod with the few entries a screen holds: scrolled to
// the end, the last mod's entry is there and opens its own description.
TEST(WholeApp, TheModListReachesEveryModWithAScreenfulOfEntries) {
  TestApp app;
  app.ToMainMenu();
  app.random().Script({0.9f});
  ASSERT_EQ(app.Do("tap MainMenu/modsButton"), "");
  app.Seconds(0.5);
  // The entries are looked up again at each call, because scrolling changes which of them are
  // active.
  auto entries = [&] {
    return app.Find("ModSelectionScreen")
        ->GetComponentsInChildren<Template_28::UI::Items::ModSelectScrollViewItem>(false);
  };
  // The catalogue has twelve mods, with ids 0 to 11, so a limit of 8 fails if the list makes an
  // entry for each mod.
  EXPECT_LE(entries().size(), 8u);
  EXPECT_TRUE(app.Active("ModSelectScrollViewItem_0"));
  EXPECT_FALSE(app.Active("ModSelectScrollViewItem_11"));
  for (int i = 0; i < 4; ++i) ASSERT_EQ(app.Do("drag ModSelectionScreen/scrollView 0 1400"), "");
  // The list gets a second to settle after the drags before its entries are looked at.
  app.Seconds(1);
  // An entry's name follows the mod it shows, so the name for mod 0 disappears once that mod is
  // scrolled out of reach.
  EXPECT_FALSE(app.Active("ModSelectScrollViewItem_0"));
  EXPECT_LE(entries().size(), 8u);
  EXPECT_EQ(app.Do("expect-text ModSelectScrollViewItem_11/title \"Sunny Beaches\""), "");
  ASSERT_EQ(app.Do("tap ModSelectScrollViewItem_11/descriptionButton"), "");
  app.Seconds(0.3);
  EXPECT_TRUE(app.Active("AppDescriptionScreen_11"));
}

// An entry hands itself over to another mod as the list scrolls; an entry
// tapped while an interstitial may come first still opens the mod tapped.
TEST(WholeApp, AnEntryOpensTheModItShowedWhenTapped) {
  TestApp app;
  app.ToMainMenu();
  ASSERT_EQ(app.Do("tap MainMenu/modsButton"), "");
  app.Seconds(0.5);
  app.random().Script({0.1f});  // within the entry's interstitial chance
  auto* entry =
      app.Get<Template_28::UI::Items::ModSelectScrollViewItem>("ModSelectScrollViewItem_1");
  ASSERT_NE(entry, nullptr);
  // The button is clicked directly and the id changed on the next line, with no simulated time
  // between, so the change lands before the queued opening runs.
  entry->descriptionButton->Click();
  entry->modId = 5;  // bound to another mod before the queued step runs
  app.Seconds(0.3);
  EXPECT_TRUE(app.Active("AppDescriptionScreen_1"));
  // Screen 5 would open if the queued step read modId when it ran instead of keeping the id from
  // the moment of the click.
  EXPECT_FALSE(app.Active("AppDescriptionScreen_5"));
}

TEST(WholeApp, ADescriptionIdBeyondTheCatalogueIsLoggedAndChangesNothing) {
  TestApp app;
  app.ToMainMenu();
  auto* wm = app.Find("AppCore")->GetComponent<Template_28::Core::WindowsManager>();
  // Valid ids run from 0 to 11, so 12 is the first one beyond the end and would expose a bound
  // that is off by one.
  wm->ShowAppDescriptionScreen(12);
  EXPECT_TRUE(app.log().Contains("Unknown description screen ID -> 12"));
  EXPECT_TRUE(app.Active("MainMenu"));
}

TEST(WholeApp, AnUnknownStoredLocaleIsResetWhenTheLanguagePopupOpens) {
  TestApp::Options options;
  options.settings = {{"locale", "xx-YY"}};
  TestApp app(options);
  app.ToMainMenu();
  // The unknown code leaves no locale selected all through the start-up; it is the opening of the
  // settings page below that brings the reset.
  EXPECT_EQ(app.localization().SelectedLocale(), nullptr);
  EXPECT_EQ(app.Do("tap MainMenu/settingsButton"), "");
  app.Seconds(1);
  EXPECT_TRUE(app.log().Contains("Unknown lang code -> "));
  ASSERT_NE(app.localization().SelectedLocale(), nullptr);
  EXPECT_EQ(app.localization().SelectedLocale()->code, "en");
  // The repaired code must be stored as well as selected, so that the next start doesn't read the
  // unknown one again.
  EXPECT_EQ(app.settings().GetString("locale"), "en");
}

// The catalogue's texts follow the language the user picks: the list and the
// description screen show the German texts once German is chosen.
TEST(WholeApp, ModTextsFollowTheLanguagePickedInThePopup) {
  const auto catalogue = Template_28::Core::LoadCatalogue(TestApp::Options().assetsDir);
  const auto& castle = catalogue.descriptions.GetByID(0);
  const auto castleText = Template_28::Core::DescriptionOf(catalogue.descriptions, castle);
  ASSERT_NE(castleText.In("de"), castleText.In("en"));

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
  EXPECT_EQ(description->text(), castleText.In("de"));
}

TEST(WholeApp, AnAdKeyOfTheWrongTypeKeepsAdsOffWithOneWarningNamingOnlyTheKey) {
  TestApp::Options options;
  // The key is given as a number where a text belongs; its digits are easy to search for in the
  // log.
  options.config = {{"ads", {{"interstitialAdKey", 1234567890}}}};
  TestApp app(options);
  app.ToMainMenu();
  EXPECT_TRUE(app.Active("MainMenu"));
  int warnings = 0;
  for (const auto& line : app.log().Lines()) {
    // This check covers lines of every level, so the configured value may not appear even in an
    // informational line, while only warnings are counted below.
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
  // The text breaks off inside the second key, so the file as a whole is not valid JSON although
  // the sound level before it is complete.
  options.rawSettings = "{\"soundLv\": 0.5, \"loc";
  TestApp app(options);
  app.ToMainMenu();
  EXPECT_TRUE(app.Active("MainMenu"));
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(app.dataDir())) {
    const std::string name = entry.path().filename().string();
    // With a start position of 0, rfind can match only at the beginning, which makes this a test
    // for the prefix; the rest of the name may vary.
    if (name.rfind("settings.json.corrupt-", 0) == 0) {
      ++copies;
      std::ifstream in(entry.path());
      // The copy is compared byte for byte with the broken text, so that nothing the user had is
      // lost; the empty braces stand for the end-of-stream iterator.
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), options.rawSettings);
    }
  }
  EXPECT_EQ(copies, 1);
  // The level is the first-start value of 1.0 and not 0.5: nothing is salvaged from the readable
  // part of the broken file.
  EXPECT_FLOAT_EQ(app.settings().GetFloat("soundLv", -1), 1.0f);
}

TEST(WholeApp, AMissingGalleryPictureStillOpensItsDescription) {
  // The process id in the name keeps test processes that run at the same time from sharing a
  // folder.
  const auto assets = std::filesystem::temp_directory_path() /
                      ("addonshelf-assets-copy-" + std::to_string(::getpid()));
  // A folder left behind by an earlier process with the same id is cleared first, as copying over
  // existing files would fail.
  std::filesystem::remove_all(assets);
  std::filesystem::copy(std::string(ADDONSHELF_SOURCE_DIR) + "/assets", assets,
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove(assets / "gallery" / "castle_1.png");
  {
    // The inner block destroys the app before its assets folder is deleted below.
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
    // Drawn as the placeholder, and reported.
    app.engine().RenderNow();
    EXPECT_TRUE(app.log().Contains("castle_1.png"));
  }
  // The checks above are all EXPECTs, which don't leave the test when they fail, so this clean-up
  // is still reached.
  std::filesystem::remove_all(assets);
}

}  // namespace
