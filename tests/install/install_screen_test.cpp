// The install and install-result screens in a hand-built scene: the two
// install roads, back, back to mods, and what the user sees when an install
// task fails.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "backends/desktop/desktop_store_review.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "catalogue/mod_descriptions_so.h"
#include "core/app_core.h"
#include "engine/log.h"
#include "engine/sha256.h"
#include "install/install_result_screen_view.h"
#include "install/install_screen_controller.h"
#include "install/install_screen_result_controller.h"
#include "install/install_screen_view.h"
#include "install/minecraft_plugin.h"
#include "navigation/base_screen_controller.h"
#include "navigation/base_screen_view.h"
#include "platform/app_paths.h"
#include "platform/file_opener.h"
#include "platform/url_opener.h"
#include "screens/main_menu_controller.h"
#include "screens/main_menu_view.h"
#include "screens/privacy_screen_controller.h"
#include "screens/privacy_screen_view.h"
#include "screens/universal_message_controller.h"
#include "screens/universal_message_view.h"
#include "support/catalogue_fixtures.h"
#include "support/fake_ad_sdk.h"
#include "support/nav_fixture.h"
#include "support/recording_java_plugin.h"

namespace Template_28::UI::Install {
namespace {

using Testing::NavFixture;
using Testing::Screen;

// Calls hooks of its object's activation, to see what else was on screen at
// that moment.
class ActivationProbe : public Platform::Component {
 public:
  std::function<void()> onEnable;
  std::function<void()> onDisable;
  void OnEnable() override {
    if (onEnable) onEnable();
  }
  void OnDisable() override {
    if (onDisable) onDisable();
  }
};

// The file opener the automatic install hands its file to; it notes whether
// the file was there when it was opened and keeps the outcome callback for
// the test to answer.
class RecordingFileOpener final : public Platform::FileOpener {
 public:
  explicit RecordingFileOpener(Platform::FileSystem& files) : files_(files) {}
  void OpenFile(const std::string& absolutePath,
                Platform::Action<Platform::FileOpenResult> onResult) override {
    // The two lists grow together, so entry i of one belongs to entry i of the other. Existence is
    // sampled now because a check made later by the test could not tell whether the file was
    // staged before or after the hand-off.
    opened.push_back(absolutePath);
    existedWhenOpened.push_back(files_.Exists(absolutePath));
    // A deferred opener answers later, from wherever the test calls it.
    if (deferred) {
      outcomes.push_back(std::move(onResult));
      return;
    }
    // Without deferral the answer is given inside OpenFile itself, on the calling thread, so the
    // receiver must cope with an outcome that arrives before OpenFile returns.
    onResult(result);
  }
  std::vector<std::string> opened;
  std::vector<bool> existedWhenOpened;
  // Left at its default, the outcome is one the tests treat as a good hand-off: the result screen
  // stays and no message shows.
  Platform::FileOpenResult result;
  bool deferred = false;
  // Callbacks not yet answered, in the order of the opened files. They can outlive the object that
  // passed them in, which one test uses on purpose.
  std::vector<Platform::Action<Platform::FileOpenResult>> outcomes;

 private:
  Platform::FileSystem& files_;
};

// The result screen, counting the window manager's requests to hide it: a
// request for a screen that is not shown has nothing else to show for it.
class CountingResultController : public InstallScreenResultController {
 public:
  int hideRequests = 0;
  void HideThis(Platform::Action<> onReady) override {
    ++hideRequests;
    InstallScreenResultController::HideThis(std::move(onReady));
  }
};

class RecordingUrlOpener final : public Platform::UrlOpener {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  void OpenFolder(const std::string& folder) override { folders.push_back(folder); }
  std::vector<std::string> opened;
  std::vector<std::string> folders;
};

// Class-wide state of the bridge, reset around each scene as a fresh process
// would have it.
struct FreshBridgeStatics {
  FreshBridgeStatics() { Core::MinecraftPlugin::ResetStatics(); }
  ~FreshBridgeStatics() { Core::MinecraftPlugin::ResetStatics(); }
};

NavFixture::Options SceneOptions(bool fakeAds) {
  NavFixture::Options options;
  options.fakeAds = fakeAds;
  options.translations = {{"en",
                           {{"file_saved", "File saved"},
                            {"msg_not_installed", "Minecraft is not installed"},
                            {"msg_install_failed", "Install failed"},
                            {"result_title", "Almost there"},
                            {"result_road_title_installed", "Installed"},
                            {"result_road_pending", "On its way"},
                            {"result_road_launcher", "{0} imports it"},
                            {"result_road_opener", "Went to the desktop's app"},
                            {"result_road_command", "Went to {0}"},
                            {"result_road_game_folder", "Placed in {1}: {0}"},
                            {"result_road_game_folder_kept", "Placed in {1}: {0}; kept {2}"},
                            {"result_road_already_installed", "Already in {1}: {0}"},
                            {"install_fail_program_missing", "{0} missing"},
                            {"install_fail_program_exited", "{0} exited with {1}"},
                            {"install_fail_program_killed", "{0} killed by {1}"},
                            {"install_fail_damaged", "Damaged"},
                            {"install_fail_no_space", "No space in {0}"},
                            {"install_fail_not_writable", "Cannot write {0}"},
                            {"install_fail_other", "Not installed"},
                            {"msg_save_failed", "Save failed"},
                            {"msg_review_unavailable", "No store here"},
                            {"install_manual_hint", "Saves to {0}"},
                            {"saving_no_answer", "No answer; look in {0}"},
                            {"refusal_damaged", "Damaged; reinstall"},
                            {"refusal_folder_missing", "No folder {0}"},
                            {"refusal_disk_full", "Disk full at {0}"},
                            {"refusal_read_only", "Read-only: {0}"},
                            {"refusal_plugin_failed", "The plugin failed"},
                            {"refusal_plugin_check_failed", "Could not ask the plugin"}}}};
  return options;
}

// The main menu, the install pair, the saving popup and the message popup,
// over a package holding the add-on files of a small catalogue.
struct InstallScene {
  // Member order matters here. Members are built from top to bottom and destroyed in reverse, so
  // the temporary tree exists before the paths and files that use it and is the last of them to
  // go.
  TestSupport::TempTree dir{"install-screens"};
  Platform::Desktop::DesktopFileSystem files;
  Platform::AppPaths paths{dir.str() + "/data", dir.str() + "/package", "com.test.shelf",
                           dir.str() + "/downloads"};
  Platform::Desktop::InProcessJavaBridge java;
  std::shared_ptr<TestSupport::RecordingJavaPlugin> plugin =
      TestSupport::RecordingJavaPlugin::RegisterOn(java);
  RecordingFileOpener opener{files};
  Core::ModDescriptionsSO catalogue;
  // Stands before app so that the statics are reset before the engine and its components exist,
  // and again only after they have been destroyed.
  FreshBridgeStatics freshStatics;
  NavFixture app;
  // Declared after app because it needs the engine's queue, so it is also destroyed before that
  // queue.
  Platform::Desktop::DesktopStoreReview storeReview{app.engine.queue()};
  Core::AppCore& appCore = app.core.AddComponent<Core::AppCore>();

  Screen<MainMenu::MainMenuController, MainMenu::MainMenuView> menu;
  Screen<Core::BaseScreenController, Core::BaseScreenView> mods;
  Screen<InstallScreenController, InstallScreenView> install;
  Screen<CountingResultController, InstallResultScreenView> result;
  Screen<Core::BaseScreenController, Core::BaseScreenView> saving;
  Screen<Privacy::PrivacyScreenController, Privacy::PrivacyScreenView> privacy;
  Screen<UniversalMessage::UniversalMessageController, UniversalMessage::UniversalMessageView>
      message;
  ActivationProbe* savingProbe = nullptr;
  ActivationProbe* resultProbe = nullptr;
  Platform::Label* manualHint = nullptr;
  Platform::Label* resultTitle = nullptr;
  Platform::Label* resultText = nullptr;
  RecordingUrlOpener urlOpener;

  explicit InstallScene(bool withSubPage = false, int subModId = 0, bool fakeAds = false,
                        bool menuWithBanner = true)
      : app(SceneOptions(fakeAds)) {
    dir.Write("package/addons/01_Castle.pack", "castle");
    dir.Write("package/addons/02_Tower.pack", "tower");
    dir.Write("package/addons/10_SubA.pack", "sub a");
    dir.Write("package/addons/11_SubB.pack", "sub b");
    dir.Write("package/addons/04_Damaged.pack", "damaged in the package");
    dir.Write("package/addons/07_Unhashed.pack", "unhashed");
    // 03_Missing.pack is named by the catalogue but absent from the package;
    // 04_Damaged.pack is not what the catalogue's hash says; the next two are
    // authoring errors: no save name, and a line break that would forge a log
    // line; 07_Unhashed.pack has no hash to be checked against.
    catalogue.data = {TestSupport::PackagedEntry("01_Castle.pack", "castle"),
                      TestSupport::PackagedEntry("02_Tower.pack", "tower"),
                      TestSupport::PackagedEntry("03_Missing.pack", "missing"),
                      TestSupport::PackagedEntry("04_Damaged.pack", "as it was authored"),
                      TestSupport::PackagedEntry("Castle.pack", "castle"),
                      TestSupport::PackagedEntry("06_Bad\n[info] Forged.pack", "bad"),
                      Core::ModDescription("07_Unhashed.pack")};
    catalogue.subMods = {TestSupport::PackagedEntry("10_SubA.pack", "sub a"),
                         TestSupport::PackagedEntry("11_SubB.pack", "sub b")};

    Platform::Services& services = app.engine.mutableServices();
    services.files = &files;
    services.paths = &paths;
    services.java = &java;
    services.fileOpener = &opener;
    services.urlOpener = &urlOpener;
    services.storeReview = &storeReview;
    appCore.modDescriptions = &catalogue;
    app.injector.BindFromComponentOn<Core::AppCore>(app.core);
    app.injector.BindFromComponentOn<Core::ModCatalogue>(app.core);

    menu = app.AddScreen<MainMenu::MainMenuController, MainMenu::MainMenuView>(
        "MainMenu", {.withBanner = menuWithBanner, .deactivateIsStart = false});
    mods = app.AddScreen<Core::BaseScreenController, Core::BaseScreenView>(
        "ModSelectionScreen", {.withBanner = menuWithBanner});
    install = app.AddScreen<InstallScreenController, InstallScreenView>("InstallScreen");
    install.controller->withSubPage = withSubPage;
    install.controller->subModId = subModId;
    install.view->backButton = &app.AddButton(*install.object, "backButton");
    install.view->rateUsButton = &app.AddButton(*install.object, "rateUsButton");
    install.view->installModButton = &app.AddButton(*install.object, "installModButton");
    install.view->installModManuallyButton =
        &app.AddButton(*install.object, "installModManuallyButton");
    install.view->policyButton = &app.AddButton(*install.object, "policyButton");
    auto& hint = install.object->CreateChild("hint");
    hint.AddComponent<Platform::RectTransform>();
    manualHint = &hint.AddComponent<Platform::Label>();
    install.view->manualHint = &hint.AddComponent<Platform::LocalizedText>();

    result =
        app.AddScreen<CountingResultController, InstallResultScreenView>("InstallResultScreen");
    result.view->backButton = &app.AddButton(*result.object, "backButton");
    result.view->rateUsButton = &app.AddButton(*result.object, "rateUsButton");
    result.view->backToModsButton = &app.AddButton(*result.object, "backToModsButton");
    result.view->openFolderButton = &app.AddButton(*result.object, "openFolderButton");
    for (auto [name, label, localized] :
         {std::tuple{"title", &resultTitle, &result.view->resultTitle},
          std::tuple{"text", &resultText, &result.view->resultText}}) {
      auto& object = result.object->CreateChild(name);
      object.AddComponent<Platform::RectTransform>();
      *label = &object.AddComponent<Platform::Label>();
      *localized = &object.AddComponent<Platform::LocalizedText>();
    }
    resultProbe = &result.object->AddComponent<ActivationProbe>();

    saving = app.AddScreen<Core::BaseScreenController, Core::BaseScreenView>("SavingPopup");
    savingProbe = &saving.object->AddComponent<ActivationProbe>();
    privacy = app.AddScreen<Privacy::PrivacyScreenController, Privacy::PrivacyScreenView>(
        "PrivacyScreen");
    privacy.view->acceptButton = &app.AddButton(*privacy.object, "acceptButton");
    privacy.view->closeButton = &app.AddButton(*privacy.object, "closeButton");
    message = app.AddScreen<UniversalMessage::UniversalMessageController,
                            UniversalMessage::UniversalMessageView>("UniversalMessage");
    auto& text = message.object->CreateChild("messageText");
    text.AddComponent<Platform::RectTransform>();
    message.view->messageText = &text.AddComponent<Platform::Label>();
    message.view->yesButton = &app.AddButton(*message.object, "yesButton");

    app.windowsView.menuScreenController = menu.controller;
    app.windowsView.modSelectionScreemController = mods.controller;
    app.windowsView.installModScreenController = install.controller;
    app.windowsView.installModResultScreenController = result.controller;
    app.windowsView.savingScreenController = saving.controller;
    app.windowsView.privacyPolicyScreenController = privacy.controller;
    app.windowsView.universalMessageController = message.controller;

    app.Load();
    if (fakeAds) app.InitializeAds();
    // Past the app core's 0.5 s start-up, so the plugin holds its callbacks.
    Seconds(0.6);
  }

  // The window manager's way in: Initialize, then show over the main menu.
  void OpenInstallScreen(int modId) {
    // This passes the id to the install controller as well as showing the page. Tests that must
    // control the Initialize calls themselves show the page directly instead.
    app.windows.ShowInstallModScreen(modId);
    app.Frames(1);
  }

  // As the user gets there: the mod list over the main menu, then the
  // install screen over the list.
  void OpenInstallScreenFromTheList(int modId) {
    app.windows.ShowModsScreen();
    app.Frames(1);
    OpenInstallScreen(modId);
  }

  // A tap as the input step delivers it: an exception ends the handler and
  // is logged.
  static void Tap(Platform::Button* button) {
    // Clicks at once without running a frame, so a test can look at the state inside the frame of
    // the click. app.Tap goes through the harness instead. The guard matters for handlers that
    // throw: the test goes on and the exception ends up in the log.
    Platform::Engine::Guard("click", [button] { button->Click(); });
  }

  // Runs frames until `seconds` of game time have passed.
  void Seconds(double seconds) {
    // The cast cuts off the fraction and the extra frame makes up for it. With a frame of 0.02 s,
    // 0.05 s would give 2 + 1 = 3 frames, or 0.06 s, so the wait is not shorter than asked.
    const int frames = static_cast<int>(seconds / NavFixture::kFrame) + 1;
    app.Frames(frames);
  }

  // Runs frames, giving the staging worker a moment between them, until the
  // predicate holds; false if it never did.
  bool FramesUntil(const std::function<bool()>& done) {
    // The bound is 3000 rounds of at least a millisecond, so a predicate that stays false fails
    // after some seconds instead of hanging. Game time advances with each round too, so timers may
    // fire while waiting.
    for (int i = 0; i < 3000 && !done(); ++i) {
      app.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked again so that a condition met in the last round still counts. The predicate can run
    // once more after it has held, so it must not change anything.
    return done();
  }

  std::string MessageText() const { return message.view->messageText->text(); }
  // Where an add-on lands once it has been copied out of the package: the folder the tests also
  // read as "data/addons/" in the temporary tree.
  std::string Staged(const std::string& name) const {
    return paths.persistentDataPath + "/addons/" + name;
  }
  std::vector<std::string> ApplyModFiles() const {
    std::vector<std::string> out;
    // The first argument of ApplyMod is the staged file's path. One entry per call, so the size
    // also shows whether the mod was applied more than once.
    for (const auto& args : plugin->ApplyModArgs()) out.push_back(args.at(0));
    return out;
  }
};

// The entry each install road reads is fixed by the mod id the window manager
// passed last; -1 keeps it.
struct InitializeCase {
  const char* name;
  // Passed to Initialize one by one, in this order, before the page is shown. An empty list leaves
  // the controller with its initial id.
  std::vector<int> initializeCalls;
  std::string expectedFile;
};

void PrintTo(const InitializeCase& c, std::ostream* os) {
  *os << c.name;
}

class InstallScreenInitialize : public ::testing::TestWithParam<InitializeCase> {};

// Uses the manual road to reveal the id, since it names the chosen file twice: in the log line and
// in the path given to ApplyMod.
TEST_P(InstallScreenInitialize, LatestIdOtherThanMinusOneWins) {
  InstallScene scene;
  for (int id : GetParam().initializeCalls) scene.install.controller->Initialize(id);
  // Shown directly, because OpenInstallScreen would call Initialize with an id of its own and
  // spoil the NeverInitialized and MinusOneAtStart cases.
  scene.install.controller->ShowThis(false);
  Platform::LogCapture log;

  InstallScene::Tap(scene.install.view->installModManuallyButton);
  // Gets past the 0.1 s the manual road waits before it starts staging.
  scene.Seconds(0.2);

  ASSERT_TRUE(scene.FramesUntil([&] { return !scene.ApplyModFiles().empty(); }));
  ASSERT_EQ(scene.ApplyModFiles().size(), 1u);
  EXPECT_EQ(scene.ApplyModFiles()[0], scene.Staged(GetParam().expectedFile));
  // The trailing space limits the match to the line that lists the names, where the file name is
  // followed by a space and the save name.
  EXPECT_EQ(log.Count(GetParam().expectedFile + " "), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, InstallScreenInitialize,
    ::testing::Values(InitializeCase{"NeverInitialized", {}, "01_Castle.pack"},
                      InitializeCase{"SetToOne", {1}, "02_Tower.pack"},
                      InitializeCase{"MinusOneKeepsOne", {1, -1}, "02_Tower.pack"},
                      InitializeCase{"ZeroAfterOne", {1, 0}, "01_Castle.pack"},
                      InitializeCase{"MinusOneAtStartKeepsZero", {-1}, "01_Castle.pack"}),
    [](const auto& row) { return std::string(row.param.name); });

// The early exit of the automatic road, with a result screen present that has to go away. The
// order of message and hide is checked as well as the end state.
TEST(InstallScreenAuto, WithoutMinecraftShowsTheMessageThenHidesTheResultScreen) {
  InstallScene scene;
  scene.plugin->mcpeInstalled = false;
  scene.OpenInstallScreen(0);
  // A result screen still up from an earlier install, the install screen
  // active beneath it.
  scene.result.controller->ShowThis(true);
  bool messageUpWhenResultHid = false;
  // After the click both changes are done and their order is lost, so the probe notes whether the
  // message was up at the moment the result page was disabled.
  scene.resultProbe->onDisable = [&] { messageUpWhenResultHid = scene.message.active(); };
  const int clicks = scene.app.Clicks();

  InstallScene::Tap(scene.install.view->installModButton);

  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(scene.message.active());
  EXPECT_EQ(scene.MessageText(), "Minecraft is not installed");
  EXPECT_FALSE(scene.result.active());
  EXPECT_TRUE(messageUpWhenResultHid) << "the message comes first, then the hide";

  // A task that had started would need frames before it staged or opened anything, so the checks
  // for "nothing happened" come after a few of them.
  scene.app.Frames(3);
  EXPECT_TRUE(scene.opener.opened.empty()) << "no install task starts";
  EXPECT_FALSE(scene.files.Exists(scene.Staged("01_Castle.pack")));
}

TEST(InstallScreenAuto, WithoutMinecraftAsksToHideTheResultScreenEvenWhenItIsNotShown) {
  InstallScene scene;
  scene.plugin->mcpeInstalled = false;
  scene.OpenInstallScreen(0);
  ASSERT_FALSE(scene.result.active());
  const int hides = scene.result.controller->hideRequests;

  InstallScene::Tap(scene.install.view->installModButton);

  EXPECT_EQ(scene.result.controller->hideRequests, hides + 1);
  EXPECT_TRUE(scene.message.active());
  EXPECT_FALSE(scene.result.active());
  EXPECT_TRUE(scene.install.active()) << "the user stays on the install screen";
}

// A plugin that throws when asked (a SecurityException of package visibility,
// say) ends the tap with a message; the log keeps what it threw.
TEST(InstallScreenAuto, APluginThatThrowsWhenAskedForMinecraftIsToldAndLogged) {
  InstallScene scene;
  scene.plugin->onCall = [](const TestSupport::RecordingJavaPlugin::Call& call) {
    if (call.method == "IsMcpeInstalled") {
      throw Platform::JavaException("java.lang.SecurityException", "package visibility");
    }
  };
  scene.OpenInstallScreen(0);
  Platform::LogCapture log;

  InstallScene::Tap(scene.install.view->installModButton);
  scene.app.Frames(3);

  EXPECT_TRUE(scene.message.active());
  EXPECT_EQ(scene.MessageText(), "Could not ask the plugin");
  EXPECT_TRUE(scene.install.active());
  EXPECT_FALSE(scene.result.active());
  EXPECT_TRUE(scene.opener.opened.empty());
  EXPECT_EQ(log.Count("java.lang.SecurityException: package visibility"), 1);
}

// Separates what the click does at once, swapping the screens, from what waits for a later frame,
// reading the entry, staging and opening.
TEST(InstallScreenAuto, WithMinecraftShowsTheResultAtOnceAndHandsTheFileOnAtTheFrameEnd) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  const int clicks = scene.app.Clicks();

  InstallScene::Tap(scene.install.view->installModButton);
  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(scene.result.active()) << "the result screen is up within the click";
  EXPECT_FALSE(scene.install.active());
  // The result page remembers the install page as the one it hid.
  EXPECT_EQ(scene.result.page->hide, scene.install.page);
  EXPECT_TRUE(scene.opener.opened.empty());
  EXPECT_FALSE(scene.files.Exists(scene.Staged("01_Castle.pack")));

  // The entry is read only when the task resumes: a mod id changed before the
  // frame ends is the one installed. It is staged on a worker and handed on
  // in a later frame.
  scene.install.controller->Initialize(1);
  scene.app.Frames(1);
  ASSERT_TRUE(scene.FramesUntil([&] { return !scene.opener.opened.empty(); }));

  // Comparing the whole list also proves that the file was handed on once. The click was made with
  // id 0, yet the Tower file arrives because the id was 1 when the task resumed.
  ASSERT_EQ(scene.opener.opened, std::vector<std::string>{scene.Staged("02_Tower.pack")});
  EXPECT_EQ(scene.opener.existedWhenOpened, std::vector<bool>{true}) << "staged before opening";
  EXPECT_EQ(scene.dir.Read("data/addons/02_Tower.pack"), "tower");
  EXPECT_FALSE(scene.message.active());
}

// What the opener made of the file reaches the screen on the main thread.
// The result screen says only what the road taken can keep: a launcher
// imports, the desktop's opener may not be the game, an install into the
// game's folder names its packs and the folder and offers to open it; a
// failure goes back to the install screen with its reason and next step.
TEST(InstallScreenAuto, TheOpenersOutcomeReachesTheScreen) {
  using Outcome = Platform::FileOpenResult::Outcome;
  using Road = Platform::FileOpenResult::Road;
  using Failure = Platform::FileOpenResult::Failure;
  const std::string folder = "/home/u/.local/share/mcpelauncher/games/com.mojang";
  auto result = [&](Outcome outcome, Road road, std::string program = "") {
    Platform::FileOpenResult r;
    r.outcome = outcome;
    r.road = road;
    r.program = std::move(program);
    if (road == Road::GameFolder) r.folder = folder;
    return r;
  };
  auto installed = [&](std::vector<std::string> packs, std::vector<std::string> kept) {
    auto r =
        result(packs.empty() ? Outcome::AlreadyInstalled : Outcome::Installed, Road::GameFolder);
    r.installed = std::move(packs);
    r.kept = std::move(kept);
    return r;
  };
  auto failed = [&](Failure failure, Road road, std::string program = "") {
    auto r = result(failure == Failure::Damaged ? Outcome::Refused : Outcome::Failed, road,
                    std::move(program));
    r.failure = failure;
    r.reason = "the reason for the log";
    return r;
  };
  auto exited = failed(Failure::ProgramExited, Road::Launcher, "mcpelauncher-ui-qt");
  exited.exitStatus = 3;
  auto killed = failed(Failure::ProgramKilled, Road::DesktopOpener, "xdg-open");
  killed.signal = 9;
  struct Case {
    const char* what;
    Platform::FileOpenResult result;
    std::string title, text;  // the result screen's, when it stays
    std::string folderToOpen;
    std::string message;  // the failure's, when it goes back
  };
  const std::vector<Case> cases = {
      {"to the launcher", result(Outcome::HandedOn, Road::Launcher, "mcpelauncher-ui-qt"),
       "Almost there", "mcpelauncher-ui-qt imports it", "", ""},
      {"to the desktop's opener", result(Outcome::HandedOn, Road::DesktopOpener, "xdg-open"),
       "Almost there", "Went to the desktop's app", "", ""},
      {"to a configured command", result(Outcome::HandedOn, Road::Command, "my-opener"),
       "Almost there", "Went to my-opener", "", ""},
      {"into the game folder",
       installed({"Castle (behavior_packs)", "Castle (resource_packs)"}, {}), "Installed",
       "Placed in " + folder + ": Castle (behavior_packs)\nCastle (resource_packs)", folder, ""},
      {"into the game folder beside a kept pack",
       installed({"Castle (behavior_packs)"}, {"Stones 1.0.0"}), "Installed",
       "Placed in " + folder + ": Castle (behavior_packs); kept Stones 1.0.0", folder, ""},
      {"all there already", installed({}, {"Stones 2.0.0"}), "Installed",
       "Already in " + folder + ": Stones 2.0.0", folder, ""},
      {"damaged", failed(Failure::Damaged, Road::GameFolder), "", "", "", "Damaged"},
      {"no space", failed(Failure::NoSpace, Road::GameFolder), "", "", "", "No space in " + folder},
      {"not writable", failed(Failure::NotWritable, Road::GameFolder), "", "", "",
       "Cannot write " + folder},
      {"launcher missing", failed(Failure::ProgramMissing, Road::Launcher, "mcpelauncher-ui-qt"),
       "", "", "", "mcpelauncher-ui-qt missing"},
      {"launcher exited", exited, "", "", "", "mcpelauncher-ui-qt exited with 3"},
      {"opener killed", killed, "", "", "", "xdg-open killed by 9"},
      {"anything else", failed(Failure::Other, Road::Launcher, "flatpak"), "", "", "",
       "Not installed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InstallScene scene;
    scene.opener.result = c.result;
    scene.OpenInstallScreen(0);
    Platform::LogCapture log;
    InstallScene::Tap(scene.install.view->installModButton);
    EXPECT_EQ(scene.resultTitle->text(), "Almost there");
    EXPECT_EQ(scene.resultText->text(), "On its way")
        << "nothing promised before the road is known";
    scene.app.Frames(1);
    // Staged on a worker, then handed to the opener.
    ASSERT_TRUE(scene.FramesUntil([&] { return !scene.opener.opened.empty(); }));
    ASSERT_EQ(scene.opener.opened.size(), 1u);
    EXPECT_FALSE(scene.message.active()) << "the outcome waits for a later frame";
    EXPECT_EQ(scene.resultText->text(), "On its way");
    scene.app.Frames(2);
    const bool stays = c.message.empty();
    EXPECT_EQ(scene.message.active(), !stays);
    EXPECT_EQ(scene.result.active(), stays);
    EXPECT_EQ(scene.install.active(), !stays);
    if (stays) {
      EXPECT_EQ(scene.resultTitle->text(), c.title);
      EXPECT_EQ(scene.resultText->text(), c.text);
      EXPECT_EQ(scene.result.view->openFolderButton->gameObject().activeSelf(),
                !c.folderToOpen.empty());
      if (!c.folderToOpen.empty()) {
        scene.app.Tap(*scene.result.view->openFolderButton);
        EXPECT_EQ(scene.urlOpener.folders, std::vector<std::string>{c.folderToOpen});
      }
    } else {
      EXPECT_EQ(scene.MessageText(), c.message);
      EXPECT_TRUE(log.Contains(c.result.reason));
    }
  }
}

// The opener's watch may outlast the bridge (the app closing during a
// hand-off): its answer then reaches nothing, and touches nothing gone.
TEST(InstallScreenAuto, AnOpenersAnswerAfterTheBridgeIsGoneIsDropped) {
  InstallScene scene;
  // The answer has to come after the bridge is destroyed, so the opener keeps the callback instead
  // of answering at once.
  scene.opener.deferred = true;
  scene.OpenInstallScreen(0);
  InstallScene::Tap(scene.install.view->installModButton);
  scene.app.Frames(1);
  ASSERT_TRUE(scene.FramesUntil([&] { return !scene.opener.outcomes.empty(); }));
  ASSERT_EQ(scene.opener.outcomes.size(), 1u);
  ASSERT_TRUE(scene.result.active());

  // Destroys the object that carries the plugin component, while the opener still holds a callback
  // that was made for it.
  scene.app.engine.Destroy(
      *scene.app.engine.Root().FindDescendant(Core::MinecraftPlugin::kObjectName));
  Platform::FileOpenResult failed;
  // A failure, because that is the outcome that would be visible: had it been delivered, the
  // message would show and the result screen would be gone.
  failed.outcome = Platform::FileOpenResult::Outcome::Failed;
  failed.reason = "exited with status 3";
  // Answered from another thread, as a real watcher would do it. The join makes sure the answer is
  // complete before any further frame runs and before the captured locals go away.
  std::thread opener([&] { scene.opener.outcomes[0](failed); });
  opener.join();
  scene.app.Frames(2);
  EXPECT_FALSE(scene.message.active());
  EXPECT_TRUE(scene.result.active());
  // The late answer must not leave work behind in the queue either, since that could run after its
  // target is gone.
  EXPECT_TRUE(scene.app.engine.queue().Empty());
}

TEST(InstallScreenManual, LogsNamesShowsSavingPopupAndAppliesTheModAfterATenthOfASecond) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  Platform::LogCapture log;
  std::vector<Platform::LogLine> logWhenPopupShowed;
  scene.savingProbe->onEnable = [&] { logWhenPopupShowed = log.Lines(); };
  const int clicks = scene.app.Clicks();

  InstallScene::Tap(scene.install.view->installModManuallyButton);

  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(scene.saving.active());
  EXPECT_TRUE(scene.install.active()) << "the saving popup lies over the install screen";
  ASSERT_FALSE(logWhenPopupShowed.empty()) << "the names are logged before the popup shows";
  EXPECT_EQ(logWhenPopupShowed.back().level, Platform::LogLevel::Info);
  EXPECT_EQ(logWhenPopupShowed.back().text, "01_Castle.pack Castle .pack");

  // Under 0.1 s, with time between the frames for a staging worker that had
  // begun too early to copy the file and report.
  for (int i = 0; i < 5; ++i) {
    scene.app.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(scene.plugin->ApplyModArgs().empty());
  EXPECT_FALSE(scene.files.Exists(scene.Staged("01_Castle.pack")));

  scene.app.Frames(2);  // past 0.1 s: staging, on a worker, then ApplyMod
  ASSERT_TRUE(scene.FramesUntil([&] { return !scene.plugin->ApplyModArgs().empty(); }));
  ASSERT_EQ(scene.plugin->ApplyModArgs().size(), 1u);
  EXPECT_EQ(scene.plugin->ApplyModArgs()[0],
            (std::vector<std::string>{scene.Staged("01_Castle.pack"), "Castle .pack",
                                      "com.test.shelf.provider"}));
  EXPECT_EQ(scene.dir.Read("data/addons/01_Castle.pack"), "castle");
  EXPECT_TRUE(scene.saving.active()) << "the popup waits for the plugin's report";

  // The plugin's report closes the road: result screen and "file_saved".
  scene.plugin->ReportSuccess();
  scene.app.Frames(1);
  EXPECT_FALSE(scene.saving.active());
  EXPECT_TRUE(scene.result.active());
  EXPECT_TRUE(scene.message.active());
  EXPECT_EQ(scene.MessageText(), "File saved");
}

// The lookup has to fail before the handler logs names or opens the popup. A popup opened first
// would stay up, because the exception ends the handler before the task that closes it can start.
TEST(InstallScreenManual, ModIdOutsideTheCatalogueEndsTheClickBeforeThePopup) {
  InstallScene scene;
  // The catalogue has six entries, ids 0 to 5, so 7 lies past its end. Opening the screen with it
  // is allowed; the id is looked up only when a road is taken.
  scene.OpenInstallScreen(7);
  Platform::LogCapture log;

  InstallScene::Tap(scene.install.view->installModManuallyButton);
  scene.Seconds(0.2);

  EXPECT_FALSE(scene.saving.active());
  EXPECT_TRUE(scene.plugin->ApplyModArgs().empty());
  // Asserted before back() is called on the list, which needs at least one line.
  ASSERT_GE(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines().back().level, Platform::LogLevel::Exception) << "the click was ended";
  EXPECT_EQ(log.Count(".pack "), 0) << "no entry was found, so no names are logged";
}

// With the sub-mod list on, the automatic road reads subMods[subModId] and the
// manual one subMods[modId].
TEST(InstallScreenSubPage, AutomaticUsesSubModIdAndManualUsesModId) {
  // The ids differ on purpose, 1 for the sub-mod and 0 for the mod, so a road that used the wrong
  // one would install the other file.
  InstallScene scene(/*withSubPage=*/true, /*subModId=*/1);
  scene.OpenInstallScreen(0);

  InstallScene::Tap(scene.install.view->installModButton);
  scene.app.Frames(1);
  ASSERT_TRUE(scene.FramesUntil([&] { return !scene.opener.opened.empty(); }));
  EXPECT_EQ(scene.opener.opened, std::vector<std::string>{scene.Staged("11_SubB.pack")});

  // The automatic road hid the install screen, and its buttons are bound only while the page is
  // active. It has to be shown again before the second tap can do anything.
  scene.install.controller->ShowThis(false);
  Platform::LogCapture log;
  InstallScene::Tap(scene.install.view->installModManuallyButton);
  scene.Seconds(0.2);
  ASSERT_TRUE(scene.FramesUntil([&] { return !scene.ApplyModFiles().empty(); }));
  EXPECT_EQ(log.Count("10_SubA.pack SubA .pack"), 1);
  EXPECT_EQ(scene.ApplyModFiles(), std::vector<std::string>{scene.Staged("10_SubA.pack")});
}

// A failure inside an install task would otherwise leave the saving popup up
// for good (manual) or let a failed install pass for done (automatic): the
// user ends on the install screen with the failure message over it.
struct FailureCase {
  const char* name;
  bool manual;
  // An index into the scene's catalogue; each faulty entry there stands for one cause of failure.
  int modId;
  bool applyModThrows;
  const char* message;
  // Null leaves out the check, as when the plugin itself throws: by then the file has been staged
  // properly.
  const char* neverStaged;  // a file that must not be in the add-on folder afterwards
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class InstallTaskFailure : public ::testing::TestWithParam<FailureCase> {};

// One set of end conditions for both roads and every cause. Only the button, the message text and
// the file to look for differ.
TEST_P(InstallTaskFailure, HidesTheSavingPopupAndShowsTheFailureMessage) {
  const FailureCase& c = GetParam();
  InstallScene scene;
  if (c.applyModThrows) {
    // Throws only for ApplyMod, so the bridge's other calls still work and the failure falls in
    // the last step of the manual road.
    scene.plugin->onCall = [](const TestSupport::RecordingJavaPlugin::Call& call) {
      if (call.method == "ApplyMod") throw Platform::JavaException("storage full");
    };
  }
  scene.OpenInstallScreen(c.modId);
  Platform::LogCapture log;

  InstallScene::Tap(c.manual ? scene.install.view->installModManuallyButton
                             : scene.install.view->installModButton);
  // Carries the manual road past its delay. The wait for the message then covers the staging
  // worker, whose speed does not follow game time.
  scene.Seconds(0.2);
  ASSERT_TRUE(scene.FramesUntil([&] { return scene.message.active(); }));

  EXPECT_FALSE(scene.saving.active());
  EXPECT_TRUE(scene.message.active());
  EXPECT_EQ(scene.MessageText(), c.message);
  EXPECT_GE(log.Count("install failed -> "), 1) << "the cause is logged";
  // Every captured line is checked, not just the failure line, because the file name with the line
  // break could reach the log from any step.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << "a name forged a line: " << line.text;
  }
  EXPECT_FALSE(scene.result.active()) << "no result screen for an install that never happened";
  EXPECT_TRUE(scene.install.active());
  EXPECT_TRUE(scene.opener.opened.empty());
  if (c.neverStaged) {
    EXPECT_FALSE(scene.files.Exists(scene.Staged(c.neverStaged)));
  }
  // The fixture may record a call before its hook throws, so the list is required to be empty only
  // in the cases where the plugin should not have been reached.
  EXPECT_TRUE(scene.plugin->ApplyModArgs().empty() || c.applyModThrows);
}

// A damaged packaged add-on (missing, not matching its hash, or without one)
// is told as damaged on both roads; a plugin that throws is told as failing.
INSTANTIATE_TEST_SUITE_P(
    Roads, InstallTaskFailure,
    ::testing::Values(
        FailureCase{"ManualPluginThrows", true, 0, true, "The plugin failed", nullptr},
        FailureCase{"ManualFileMissingFromPackage", true, 2, false, "Damaged; reinstall",
                    "03_Missing.pack"},
        FailureCase{"AutomaticFileMissingFromPackage", false, 2, false, "Damaged; reinstall",
                    "03_Missing.pack"},
        FailureCase{"ManualFileNotMatchingItsHash", true, 3, false, "Damaged; reinstall",
                    "04_Damaged.pack"},
        FailureCase{"AutomaticFileNotMatchingItsHash", false, 3, false, "Damaged; reinstall",
                    "04_Damaged.pack"},
        FailureCase{"ManualEntryWithoutAHash", true, 6, false, "Damaged; reinstall",
                    "07_Unhashed.pack"},
        FailureCase{"AutomaticEntryWithoutAHash", false, 6, false, "Damaged; reinstall",
                    "07_Unhashed.pack"},
        FailureCase{"ManualEntryWithoutSaveName", true, 4, false, "Install failed", nullptr},
        FailureCase{"ManualNameWithALineBreak", true, 5, false, "Save failed", nullptr},
        FailureCase{"AutomaticNameWithALineBreak", false, 5, false, "Install failed", nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

// The opener reports from a thread of its own whether the game took the file,
// and again if the program that took it fails later. A failed hand-off takes
// back the result screen's promise; a late failure still tells the user,
// once, wherever they are.
TEST(InstallScreenAuto, TheOpenersOutcomeReachesTheScreenOnTheMainThread) {
  using Outcome = Platform::FileOpenResult::Outcome;
  using Failure = Platform::FileOpenResult::Failure;
  auto handedOn = [] {
    Platform::FileOpenResult r;
    r.program = "mcpelauncher-ui-qt";
    return r;
  };
  auto exited = [](bool afterHandOff) {
    Platform::FileOpenResult r;
    r.outcome = Outcome::Failed;
    r.failure = Failure::ProgramExited;
    r.program = "mcpelauncher-ui-qt";
    r.exitStatus = 1;
    r.afterHandOff = afterHandOff;
    r.reason = "mcpelauncher-ui-qt exited with status 1";
    return r;
  };
  const struct {
    const char* name;
    std::vector<Platform::FileOpenResult> reports;
    bool leftTheResultFirst;
    bool result, install, message;
  } cases[] = {
      {"handed off", {handedOn()}, false, true, false, false},
      {"opener failed", {exited(false)}, false, false, true, true},
      {"opener failed after the user went back", {exited(false)}, true, false, true, true},
      {"launcher failed after the hand-off", {handedOn(), exited(true)}, false, false, true, true},
      {"launcher failed after the hand-off and the user went back",
       {handedOn(), exited(true)},
       true,
       false,
       true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallScene scene;
    scene.opener.deferred = true;
    scene.OpenInstallScreen(0);
    InstallScene::Tap(scene.install.view->installModButton);
    scene.app.Frames(1);
    ASSERT_TRUE(scene.FramesUntil([&] { return !scene.opener.outcomes.empty(); }));
    ASSERT_EQ(scene.opener.outcomes.size(), 1u);
    ASSERT_TRUE(scene.result.active());
    Platform::LogCapture log;

    for (std::size_t i = 0; i < c.reports.size(); ++i) {
      if (c.leftTheResultFirst && i + 1 == c.reports.size()) {
        scene.result.controller->GoBack();
        scene.app.Frames(1);
        ASSERT_TRUE(scene.install.active());
      }
      std::thread opener([&] { scene.opener.outcomes[0](c.reports[i]); });
      opener.join();
      EXPECT_FALSE(scene.message.active()) << "nothing changes on the opener's thread";
      scene.app.Frames(1);
    }

    EXPECT_EQ(scene.result.active(), c.result);
    EXPECT_EQ(scene.install.active(), c.install);
    EXPECT_EQ(scene.message.active(), c.message);
    if (c.message) {
      EXPECT_EQ(scene.MessageText(), "mcpelauncher-ui-qt exited with 1");
      EXPECT_EQ(log.Count("Automatic install failed -> mcpelauncher-ui-qt exited with status 1"),
                1);
    } else {
      EXPECT_EQ(scene.resultText->text(), "mcpelauncher-ui-qt imports it");
    }
  }
}

// Back is queued by the click handler and carried out in the next frame, which is why both screens
// are checked before and after one more frame.
TEST(InstallScreenBack, GoesBackThroughTheQueueNotWithinTheClick) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  ASSERT_FALSE(scene.menu.active());
  const int clicks = scene.app.Clicks();

  scene.app.Tap(*scene.install.view->backButton);
  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(scene.install.active()) << "nothing navigates in the frame of the click";

  scene.app.Frames(1);
  EXPECT_FALSE(scene.install.active());
  EXPECT_TRUE(scene.menu.active());
}

TEST(InstallResultBack, GoesBackToTheInstallScreen) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  InstallScene::Tap(scene.install.view->installModButton);
  // The back request below is then queued on its own, after the frame in which the install task
  // was resumed.
  scene.app.Frames(1);

  InstallScene::Tap(scene.result.view->backButton);
  EXPECT_TRUE(scene.result.active());
  scene.app.Frames(1);
  EXPECT_FALSE(scene.result.active());
  EXPECT_TRUE(scene.install.active());
}

// Back to mods shows the list the mod was chosen in, which still goes back
// to the main menu.
TEST(InstallResultBackToMods, EndsOnTheModListWithBothInstallScreensHidden) {
  InstallScene scene;
  scene.OpenInstallScreenFromTheList(0);
  InstallScene::Tap(scene.install.view->installModButton);
  scene.app.Frames(1);
  // The install screen was left active beneath, as after a manual install.
  scene.install.controller->ShowDirectly();
  ASSERT_TRUE(scene.install.active());
  const int clicks = scene.app.Clicks();

  scene.app.Tap(*scene.result.view->backToModsButton);
  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(scene.result.active()) << "nothing navigates in the frame of the click";

  scene.app.Frames(1);
  EXPECT_FALSE(scene.install.active());
  EXPECT_FALSE(scene.result.active());
  EXPECT_FALSE(scene.menu.active());
  EXPECT_TRUE(scene.mods.active());
  EXPECT_EQ(Core::UIPageController::ActiveNow(), scene.mods.page);

  scene.mods.controller->GoBack();
  EXPECT_TRUE(scene.menu.active()) << "the list's way back is the main menu, as before";
  EXPECT_FALSE(scene.mods.active());
  EXPECT_FALSE(scene.result.active());
}

TEST(InstallResultBackToMods, AListNeverShownIsShownOverTheMainMenu) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  InstallScene::Tap(scene.install.view->installModButton);
  scene.app.Frames(1);

  InstallScene::Tap(scene.result.view->backToModsButton);
  scene.app.Frames(1);
  EXPECT_TRUE(scene.mods.active());
  EXPECT_EQ(scene.mods.page->hide, scene.menu.page);
}

TEST(InstallResultBackToMods, AsksForTheBannerAfterTheListIsShown) {
  // A list without banner: its own banner rule hides it, the explicit request
  // after it shows it again.
  InstallScene scene(false, 0, /*fakeAds=*/true, /*menuWithBanner=*/false);
  scene.OpenInstallScreenFromTheList(0);
  InstallScene::Tap(scene.install.view->installModButton);
  scene.app.Frames(1);
  scene.app.adSdk->ClearCalls();

  InstallScene::Tap(scene.result.view->backToModsButton);
  scene.app.Frames(1);

  EXPECT_EQ(scene.app.BannerCalls(), (std::vector<std::string>{"Hide", "Show"}));
  EXPECT_TRUE(scene.mods.active());
}

TEST(InstallScreenButtons, RateUsOpensTheStorePageOrSaysWhereRatingsAreGiven) {
  for (bool withStorePage : {true, false}) {
    SCOPED_TRACE(withStorePage ? "store page" : "no store page");
    InstallScene scene;
    RecordingUrlOpener browser;
    Platform::Desktop::DesktopStoreReview store(scene.app.engine.queue(), &browser,
                                                withStorePage ? "https://store.example/a" : "");
    // Replaces the scene's own store after Load, which works because the service is looked up
    // later than that, when a rating is requested.
    scene.app.engine.mutableServices().storeReview = &store;
    scene.OpenInstallScreen(0);
    Platform::LogCapture log;
    const int clicks = scene.app.Clicks();

    scene.app.Tap(*scene.install.view->rateUsButton);
    EXPECT_EQ(scene.app.Clicks(), clicks + 1);
    // Enough frames for both review steps, which complete one per frame, and for the message in
    // the case without a page.
    scene.app.Frames(3);
    EXPECT_EQ(browser.opened.size(), withStorePage ? 1u : 0u);
    EXPECT_EQ(log.Count("Review flow result -> "), withStorePage ? 1 : 0);
    EXPECT_EQ(scene.message.active(), !withStorePage) << "the button always answers";
    if (!withStorePage) {
      EXPECT_EQ(scene.MessageText(), "No store here");
    }
    EXPECT_TRUE(scene.install.active());
  }
}

// The privacy page takes the place of the install page, which becomes inactive, and remembers it
// as the page it hid.
TEST(InstallScreenButtons, PolicyShowsThePrivacyScreenOverTheInstallScreen) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  int clicks = scene.app.Clicks();

  InstallScene::Tap(scene.install.view->policyButton);
  EXPECT_EQ(scene.app.Clicks(), ++clicks);
  EXPECT_TRUE(scene.privacy.active());
  EXPECT_FALSE(scene.install.active());
  EXPECT_EQ(scene.privacy.page->hide, scene.install.page);
}

TEST(InstallScreenButtons, AreBoundExactlyWhileThePageIsActive) {
  InstallScene scene;
  const std::vector<Platform::Button*> installButtons = {
      scene.install.view->backButton, scene.install.view->rateUsButton,
      scene.install.view->installModButton, scene.install.view->installModManuallyButton,
      scene.install.view->policyButton};
  const std::vector<Platform::Button*> resultButtons = {
      scene.result.view->backButton, scene.result.view->rateUsButton,
      scene.result.view->backToModsButton, scene.result.view->openFolderButton};
  auto listeners = [](const std::vector<Platform::Button*>& buttons) {
    std::vector<std::size_t> out;
    for (auto* b : buttons) out.push_back(b->onClick.RuntimeListenerCount());
    return out;
  };
  EXPECT_EQ(listeners(installButtons), std::vector<std::size_t>(5, 0));
  EXPECT_EQ(listeners(resultButtons), std::vector<std::size_t>(4, 0));

  scene.OpenInstallScreen(0);
  scene.result.controller->ShowThis(true);
  EXPECT_EQ(listeners(installButtons), std::vector<std::size_t>(5, 1));
  EXPECT_EQ(listeners(resultButtons), std::vector<std::size_t>(4, 1));

  scene.install.controller->HideThis({});
  scene.result.controller->HideThis({});
  scene.install.controller->ShowThis(false);
  scene.install.controller->HideThis({});
  EXPECT_EQ(listeners(installButtons), std::vector<std::size_t>(5, 0)) << "removed, not piled up";
  EXPECT_EQ(listeners(resultButtons), std::vector<std::size_t>(4, 0));
}

TEST(InstallScreenButtons, TheManualHintNamesTheDownloadFolder) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  EXPECT_EQ(scene.manualHint->text(), "Saves to " + scene.paths.downloadsPath);
}

// The policy opened from the install screen (reached through a rewarded ad)
// is accepted back onto the install screen, not the main menu.
TEST(InstallScreenButtons, AcceptingThePolicyReturnsToTheInstallScreen) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  InstallScene::Tap(scene.install.view->policyButton);
  ASSERT_TRUE(scene.privacy.active());

  scene.app.Tap(*scene.privacy.view->acceptButton);
  scene.app.Frames(1);
  EXPECT_FALSE(scene.privacy.active());
  EXPECT_TRUE(scene.install.active());
  EXPECT_FALSE(scene.menu.active());
  EXPECT_EQ(Core::UIPageController::ActiveNow(), scene.install.page);
}

// A plugin that never reports cannot keep the user on the saving popup: after
// the bound the save counts as failed, the message names the folder to look
// in, the back key closes it, and a report that comes later changes nothing.
TEST(InstallScreenManual, ASilentPluginLetsTheUserOutAfterTheBound) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  InstallScene::Tap(scene.install.view->installModManuallyButton);
  scene.Seconds(0.2);
  ASSERT_TRUE(scene.FramesUntil([&] { return !scene.plugin->ApplyModArgs().empty(); }));

  scene.app.PressBack();
  EXPECT_TRUE(scene.saving.active()) << "while it waits, the back key does not end the save";
  scene.Seconds(Core::WindowsManager::kSavingAnswerSeconds - 2);
  EXPECT_TRUE(scene.saving.active()) << "still waiting within the bound";
  EXPECT_FALSE(scene.message.active());

  Platform::LogCapture log;
  scene.Seconds(2);
  EXPECT_FALSE(scene.saving.active());
  EXPECT_TRUE(scene.message.active());
  EXPECT_EQ(scene.MessageText(), "No answer; look in " + scene.paths.downloadsPath);
  EXPECT_TRUE(scene.install.active());
  EXPECT_FALSE(scene.result.active());
  EXPECT_EQ(log.Count("did not answer"), 1);

  scene.app.PressBack();
  EXPECT_FALSE(scene.message.active()) << "the back key closes the failure";
  EXPECT_TRUE(scene.install.active());

  scene.plugin->ReportSuccess();
  scene.app.Frames(2);
  EXPECT_EQ(log.Count("came after its save had ended"), 1);
  EXPECT_FALSE(scene.result.active()) << "a late report is ignored";
  EXPECT_FALSE(scene.message.active());
  EXPECT_FALSE(scene.saving.active());
}

// A report in time ends the save once; the bound then never fires.
TEST(InstallScreenManual, AReportInTimeStopsTheBound) {
  InstallScene scene;
  scene.OpenInstallScreen(0);
  InstallScene::Tap(scene.install.view->installModManuallyButton);
  scene.Seconds(0.2);
  ASSERT_TRUE(scene.FramesUntil([&] { return !scene.plugin->ApplyModArgs().empty(); }));
  scene.plugin->ReportSuccess();
  scene.app.Frames(2);
  ASSERT_TRUE(scene.result.active());
  InstallScene::Tap(scene.message.view->yesButton);
  Platform::LogCapture log;

  scene.Seconds(Core::WindowsManager::kSavingAnswerSeconds + 1);
  EXPECT_TRUE(scene.result.active());
  EXPECT_FALSE(scene.message.active());
  EXPECT_EQ(log.Count("did not answer"), 0);
}

}  // namespace
}  // namespace Template_28::UI::Install
