// Every text of every screen, popup and test ad fits its box in every shipped
// language, measured with the shipped fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/sdl_render_device.h"
#include "backends/simulated_ads/simulated_ad_surfaces.h"
#include "catalogue/catalogue_loader.h"
#include "navigation/windows_manager.h"
#include "scene/widgets.h"
#include "support/test_app.h"
#include "toolkit/ui.h"

namespace {

using Platform::GameObject;
using Platform::Label;
using Platform::UiRect;
using TestSupport::TestApp;

// Rounding in the font's metrics; less than a pixel at any scale.
constexpr float kTolerance = 0.5f;

float AlignX(Platform::TextAlign a) {
  switch (a) {
    case Platform::TextAlign::TopLeft:
    case Platform::TextAlign::Left:
    case Platform::TextAlign::BottomLeft:
      return 0;
    case Platform::TextAlign::Top:
    case Platform::TextAlign::Center:
    case Platform::TextAlign::Bottom:
      return 0.5f;
    default:
      return 1;
  }
}

float AlignY(Platform::TextAlign a) {
  switch (a) {
    case Platform::TextAlign::TopLeft:
    case Platform::TextAlign::Top:
    case Platform::TextAlign::TopRight:
      return 0;
    case Platform::TextAlign::Left:
    case Platform::TextAlign::Center:
    case Platform::TextAlign::Right:
      return 0.5f;
    default:
      return 1;
  }
}

bool Shown(const GameObject& object) {
  return object.activeInHierarchy();
}

const Label* ShownLabel(const GameObject& object) {
  const auto* label = object.GetComponent<Label>();
  if (!label || !label->enabled() || !Shown(object) || label->VisibleText().empty()) return nullptr;
  if (label->DrawColor().a <= 0 || !label->rectTransform()) return nullptr;
  return label;
}

// Where the laid-out text lies on the canvas.
UiRect TextBox(const Label& label) {
  const UiRect r = label.rectTransform()->LayoutRect();
  const Platform::Vector2 size = label.ShownTextSize();
  const float x = r.x + (r.width - size.x) * AlignX(label.alignment);
  const float top = r.yMax() - (r.height - size.y) * AlignY(label.alignment);
  return {x, top - size.y, size.x, size.y};
}

bool Overlap(const UiRect& a, const UiRect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > kTolerance && h > kTolerance;
}

bool UnderMask(const GameObject& object) {
  for (const GameObject* o = object.parent(); o; o = o->parent()) {
    if (o->GetComponent<Platform::RectMask>()) return true;
  }
  return false;
}

std::string Describe(const UiRect& r) {
  std::ostringstream out;
  out << "[" << r.x << ", " << r.y << " " << r.width << " x " << r.height << "]";
  return out.str();
}

// What is wrong with the shown texts under root, one line per fault naming
// the locale, the stop on the road, the object's path and its text.
std::vector<std::string> TextFaults(GameObject& root, const std::string& locale,
                                    const std::string& stop,
                                    Platform::Vector2 canvas = {1080, 1920}) {
  std::vector<std::string> faults;
  for (Label* label : root.GetComponentsInChildren<Label>(false)) {
    const GameObject& object = label->gameObject();
    if (!ShownLabel(object)) continue;
    const std::string where =
        locale + " at " + stop + ": " + object.Path() + " \"" + label->VisibleText() + "\" ";
    const UiRect rect = label->rectTransform()->LayoutRect();
    const UiRect text = TextBox(*label);
    if (text.width > rect.width + kTolerance || text.height > rect.height + kTolerance) {
      faults.push_back(where + "overflows its box: text " + Describe(text) + " in " +
                       Describe(rect));
    }
    if (label->Truncated() && !object.GetComponent<AddonShelf::Widgets::EllipsisByDesign>()) {
      faults.push_back(where + "is cut with an ellipsis");
    }
    if (!UnderMask(object) &&
        (text.x < -kTolerance || text.y < -kTolerance || text.xMax() > canvas.x + kTolerance ||
         text.yMax() > canvas.y + kTolerance)) {
      faults.push_back(where + "runs outside the canvas: " + Describe(text));
    }
    if (!object.parent()) continue;
    // Controls and texts beside the label, and the texts inside them.
    for (const auto& sibling : object.parent()->children()) {
      if (sibling.get() == &object || !Shown(*sibling)) continue;
      std::vector<std::pair<const GameObject*, UiRect>> others;
      if (auto* control = sibling->GetComponent<Platform::Selectable>();
          control && control->enabled() && sibling->GetComponent<Platform::RectTransform>()) {
        others.emplace_back(sibling.get(),
                            sibling->GetComponent<Platform::RectTransform>()->LayoutRect());
      }
      for (Label* inner : sibling->GetComponentsInChildren<Label>(false)) {
        if (ShownLabel(inner->gameObject())) {
          others.emplace_back(&inner->gameObject(), TextBox(*inner));
        }
      }
      for (const auto& [other, box] : others) {
        if (Overlap(text, box)) {
          faults.push_back(where + "overlaps " + other->Path() + " " + Describe(box));
        }
      }
    }
  }
  return faults;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::vector<std::string> ShippedLocales(const std::string& assetsDir) {
  std::ifstream in(assetsDir + "/locales/index.json");
  const auto index = nlohmann::json::parse(in);
  std::vector<std::string> codes;
  for (const auto& l : index.at("locales")) codes.push_back(l.at("code").get<std::string>());
  return codes;
}

// A window size the app is checked at: phone columns, a short laptop
// window, laptop and desktop screens.
struct WindowSize {
  int width, height;
};
constexpr WindowSize kReferenceSize{1080, 1920};
constexpr WindowSize kWindowSizes[] = {
    kReferenceSize, {360, 640}, {540, 960}, {1000, 700}, {1366, 768}, {1920, 1080},
};

std::string Named(WindowSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The app in one language on a real offscreen device of a window's size,
// so text is measured as the user sees it at that size.
class Walk {
 public:
  Walk(const std::string& locale, std::string assetsDir = TestApp::Options().assetsDir,
       std::string downloadsDir = {}, WindowSize size = kReferenceSize)
      : locale_(size.width == kReferenceSize.width && size.height == kReferenceSize.height
                    ? locale
                    : locale + " at " + Named(size)),
        device_(Platform::Sdl::SdlRenderDevice::CreateOffscreen(size.width, size.height)) {
    // Without its fonts the device measures nothing and every text would fit.
    EXPECT_GT(device_->MeasureText("Addon Shelf", Platform::FontStyle{40, true}).width, 100);
    TestApp::Options options;
    options.assetsDir = std::move(assetsDir);
    // The saved message names the folder: a user's, not a test's long one.
    options.downloadsDir = downloadsDir.empty() ? "/home/ana/Downloads" : std::move(downloadsDir);
    options.settings = {{"locale", locale}};
    options.render = device_.get();
    app_ = std::make_unique<TestApp>(options);
    app_->ToMainMenu();
    app_->random().Script(std::vector<float>(64, 0.99f));  // no interstitials on the way
  }
  ~Walk() { app_.reset(); }

  TestApp& app() { return *app_; }

  // Runs the steps, then checks every shown text.
  void At(const std::string& stop, std::vector<std::string> steps = {}) {
    for (const auto& step : steps) {
      const std::string error = app_->Do(step);
      ASSERT_EQ(error, "") << locale_ << " at " << stop << ": " << step;
    }
    app_->Frames(2);
    // Each fault once, at the first stop that shows it.
    auto* ui = Platform::UiSystem::Of(app_->engine());
    const Platform::Vector2 canvas = ui ? ui->CanvasSize()
                                        : Platform::Vector2{Platform::UiSystem::kReferenceWidth,
                                                            Platform::UiSystem::kReferenceHeight};
    for (auto& fault : TextFaults(app_->engine().Root(), locale_, stop, canvas)) {
      const std::size_t from = fault.find(": ");
      if (seen_.insert(fault.substr(from, fault.find('[', from) - from)).second) {
        faults_.push_back(std::move(fault));
      }
    }
  }

  const std::vector<std::string>& faults() const { return faults_; }
  void AddFault(std::string fault) { faults_.push_back(std::move(fault)); }

 private:
  std::string locale_;
  std::unique_ptr<Platform::Sdl::SdlRenderDevice> device_;
  std::unique_ptr<TestApp> app_;
  std::vector<std::string> faults_;
  std::set<std::string> seen_;
};

// The road the tour takes, every description screen and each test ad.
void WalkEverything(Walk& walk) {
  walk.At("main menu", {"expect-active MainMenu"});
  walk.At("mod list", {"tap MainMenu/modsButton", "wait 1"});
  // A native ad with texts of the usual length fills its card.
  auto& native = walk.app().nativeAds();
  native.CompleteInitialization();
  auto* panel = walk.app().Find("NativeAdPanel");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(false);  // the panel asks for an ad when it is shown again
  panel->SetActive(true);
  walk.app().Frames(2);
  native.RunExecutor();
  ASSERT_NE(native.LastLoader(), nullptr);
  auto ad = std::make_shared<Template_28::Testing::FakeNativeAd>();
  ad->headline = "Pixel Farm Tycoon";
  ad->storeName = "Test Store";
  ad->body = "Grow crops, raise animals and build the blockiest farm.";
  ad->callToAction = "Install";
  native.LastLoader()->Succeed(ad);
  walk.At("mod list scrolled", {"drag ModSelectionScreen/scrollView 0 700", "wait 1",
                                "expect-active NativeAdPanel/frame/headlines"});
  walk.At("mod list end", {"drag ModSelectionScreen/scrollView 0 3000", "wait 1"});
  walk.At("mod list top", {"drag ModSelectionScreen/scrollView 0 -6000", "wait 1"});

  const auto catalogue = Template_28::Core::LoadCatalogue(TestApp::Options().assetsDir);
  auto* wm = walk.app().Find("AppCore")->GetComponent<Template_28::Core::WindowsManager>();
  ASSERT_NE(wm, nullptr);
  for (std::size_t i = 0; i < catalogue.descriptions.data.size(); ++i) {
    const std::string screen = "AppDescriptionScreen_" + std::to_string(i);
    wm->ShowAppDescriptionScreen(static_cast<int>(i));
    walk.At("description " + std::to_string(i), {"wait 0.5", "expect-active " + screen});
    walk.At("versions " + std::to_string(i),
            {"tap " + screen + "/versionsButton", "wait 0.5", "expect-active VersionsPopup"});
    walk.At("description " + std::to_string(i) + " again",
            {"tap VersionsPopup/closeButton", "wait 0.5"});
    if (i + 1 < catalogue.descriptions.data.size()) {
      walk.At("mod list", {"tap " + screen + "/closeButton", "wait 0.5"});
    }
  }
  const std::string last =
      "AppDescriptionScreen_" + std::to_string(catalogue.descriptions.data.size() - 1);
  walk.At("watch-ad offer",
          {"tap " + last + "/installButton", "wait 0.5", "expect-active WatchAdScreen"});
  walk.At("install", {"tap WatchAdScreen/yesButton", "wait 0.5", "expect-active InstallScreen"});
  walk.At("saving",
          {"tap InstallScreen/installModManuallyButton", "frames 3", "expect-active SavingScreen"});
  // The report follows the save the plugin was asked for.
  walk.At("saving asked", {"wait 0.5", "expect-active SavingScreen"});
  walk.app().plugin().ReportSuccess();
  walk.At("message", {"wait 1", "expect-active UniversalMessage"});
  walk.At("result", {"tap UniversalMessage/yesButton", "wait 0.3"});
  walk.At("mod list again", {"tap InstallScreenResult/backToModsButton", "wait 0.5",
                             "expect-active ModSelectionScreen"});
  walk.At("main menu again",
          {"tap ModSelectionScreen/closeButton", "wait 0.5", "expect-active MainMenu"});
  walk.At("help", {"tap MainMenu/instructionsButton", "wait 0.5", "expect-active HelpScreen"});
  walk.At("privacy", {"tap HelpScreen/closeButton", "wait 0.5", "tap MainMenu/privacyButton",
                      "wait 0.5", "expect-active PrivacyScreen"});
  walk.At("language", {"tap PrivacyScreen/acceptButton", "wait 0.5", "tap MainMenu/settingsButton",
                       "wait 1", "expect-active SettingsPage"});
  walk.At("main menu last", {"tap SettingsPage/closeButton", "wait 0.5"});

  // The test ads a network shows over the app, in the app's language.
  Platform::Desktop::SimulatedAdSurfaces surfaces(walk.app().engine());
  const std::pair<Platform::Desktop::FullscreenAdKind, const char*> kinds[] = {
      {Platform::Desktop::FullscreenAdKind::Interstitial, "interstitial"},
      {Platform::Desktop::FullscreenAdKind::Rewarded, "rewarded ad"},
      {Platform::Desktop::FullscreenAdKind::AppOpen, "app-open ad"}};
  for (const auto& [kind, name] : kinds) {
    auto view = surfaces.BuildFullscreen(kind);
    view.closeButton->gameObject().SetActive(true);
    walk.At(name);
    walk.app().engine().Destroy(*view.overlay);
  }
  auto banner = surfaces.BuildBanner();
  banner.banner->SetActive(true);
  banner.creative->SetActive(true);
  walk.At("banner");
}

TEST(TextFit, EveryShownTextFitsItsBoxInEveryShippedLanguageAtEveryWindowSize) {
  const auto locales = ShippedLocales(TestApp::Options().assetsDir);
  ASSERT_FALSE(locales.empty());
  for (const WindowSize size : kWindowSizes) {
    for (const std::string& locale : locales) {
      Walk walk(locale, TestApp::Options().assetsDir, {}, size);
      WalkEverything(walk);
      EXPECT_TRUE(walk.faults().empty()) << Join(walk.faults());
    }
  }
}

// A part of a creative picture as a rectangle on the canvas.
UiRect OnCanvas(const UiRect& picture, const Platform::Desktop::CreativeArea& area) {
  return {picture.x + area.x, picture.yMax() - area.top - area.height, area.width, area.height};
}

// Where each test ad's badge and texts stand in the app's language, after a
// language switch at run time: in the new language, inside their surface,
// clear of the creative's own title, icon and button.
std::vector<std::string> TestAdFaults(TestApp& app, const std::string& locale,
                                      const std::vector<GameObject*>& surfaces,
                                      const std::string& badgeText) {
  std::vector<std::string> faults;
  for (GameObject* surface : surfaces) {
    for (auto& fault : TextFaults(*surface, locale, "after the switch")) faults.push_back(fault);
    for (auto* badge : surface->GetComponentsInChildren<Platform::RectTransform>(false)) {
      if (badge->gameObject().name() != "testAdBadge") continue;
      const std::string where = locale + ": " + badge->gameObject().Path() + " ";
      const auto* label = badge->gameObject().FindDescendant("label")->GetComponent<Label>();
      if (label->text() != badgeText) {
        faults.push_back(where + "says \"" + label->text() + "\"");
      }
      const UiRect box = badge->WorldRect();
      const auto* art = badge->gameObject().parent()->GetComponent<Platform::RectTransform>();
      const UiRect picture = art->WorldRect();
      if (box.x < picture.x || box.xMax() > picture.xMax() || box.y < picture.y ||
          box.yMax() > picture.yMax()) {
        faults.push_back(where + "leaves its surface: " + Describe(box));
      }
      const std::string name = surface->name();
      const auto& layout =
          name == "AdBannerCanvas"
              ? Platform::Desktop::SimulatedAdSurfaces::BannerLayout()
              : Platform::Desktop::SimulatedAdSurfaces::LayoutOf(
                    name == "interstitial" ? Platform::Desktop::FullscreenAdKind::Interstitial
                    : name == "rewarded"   ? Platform::Desktop::FullscreenAdKind::Rewarded
                                           : Platform::Desktop::FullscreenAdKind::AppOpen);
      const std::pair<const char*, Platform::Desktop::CreativeArea> parts[] = {
          {"title", layout.title}, {"icon", layout.icon}, {"button", layout.button}};
      for (const auto& [part, area] : parts) {
        if (Overlap(box, OnCanvas(picture, area))) {
          faults.push_back(where + "covers the ad's " + part + ": " + Describe(box));
        }
      }
    }
  }
  (void)app;
  return faults;
}

// The app starts in English and switches language with every test ad on
// screen, as the user would from the language popup; each ad follows.
TEST(TextFit, TestAdsFollowALanguageSwitchAtRunTimeAndTheirBadgesKeepOffTheirOwnTitles) {
  Walk walk("en");
  auto& app = walk.app();
  walk.At("mod list", {"tap MainMenu/modsButton", "wait 1"});
  auto& native = app.nativeAds();
  native.CompleteInitialization();
  auto* panel = app.Find("NativeAdPanel");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(false);
  panel->SetActive(true);
  app.Frames(2);
  native.RunExecutor();
  ASSERT_NE(native.LastLoader(), nullptr);
  native.LastLoader()->Succeed(Template_28::Testing::FakeNativeAd::Complete("a"));
  walk.At("mod list with its ad", {"drag ModSelectionScreen/scrollView 0 700", "wait 1",
                                   "expect-active NativeAdPanel/frame/headlines"});

  Platform::Desktop::SimulatedAdSurfaces surfaces(app.engine());
  std::vector<GameObject*> shown;
  const std::pair<Platform::Desktop::FullscreenAdKind, const char*> kinds[] = {
      {Platform::Desktop::FullscreenAdKind::Interstitial, "interstitial"},
      {Platform::Desktop::FullscreenAdKind::Rewarded, "rewarded"},
      {Platform::Desktop::FullscreenAdKind::AppOpen, "app-open"}};
  for (const auto& [kind, name] : kinds) {
    auto view = surfaces.BuildFullscreen(kind);
    view.overlay->SetName(name);
    view.closeButton->gameObject().SetActive(true);
    shown.push_back(view.overlay);
  }
  auto banner = surfaces.BuildBanner();
  banner.banner->SetActive(true);
  banner.creative->SetActive(true);
  shown.push_back(banner.canvas);
  app.Frames(2);

  for (const std::string& locale : ShippedLocales(TestApp::Options().assetsDir)) {
    std::ifstream in(TestApp::Options().assetsDir + "/locales/" + locale + ".json");
    const auto table = nlohmann::json::parse(in);
    app.localization().SetSelectedLocale(app.localization().GetLocale(locale));
    app.Frames(20);
    const auto faults = TestAdFaults(app, locale, shown, table.at("ad_test_badge"));
    EXPECT_TRUE(faults.empty()) << Join(faults);

    // The native card's badge ends its header row, inside the card, clear of
    // the icon and the titles.
    auto* card = app.Find("NativeAdPanel");
    const UiRect frame =
        card->FindDescendant("frame")->GetComponent<Platform::RectTransform>()->WorldRect();
    auto* badge = card->FindDescendant("badge");
    const UiRect box = badge->GetComponent<Platform::RectTransform>()->WorldRect();
    EXPECT_EQ(badge->FindDescendant("label")->GetComponent<Label>()->text(),
              table.at("ad_test_badge").get<std::string>());
    EXPECT_LE(box.xMax(), frame.xMax() + kTolerance) << locale << " " << Describe(box);
    for (const char* part : {"appIcon", "titles"}) {
      const UiRect other =
          card->FindDescendant(part)->GetComponent<Platform::RectTransform>()->WorldRect();
      EXPECT_FALSE(Overlap(box, other)) << locale << ": the badge covers " << part;
    }
    const auto cardFaults = TextFaults(*card, locale, "after the switch");
    EXPECT_TRUE(cardFaults.empty()) << Join(cardFaults);
  }
}

// A folder of 120 characters whose names are long words, as a user's own
// download folder may be.
std::string LongFolder() {
  return "/home/konstantinopolskaya/Dokumentenverwaltung/Minecraft-Erweiterungen/"
         "Heruntergeladene-Pakete/Sammlung-des-Sommers-2024";
}

// Where the shown lines of a label break inside the path: every break must
// come after a separator, never inside a name.
void CheckPathBreaks(Walk& walk, const std::string& locale, const std::string& stop,
                     Platform::Label& label, const std::string& path) {
  const std::vector<std::string> lines = label.ShownLines();
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string tail = lines[i].substr(lines[i].rfind(' ') + 1);
    const std::string head = lines[i + 1].substr(0, lines[i + 1].find(' '));
    if (tail.empty() || head.empty() || path.find(tail + head) == std::string::npos) continue;
    if (tail.back() != '/') {
      walk.AddFault(locale + " at " + stop + ": " + label.gameObject().Path() +
                    " breaks the path inside a name: \"" + tail + "\" | \"" + head + "\"");
    }
  }
}

// The texts the app makes at run time: the install hint and the saved file's
// texts naming a 120-character folder and a long add-on name, and every
// failure reason, in every shipped language.
TEST(TextFit, RuntimeTextsFitInEveryShippedLanguage) {
  const std::string folder = LongFolder();
  ASSERT_EQ(folder.size(), 120u);
  const std::string saved = "Castle_Builder_with_Towers_Bridges_and_Secret_Passages .mcaddon";
  const std::vector<std::pair<std::string, std::vector<std::string>>> messages = {
      {"file_saved", {saved, folder}},      {"msg_save_failed", {}},
      {"msg_install_failed", {}},           {"msg_not_installed", {}},
      {"saving_no_answer", {folder}},       {"refusal_damaged", {}},
      {"refusal_folder_missing", {folder}}, {"refusal_disk_full", {folder}},
      {"refusal_read_only", {folder}},      {"refusal_plugin_failed", {}},
      {"refusal_plugin_check_failed", {}},
  };
  for (const std::string& locale : ShippedLocales(TestApp::Options().assetsDir)) {
    Walk walk(locale, TestApp::Options().assetsDir, folder);
    auto* wm = walk.app().Find("AppCore")->GetComponent<Template_28::Core::WindowsManager>();
    ASSERT_NE(wm, nullptr);
    wm->ShowInstallModScreen(0);
    walk.At("install", {"wait 0.5", "expect-active InstallScreen"});
    auto* hint = walk.app().Get<Label>("InstallScreen/body/cards/manualCard/hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->text().find(folder), std::string::npos) << locale << ": " << hint->text();
    CheckPathBreaks(walk, locale, "install", *hint, folder);

    wm->ShowSavingPopup();
    wm->HideSavingPopup(Template_28::Core::SavingResult::Successful, saved, folder);
    walk.At("file saved", {"wait 0.5", "expect-active UniversalMessage"});
    walk.At("result", {"tap UniversalMessage/yesButton", "wait 0.5"});
    auto* result = walk.app().Get<Label>("InstallScreenResult/body/column/text");
    ASSERT_NE(result, nullptr);
    CheckPathBreaks(walk, locale, "result", *result, folder);

    auto* message =
        walk.app().Get<Label>("UniversalMessage/card/messageScroll/content/messageText");
    ASSERT_NE(message, nullptr);
    for (const auto& [key, args] : messages) {
      wm->ShowUniversalMessage(key, args);
      walk.At(key, {"wait 0.3", "expect-active UniversalMessage"});
      auto* scroll = walk.app().Get<Platform::RectTransform>("UniversalMessage/card/messageScroll");
      ASSERT_NE(scroll, nullptr);
      // Grown to its text: nothing of it waits below the fold.
      if (message->rectTransform()->LayoutRect().height > scroll->LayoutRect().height + 1) {
        walk.AddFault(locale + " at " + key + ": the message scrolls instead of fitting");
      }
      if (!args.empty()) CheckPathBreaks(walk, locale, key, *message, folder);
      ASSERT_EQ(walk.app().Do("tap UniversalMessage/yesButton"), "");
    }
    EXPECT_TRUE(walk.faults().empty()) << Join(walk.faults());
  }
}

// A copy of the shipped assets whose German privacy button says more than
// its box can hold: the check names the locale, the object and the text.
TEST(TextFit, OneGermanStringTooLongForItsBoxIsReported) {
  const std::filesystem::path assets =
      std::filesystem::temp_directory_path() /
      ("addonshelf-textfit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(assets);
  std::filesystem::copy(TestApp::Options().assetsDir, assets,
                        std::filesystem::copy_options::recursive);
  const std::string longer =
      "Datenschutzerklärung, Nutzungsbedingungen und Hinweise zur Verarbeitung deiner Daten";
  {
    std::ifstream in(assets / "locales" / "de.json");
    auto table = nlohmann::json::parse(in);
    table["menu_privacy"] = longer;
    std::ofstream(assets / "locales" / "de.json") << table.dump(2);
  }
  {
    Walk walk("de", assets.string());
    walk.At("main menu", {"expect-active MainMenu"});
    const std::string faults = Join(walk.faults());
    EXPECT_NE(faults.find("de at main menu: "), std::string::npos) << faults;
    EXPECT_NE(faults.find("MainMenu"), std::string::npos) << faults;
    EXPECT_NE(faults.find("privacyButton/label \"" + longer + "\""), std::string::npos) << faults;
    // Only the lengthened text is at fault.
    for (const auto& fault : walk.faults()) {
      EXPECT_NE(fault.find("privacyButton"), std::string::npos) << fault;
    }
  }
  std::filesystem::remove_all(assets);
}

}  // namespace
