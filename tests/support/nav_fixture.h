#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_manager.h"
#include "backends/desktop/file_localization.h"
#include "core/sounds_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/injection.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/services.h"
#include "navigation/ui_page.h"
#include "navigation/ui_page_controller.h"
#include "navigation/windows_manager.h"
#include "navigation/windows_manager_view.h"
#include "screens/help_screen_controller.h"
#include "screens/help_screen_view.h"
#include "screens/main_menu_controller.h"
#include "screens/main_menu_view.h"
#include "screens/privacy_screen_controller.h"
#include "screens/privacy_screen_view.h"
#include "screens/universal_message_controller.h"
#include "screens/universal_message_view.h"
#include "support/fake_ad_sdk.h"
#include "toolkit/audio_source.h"
#include "toolkit/ui.h"

namespace Template_28::Testing {

// Per-page and per-view scene values of a hand-built screen.
struct ScreenOptions {
  bool withBanner = true;
  bool deactivateIsStart = true;
  bool hideIsByEscape = false;
};

// One screen object: page, view and controller, in that component order.
template <typename Controller, typename View>
struct Screen {
  Platform::GameObject* object = nullptr;
  Core::UIPage* page = nullptr;
  View* view = nullptr;
  Controller* controller = nullptr;

  bool active() const { return object->activeSelf(); }
};

// The shell screens with every control their views name, each control an
// object named after its view field, wired into the window manager's view.
struct ShellScreens {
  Screen<UI::MainMenu::MainMenuController, UI::MainMenu::MainMenuView> mainMenu;
  Screen<Core::BaseScreenController, Core::BaseScreenView> mods;
  Screen<UI::Help::HelpScreenController, UI::Help::HelpScreenView> help;
  Screen<UI::Privacy::PrivacyScreenController, UI::Privacy::PrivacyScreenView> privacy;
  Screen<Core::BaseScreenController, Core::BaseScreenView> saving;
  Screen<UI::UniversalMessage::UniversalMessageController,
         UI::UniversalMessage::UniversalMessageView>
      message;
};

// A small hand-built scene for navigation and screen tests: an engine with a
// manual clock and a seeded random source, a UI system, an app core object
// carrying the sound manager, the ads facade, the window manager and its view,
// and the one page history; screens are added by the test before Load().
// Screens lie on one canvas in the order added (later ones on top), and every
// button has a spot of its own on it, so a test can tap it through the real
// pointer path.
//
// The scene is in its loading phase from construction until Load(), which
// injects every component and then wakes and enables the scene, as the
// composition root does.
class NavFixture {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  struct Options {
    // With a fake mediation SDK (owned by the fixture, see adSdk) and usable
    // ad keys; without it the ads facade never initialises: interstitials
    // continue at once and banner calls drop.
    bool fakeAds = false;
    // (locale code, key -> text), in order; the first locale is the default.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> translations = {
        {"en", {{"file_saved", "File saved"}, {"msg_not_installed", "Minecraft is not installed"}}},
    };
    bool soundOn = true;
  };

  NavFixture();
  explicit NavFixture(Options options);
  ~NavFixture();
  NavFixture(const NavFixture&) = delete;
  NavFixture& operator=(const NavFixture&) = delete;

  template <typename Controller, typename View>
  Screen<Controller, View> AddScreen(const std::string& name, ScreenOptions options = {},
                                     Platform::GameObject* parent = nullptr) {
    Platform::GameObject& object = engine.CreateObject(name, parent ? parent : &Canvas());
    auto& page = object.AddComponent<Core::UIPage>();
    page.deactivateIsStart = options.deactivateIsStart;
    page.hideIsByEscape = options.hideIsByEscape;
    auto& view = object.AddComponent<View>();
    view.withBanner = options.withBanner;
    auto& controller = object.AddComponent<Controller>();
    Screen<Controller, View> screen;
    screen.object = &object;
    screen.page = &page;
    screen.view = &view;
    screen.controller = &controller;
    return screen;
  }

  // Main menu, mods list, help, privacy, saving popup and message popup, as
  // the app has them: every page hides itself at start; the main menu is
  // registered by the window manager on the first frame.
  ShellScreens AddShellScreens();

  Platform::Button& AddButton(Platform::GameObject& parent, const std::string& name);
  Platform::Toggle& AddToggle(Platform::GameObject& parent, const std::string& name);

  // Injects and wakes the scene; the first frame has not run yet.
  void Load();
  void Frames(int count = 1);
  // The back key goes down, then one frame runs.
  void PressBack();
  // Taps the button through the pointer path: frames run until input is no
  // longer held after a screen change, then press and release (times over,
  // all in one frame's events) and that frame runs. Fails the test when
  // something else lies on top of the control.
  void Tap(Platform::Selectable& control, int times = 1);
  // The canvas the screens lie on.
  Platform::GameObject& Canvas();

  // Click sounds played so far.
  int Clicks() const;

  const Platform::Locale* Locale(const std::string& code) const {
    return localization->GetLocale(code);
  }

  // Ad unit keys the facade gets with fakeAds.
  static constexpr const char* kBannerKey = "bbbbbbbbbbbbbbbb";
  static constexpr const char* kInterstitialKey = "cccccccccccccccc";
  static constexpr const char* kRewardedKey = "dddddddddddddddd";
  static constexpr const char* kAppOpenKey = "aaaaaaaaaaaaaaaa";

  // With fakeAds: runs the frames the facade waits before it initialises the
  // SDK, then lets the SDK report in. Call calls made up to then are cleared.
  void InitializeAds();
  // The SDK's banner calls since the last ClearCalls, as "Show"/"Hide".
  std::vector<std::string> BannerCalls() const;
  // How often the facade asked the interstitial unit to show an ad (one log
  // line per request that gets past the facade's own checks).
  int InterstitialRequests() const;

  // Every log line since the fixture was made.
  Platform::LogCapture log;
  Platform::ManualClock clock;
  Platform::SeededRandom random{7};
  std::unique_ptr<FakeAdMediation> adSdk;  // with fakeAds only

 private:
  std::filesystem::path localesDir_;

 public:
  std::unique_ptr<Platform::Desktop::FileLocalization> localization;
  Platform::Engine engine;
  Platform::UiSystem ui{engine};
  Platform::Injector injector;

  Platform::GameObject& core;
  Platform::AudioSource& clickSource;
  Core::SoundsManager& sounds;
  Ads::AdsManager& ads;
  Core::WindowsManagerView& windowsView;
  Core::WindowsManager& windows;
  Core::UIPageController* history = nullptr;  // set by Load()

 private:
  Platform::GameObject& AddControlObject(Platform::GameObject& parent, const std::string& name);
  Platform::GameObject* canvas_ = nullptr;
  int buttons_ = 0;
};

}  // namespace Template_28::Testing
