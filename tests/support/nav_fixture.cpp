#include "support/nav_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Template_28::Testing {
namespace {

class TestClip final : public Platform::AudioClip {
 public:
  const std::string& Name() const override { return name_; }

 private:
  std::string name_ = "click";
};

std::filesystem::path WriteLocales(
    const std::vector<std::pair<std::string, std::map<std::string, std::string>>>& translations) {
  static std::atomic<int> counter{0};
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("addonshelf-nav-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
  std::filesystem::create_directories(dir);
  nlohmann::json index;
  index["locales"] = nlohmann::json::array();
  for (const auto& [code, entries] : translations) {
    index["locales"].push_back({{"code", code}, {"name", code}});
    std::ofstream(dir / (code + ".json")) << nlohmann::json(entries).dump();
  }
  if (!translations.empty()) index["default"] = translations.front().first;
  std::ofstream(dir / "index.json") << index.dump();
  return dir;
}

Platform::Services MakeServices(Platform::Clock* clock, Platform::RandomSource* random,
                                Platform::Localization* localization,
                                Platform::AdMediation* adMediation) {
  Platform::Services services;
  services.clock = clock;
  services.random = random;
  services.localization = localization;
  services.adMediation = adMediation;
  return services;
}

// The scene stays in its loading phase from the first object on.
Platform::GameObject& BeginScene(Platform::Engine& engine) {
  engine.BeginSceneLoad();
  return engine.CreateObject("AppCore");
}

}  // namespace

NavFixture::NavFixture() : NavFixture(Options{}) {}

NavFixture::NavFixture(Options options)
    : adSdk(options.fakeAds ? std::make_unique<FakeAdMediation>() : nullptr),
      localesDir_(WriteLocales(options.translations)),
      localization(std::make_unique<Platform::Desktop::FileLocalization>(localesDir_.string())),
      engine(MakeServices(&clock, &random, localization.get(), adSdk.get())),
      core(BeginScene(engine)),
      clickSource(core.AddComponent<Platform::AudioSource>()),
      sounds(core.AddComponent<Core::SoundsManager>()),
      ads(core.AddComponent<Ads::AdsManager>()),
      windowsView(core.AddComponent<Core::WindowsManagerView>()),
      windows(core.AddComponent<Core::WindowsManager>()) {
  // Every fixture is a fresh process as far as class-wide state goes.
  Core::UIPageController::ResetStatics();
  Core::SoundsManager::ResetStatics();
  sounds.clickClip = std::make_shared<TestClip>();
  sounds.SetIsSoundOn(options.soundOn);
  if (adSdk) {
    ads.sdkKey = std::string(86, 'k');
    ads.bannerAdKey = kBannerKey;
    ads.interstitialAdKey = kInterstitialKey;
    ads.rewardedAdKey = kRewardedKey;
    ads.appOpenAdKey = kAppOpenKey;
  }

  injector.BindFromComponentOn<Core::SoundsManager>(core);
  injector.BindFromComponentOn<Core::ClickSound>(core);
  injector.BindFromComponentOn<Ads::AdsManager>(core);
  injector.BindFromComponentOn<Core::WindowsManager>(core);
  injector.BindNew<Core::UIPageController>();
}

NavFixture::~NavFixture() {
  engine.Shutdown();
  Core::UIPageController::ResetStatics();
  Core::SoundsManager::ResetStatics();
  std::error_code ignored;
  std::filesystem::remove_all(localesDir_, ignored);
}

Platform::GameObject& NavFixture::Canvas() {
  if (!canvas_) {
    canvas_ = &engine.CreateObject("Canvas");
    canvas_->AddComponent<Platform::RectTransform>();
    canvas_->AddComponent<Platform::Canvas>();
  }
  return *canvas_;
}

Platform::GameObject& NavFixture::AddControlObject(Platform::GameObject& parent,
                                                   const std::string& name) {
  auto& object = parent.CreateChild(name);
  // A 100 x 100 spot of its own in a grid of 120 units, from the top left.
  const int index = buttons_++;
  const float x = 10 + 120.0f * (index % 9);
  const float y = 1910 - 100 - 120.0f * (index / 9);
  object.AddComponent<Platform::RectTransform>().Place({0, 0}, {x, y}, {100, 100}, {0, 0});
  object.AddComponent<Platform::Image>();
  return object;
}

Platform::Button& NavFixture::AddButton(Platform::GameObject& parent, const std::string& name) {
  return AddControlObject(parent, name).AddComponent<Platform::Button>();
}

void NavFixture::Tap(Platform::Selectable& control, int times) {
  for (int i = 0; i < 60 && ui.InputHeld(); ++i) Frames(1);
  const Platform::UiRect r = control.GetComponent<Platform::RectTransform>()->WorldRect();
  const Platform::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
  Platform::GameObject* hit = ui.Raycast(centre);
  bool onTop = false;
  for (Platform::GameObject* o = hit; o; o = o->parent())
    onTop = onTop || o == &control.gameObject();
  EXPECT_TRUE(onTop) << control.gameObject().name() << " is not on top at its centre; found "
                     << (hit ? hit->Path() : std::string("nothing"));
  const Platform::PixelBox px = ui.CanvasToScreen(Platform::UiRect{centre.x, centre.y, 0, 0});
  for (int i = 0; i < times; ++i) {
    engine.input().PushPointer({Platform::PointerEventType::Down, px.x, px.y});
    engine.input().PushPointer({Platform::PointerEventType::Up, px.x, px.y});
  }
  Frames(1);
}

Platform::Toggle& NavFixture::AddToggle(Platform::GameObject& parent, const std::string& name) {
  return AddControlObject(parent, name).AddComponent<Platform::Toggle>();
}

ShellScreens NavFixture::AddShellScreens() {
  using namespace Template_28::UI;
  ShellScreens shell;

  shell.mainMenu = AddScreen<MainMenu::MainMenuController, MainMenu::MainMenuView>("MainMenu");
  auto& menu = *shell.mainMenu.view;
  menu.modsButton = &AddButton(*shell.mainMenu.object, "modsButton");
  menu.instructionsButton = &AddButton(*shell.mainMenu.object, "instructionsButton");
  menu.privacyButton = &AddButton(*shell.mainMenu.object, "privacyButton");
  menu.settingsButton = &AddButton(*shell.mainMenu.object, "settingsButton");
  menu.soundsToggle = &AddToggle(*shell.mainMenu.object, "soundsToggle");

  shell.mods = AddScreen<Core::BaseScreenController, Core::BaseScreenView>(
      "ModSelectionScreen", {.hideIsByEscape = true});

  shell.help = AddScreen<Help::HelpScreenController, Help::HelpScreenView>("HelpScreen");
  shell.help.view->closeButton = &AddButton(*shell.help.object, "closeButton");
  shell.help.view->policyBtn = &AddButton(*shell.help.object, "policyBtn");

  shell.privacy =
      AddScreen<Privacy::PrivacyScreenController, Privacy::PrivacyScreenView>("PrivacyScreen");
  auto& privacy = *shell.privacy.view;
  privacy.closeButton = &AddButton(*shell.privacy.object, "closeButton");
  privacy.acceptButton = &AddButton(*shell.privacy.object, "acceptButton");
  auto& scrollObject = shell.privacy.object->CreateChild("descriptionScrollRect");
  auto& viewport = scrollObject.AddComponent<Platform::RectTransform>();
  viewport.sizeDelta = {900, 1200};
  privacy.descriptionScrollRect = &scrollObject.AddComponent<Platform::ScrollRect>();
  auto& contentObject = scrollObject.CreateChild("content");
  auto& content = contentObject.AddComponent<Platform::RectTransform>();
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.sizeDelta = {0, 4000};
  privacy.descriptionScrollRect->content = &content;
  privacy.contentFitter = &contentObject.AddComponent<Platform::ContentSizeFitter>();
  privacy.contentFitter->verticalFit = Platform::FitMode::Unconstrained;

  shell.saving = AddScreen<Core::BaseScreenController, Core::BaseScreenView>("SavingScreen");

  shell.message = AddScreen<UniversalMessage::UniversalMessageController,
                            UniversalMessage::UniversalMessageView>("UniversalMessage");
  auto& textObject = shell.message.object->CreateChild("messageText");
  textObject.AddComponent<Platform::RectTransform>();
  shell.message.view->messageText = &textObject.AddComponent<Platform::Label>();
  shell.message.view->yesButton = &AddButton(*shell.message.object, "yesButton");

  windowsView.menuScreenController = shell.mainMenu.controller;
  windowsView.modSelectionScreemController = shell.mods.controller;
  windowsView.helpScreenController = shell.help.controller;
  windowsView.privacyPolicyScreenController = shell.privacy.controller;
  windowsView.savingScreenController = shell.saving.controller;
  windowsView.universalMessageController = shell.message.controller;
  return shell;
}

void NavFixture::Load() {
  if (!engine.IsLoadingScene()) throw std::logic_error("NavFixture::Load called twice");
  injector.InjectInto(engine.Root());
  history = injector.Resolve<Core::UIPageController>();
  engine.EndSceneLoad();
}

void NavFixture::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    clock.Advance(kFrame);
    engine.RunFrame(kFrame);
  }
}

void NavFixture::PressBack() {
  engine.input().PushKeyDown(Platform::Key::Escape);
  Frames(1);
}

void NavFixture::InitializeAds() {
  if (!adSdk) throw std::logic_error("NavFixture::InitializeAds needs fakeAds");
  for (int i = 0; i < 60 && adSdk->CountCalls("InitializeSdk") == 0; ++i) Frames(1);
  adSdk->CompleteInitialization();
  if (!ads.IsInitialized()) throw std::logic_error("the ads facade did not initialise");
  adSdk->ClearCalls();
}

std::vector<std::string> NavFixture::BannerCalls() const {
  std::vector<std::string> out;
  if (!adSdk) return out;
  for (const std::string& call : adSdk->Calls()) {
    if (call.rfind("ShowBanner ", 0) == 0) out.push_back("Show");
    if (call.rfind("HideBanner ", 0) == 0) out.push_back("Hide");
  }
  return out;
}

int NavFixture::InterstitialRequests() const {
  return log.Count("-->> ShowInterstitialAd");
}

int NavFixture::Clicks() const {
  return clickSource.oneShotCount();
}

}  // namespace Template_28::Testing
