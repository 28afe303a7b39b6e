// The mod list entries and the description screen: the interstitial chance
// of an entry, the gallery, the re-set on every showing, and the roads to the
// offer popup, the install screen and the versions popup.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/sdl/sdl_render_device.h"
#include "catalogue/mod_descriptions_so.h"
#include "catalogue/mod_images_so.h"
#include "core/app_core.h"
#include "engine/log.h"
#include "install/install_screen_controller.h"
#include "install/install_screen_view.h"
#include "navigation/base_screen_controller.h"
#include "navigation/base_screen_view.h"
#include "screens/app_description_screen_controller.h"
#include "screens/app_description_screen_view.h"
#include "screens/image_auto_fit.h"
#include "screens/mod_select_scroll_view_item.h"
#include "screens/versions_popup_controller.h"
#include "screens/versions_popup_view.h"
#include "screens/watch_ad_screen_controller.h"
#include "screens/watch_ad_screen_view.h"
#include "support/catalogue_fixtures.h"
#include "support/fake_ad_sdk.h"
#include "support/nav_fixture.h"
#include "support/scripted_random.h"

namespace Template_28::UI::AppDescription {
namespace {

using Testing::NavFixture;
using Testing::Screen;

// Picture sizes of the gallery, in the order shown.
const std::vector<std::pair<int, int>> kPictureSizes = {{1920, 1080}, {1080, 1920}, {100, 100}};

NavFixture::Options SceneOptions(bool fakeAds) {
  NavFixture::Options options;
  options.fakeAds = fakeAds;
  options.translations = {{"en", {{"versions_1", "1.20"}, {"versions_2", "1.21"}}}};
  return options;
}

// The mods list with one entry per description screen, two description
// screens (galleries of three and one pictures), the offer popup, the
// versions popup, the install screen and the saving popup.
struct DescriptionScene {
  TestSupport::TempTree dir{"description-screen"};
  std::unique_ptr<Platform::Sdl::SdlRenderDevice> render =
      Platform::Sdl::SdlRenderDevice::CreateOffscreen(108, 192);
  Testing::ScriptedRandom draws{{0.9f}};
  std::vector<Core::ModImagesSO> galleries;
  Core::ModDescriptionsSO catalogue;
  NavFixture app;
  Core::AppCore& appCore = app.core.AddComponent<Core::AppCore>();

  struct Description {
    Screen<AppDescriptionScreenController, AppDescriptionScreenView> screen;
    Platform::Button* install = nullptr;
    Platform::Button* versions = nullptr;
    Platform::Button* next = nullptr;
    Platform::Button* prev = nullptr;
    Platform::Button* close = nullptr;
    Platform::RectTransform* imageRect = nullptr;
    const AppDescriptionScreenView& view() const { return *screen.view; }
  };

  Screen<Core::BaseScreenController, Core::BaseScreenView> mods;
  std::vector<Description> descriptions;
  std::vector<Items::ModSelectScrollViewItem*> entries;
  std::vector<Platform::Button*> entryButtons;
  Screen<Ads::WatchAdScreenController, Ads::WatchAdScreenView> offer;
  Screen<Versions::VersionsPopupController, Versions::VersionsPopupView> versions;
  Screen<Install::InstallScreenController, Install::InstallScreenView> install;
  Screen<Core::BaseScreenController, Core::BaseScreenView> saving;

  explicit DescriptionScene(bool fakeAds = false) : app(SceneOptions(fakeAds)) {
    std::vector<Core::ModImage> pictures;
    for (std::size_t i = 0; i < kPictureSizes.size(); ++i) {
      const auto [w, h] = kPictureSizes[i];
      const std::string name = "gallery/picture_" + std::to_string(i) + ".png";
      dir.Write(name, TestSupport::PngHeaderBytes(w, h));
      pictures.push_back({(dir.path() / name).string(), w, h});
    }
    galleries = {Core::ModImagesSO(pictures), Core::ModImagesSO({pictures[2]})};
    catalogue.data = {Core::ModDescription("01_Castle.pack"),
                      Core::ModDescription("02_Tower.pack")};
    appCore.modDescriptions = &catalogue;
    app.injector.BindFromComponentOn<Core::AppCore>(app.core);
    app.injector.BindFromComponentOn<Core::ModCatalogue>(app.core);
    app.engine.mutableServices().render = render.get();
    app.engine.mutableServices().random = &draws;

    mods = app.AddScreen<Core::BaseScreenController, Core::BaseScreenView>(
        "ModsScreen", {.deactivateIsStart = false});
    for (int id = 0; id < 2; ++id) {
      AddDescription(id);
      auto& entry = mods.object->CreateChild("ModItem_" + std::to_string(id));
      auto& item = entry.AddComponent<Items::ModSelectScrollViewItem>();
      item.modId = id;
      item.descriptionButton = &app.AddButton(entry, "descriptionButton");
      entries.push_back(&item);
      entryButtons.push_back(item.descriptionButton);
    }

    offer = app.AddScreen<Ads::WatchAdScreenController, Ads::WatchAdScreenView>("WatchAdScreen");
    offer.view->yesButton = &app.AddButton(*offer.object, "yesButton");
    offer.view->noButton = &app.AddButton(*offer.object, "noButton");

    versions = app.AddScreen<Versions::VersionsPopupController, Versions::VersionsPopupView>(
        "VersionsPopup");
    auto& text = versions.object->CreateChild("versionsText");
    text.AddComponent<Platform::RectTransform>();
    versions.view->versionsText = &text.AddComponent<Platform::Label>();

    install = app.AddScreen<Install::InstallScreenController, Install::InstallScreenView>(
        "InstallScreen");
    install.view->installModManuallyButton =
        &app.AddButton(*install.object, "installModManuallyButton");
    saving = app.AddScreen<Core::BaseScreenController, Core::BaseScreenView>("SavingPopup");

    app.windowsView.modSelectionScreemController = mods.controller;
    for (auto& d : descriptions) app.windowsView.appDescriptionScreens.Add(d.screen.controller);
    app.windowsView.watchAdScreenController = offer.controller;
    app.windowsView.versionsPopupController = versions.controller;
    app.windowsView.installModScreenController = install.controller;
    app.windowsView.savingScreenController = saving.controller;

    app.Load();
    app.Frames(2);
  }

  void AddDescription(int id) {
    Description d;
    d.screen = app.AddScreen<AppDescriptionScreenController, AppDescriptionScreenView>(
        "AppDescriptionScreen_" + std::to_string(id));
    Platform::GameObject& object = *d.screen.object;
    AppDescriptionScreenView& view = *d.screen.view;
    view.modId = id;
    view.imagesData = &galleries[id];
    d.install = view.installButton = &app.AddButton(object, "installButton");
    d.versions = view.versionsButton = &app.AddButton(object, "versionsButton");
    d.next = view.nextButton = &app.AddButton(object, "nextButton");
    d.prev = view.prevButton = &app.AddButton(object, "prevButton");
    d.close = view.closeButton = &app.AddButton(object, "closeButton");

    auto& scrollObject = object.CreateChild("contentScroll");
    scrollObject.AddComponent<Platform::RectTransform>().sizeDelta = {1000, 1200};
    auto& scroll = scrollObject.AddComponent<Platform::ScrollRect>();
    auto& content = scrollObject.CreateChild("content");
    auto& contentRect = content.AddComponent<Platform::RectTransform>();
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {0, 4000};
    scroll.content = &contentRect;
    view.contentScroll = &scroll;
    view.contentSizeFitter = &content.AddComponent<Platform::ContentSizeFitter>();

    auto& image = content.CreateChild("currImage");
    d.imageRect = &image.AddComponent<Platform::RectTransform>();
    view.currImage = &image.AddComponent<Platform::Image>();
    image.AddComponent<Utils::ImageAutoFit>();
    descriptions.push_back(d);
  }

  // Index of the gallery picture on display, or -1.
  int Shown(const Description& d) const {
    const std::string& sprite = d.view().currImage->sprite;
    for (int i = 0; i < d.view().imagesData->Count(); ++i) {
      if (d.view().imagesData->GetByID(i).path == sprite) return i;
    }
    return -1;
  }
};

// ---- List entries ----

struct ChanceCase {
  const char* name;
  float showInterChance;
  float draw;
  bool interstitialFirst;
};

void PrintTo(const ChanceCase& c, std::ostream* os) {
  *os << c.name;
}

class ListEntryChance : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(ListEntryChance, DrawWithinTheChanceGoesThroughTheAdsFacadeAndTheQueue) {
  const ChanceCase& c = GetParam();
  DescriptionScene scene;
  scene.entries[1]->showInterChance = c.showInterChance;
  scene.draws.Script({c.draw});
  const int clicks = scene.app.Clicks();

  scene.entryButtons[1]->Click();

  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_EQ(scene.draws.Draws(), 1);
  const auto& target = scene.descriptions[1].screen;
  // The ads facade is not initialised: it hands control back at once, and
  // the navigation still waits for the queue.
  EXPECT_EQ(target.active(), !c.interstitialFirst) << "opened within the click";
  scene.app.Frames(1);
  EXPECT_TRUE(target.active());
  EXPECT_FALSE(scene.mods.active());
  EXPECT_EQ(scene.app.windows.lastAppDescrScreen, target.controller);
}

INSTANTIATE_TEST_SUITE_P(Draws, ListEntryChance,
                         ::testing::Values(ChanceCase{"ChanceOneHighestDraw", 1.0f, 1.0f, true},
                                           ChanceCase{"ChanceOneLowestDraw", 1.0f, 0.0f, true},
                                           ChanceCase{"DrawEqualToChance", 0.35f, 0.35f, true},
                                           ChanceCase{"DrawJustAboveChance", 0.35f, 0.3501f, false},
                                           ChanceCase{"ChanceZeroDrawAbove", 0.0f, 0.2f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ListEntry, WithAnInterstitialReadyTheDescriptionOpensAfterTheAdCloses) {
  DescriptionScene scene(/*fakeAds=*/true);
  scene.app.InitializeAds();
  Testing::FakeAdMediation& sdk = *scene.app.adSdk;
  const std::string kInterstitialKey = NavFixture::kInterstitialKey;
  sdk.FinishLoad(Testing::AdFormat::Interstitial, kInterstitialKey, true);
  scene.entries[0]->showInterChance = 1.0f;
  scene.draws.Script({0.5f});

  scene.entryButtons[0]->Click();
  EXPECT_EQ(sdk.CountCalls("ShowInterstitial " + kInterstitialKey), 1);
  scene.app.Frames(3);
  EXPECT_FALSE(scene.descriptions[0].screen.active()) << "the ad is still on screen";

  sdk.RaiseHidden(Testing::AdFormat::Interstitial, kInterstitialKey);
  EXPECT_FALSE(scene.descriptions[0].screen.active()) << "not inside the SDK's callback";
  scene.app.Frames(1);
  EXPECT_TRUE(scene.descriptions[0].screen.active());
}

TEST(ListEntry, BindsItsButtonAtStartAndUnbindsItWhenDestroyed) {
  DescriptionScene scene;
  EXPECT_EQ(scene.entryButtons[0]->onClick.RuntimeListenerCount(), 1u);

  // The button outlives the entry: moved out before the entry goes.
  auto& buttonObject = scene.entryButtons[0]->gameObject();
  buttonObject.SetParent(*scene.mods.object);
  scene.app.engine.Destroy(scene.entries[0]->gameObject());
  EXPECT_EQ(scene.entryButtons[0]->onClick.RuntimeListenerCount(), 0u);
}

// ---- Gallery ----

struct GalleryCase {
  const char* name;
  int modId;            // 0: three pictures, 1: one picture
  std::string presses;  // 'n' next, 'p' previous
  int expectedShown;
  bool nextInteractable;
  bool prevInteractable;
};

void PrintTo(const GalleryCase& c, std::ostream* os) {
  *os << c.name;
}

class Gallery : public ::testing::TestWithParam<GalleryCase> {};

TEST_P(Gallery, StepsWithinTheGalleryWithoutClickSound) {
  const GalleryCase& c = GetParam();
  DescriptionScene scene;
  scene.app.windows.ShowAppDescriptionScreen(c.modId);
  scene.app.Frames(1);
  auto& d = scene.descriptions[c.modId];
  const int clicks = scene.app.Clicks();

  // Raised as the scene's bindings would be, also on a disabled button, to
  // show that the handler itself keeps within the gallery.
  for (char press : c.presses) (press == 'n' ? d.next : d.prev)->onClick.Invoke();

  EXPECT_EQ(scene.Shown(d), c.expectedShown);
  EXPECT_EQ(d.next->interactable(), c.nextInteractable);
  EXPECT_EQ(d.prev->interactable(), c.prevInteractable);
  EXPECT_EQ(scene.app.Clicks(), clicks) << "next and previous play no click";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Gallery,
    ::testing::Values(GalleryCase{"ThreeOnShowing", 0, "", 0, true, false},
                      GalleryCase{"ThreeNextOnce", 0, "n", 1, true, true},
                      GalleryCase{"ThreeNextTwice", 0, "nn", 2, false, true},
                      GalleryCase{"ThreeNextBeyondTheEnd", 0, "nnn", 2, false, true},
                      // Past the end the index stayed at 2, so one back is 1.
                      GalleryCase{"ThreeBeyondTheEndThenBack", 0, "nnnp", 1, true, true},
                      GalleryCase{"ThreeBackAtTheStart", 0, "p", 0, true, false},
                      GalleryCase{"ThreeBackBeforeTheStartThenNext", 0, "ppn", 1, true, true},
                      // One picture is both ends at once: neither arrow leads anywhere.
                      GalleryCase{"OneOnShowing", 1, "", 0, false, false},
                      GalleryCase{"OneBack", 1, "p", 0, false, false},
                      GalleryCase{"OneNext", 1, "n", 0, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GalleryFit, EachPictureIsFittedIntoTheBoxAsItIsShown) {
  DescriptionScene scene;
  scene.app.windows.ShowAppDescriptionScreen(0);
  auto& d = scene.descriptions[0];
  const std::vector<std::pair<float, float>> expected = {
      {456, 256.5f}, {149.625f, 266}, {266, 266}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i > 0) d.next->Click();
    EXPECT_FLOAT_EQ(d.imageRect->rect().width, expected[i].first) << i;
    EXPECT_FLOAT_EQ(d.imageRect->rect().height, expected[i].second) << i;
  }
}

TEST(DescriptionShowing, StartsAgainAtTheFirstPictureScrolledToTheTopWithAFreshLayout) {
  DescriptionScene scene;
  auto& d = scene.descriptions[0];
  scene.app.windows.ShowAppDescriptionScreen(0);
  scene.app.Frames(1);
  d.next->Click();
  d.next->Click();
  d.view().contentScroll->SetNormalizedPosition({0, 0.25f});
  ASSERT_EQ(scene.Shown(d), 2);

  d.screen.controller->GoBack();
  scene.app.windows.ShowAppDescriptionScreen(0);

  EXPECT_EQ(scene.Shown(d), 0);
  EXPECT_TRUE(d.next->interactable());
  EXPECT_FALSE(d.prev->interactable());
  EXPECT_FLOAT_EQ(d.view().contentScroll->verticalNormalizedPosition(), 1.0f);
  EXPECT_FLOAT_EQ(d.view().contentScroll->horizontalNormalizedPosition(), 0.0f);
  EXPECT_FALSE(d.view().contentSizeFitter->enabled()) << "switched off for the rest of the frame";
  scene.app.Frames(1);
  EXPECT_TRUE(d.view().contentSizeFitter->enabled());
}

// Back from a popup opened over it (the versions, the ad offer's "Not now")
// the description is where the user left it: the same picture, the same
// scroll. Shown anew from the list it starts again (the test above).
TEST(DescriptionShowing, BackFromAPopupOverItKeepsThePictureAndTheScroll) {
  const struct {
    const char* popup;
    bool versions;
  } cases[] = {{"versions", true}, {"ad offer", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup);
    DescriptionScene scene;
    auto& d = scene.descriptions[0];
    scene.app.windows.ShowAppDescriptionScreen(0);
    scene.app.Frames(1);
    d.next->Click();
    d.next->Click();
    d.view().contentScroll->SetNormalizedPosition({0, 0.25f});
    ASSERT_EQ(scene.Shown(d), 2);

    if (c.versions) {
      d.versions->Click();
      ASSERT_TRUE(scene.versions.active());
      scene.app.windows.HideVersionsPopup();
    } else {
      d.install->Click();
      ASSERT_TRUE(scene.offer.active());
      scene.offer.view->noButton->Click();
    }
    scene.app.Frames(2);
    ASSERT_TRUE(d.screen.active());
    EXPECT_EQ(scene.Shown(d), 2);
    EXPECT_FALSE(d.next->interactable());
    EXPECT_TRUE(d.prev->interactable());
    EXPECT_NEAR(d.view().contentScroll->verticalNormalizedPosition(), 0.25f, 1e-3);
  }
}

TEST(DescriptionShowing, SceneLoadLeavesThePictureForTheFirstShowing) {
  DescriptionScene scene;
  // Enabled at load before any start: the picture is first set when shown.
  EXPECT_TRUE(scene.descriptions[0].view().currImage->sprite.empty());
  scene.app.windows.ShowAppDescriptionScreen(0);
  EXPECT_EQ(scene.Shown(scene.descriptions[0]), 0);
}

// ---- Buttons ----

TEST(DescriptionInstall, YesInTheOfferOpensTheInstallScreenForThisMod) {
  DescriptionScene scene;
  auto& d = scene.descriptions[1];
  scene.app.windows.ShowAppDescriptionScreen(1);
  scene.app.Frames(1);
  int clicks = scene.app.Clicks();

  d.install->Click();
  EXPECT_EQ(scene.app.Clicks(), ++clicks);
  EXPECT_TRUE(scene.offer.active());
  EXPECT_FALSE(d.screen.active());

  scene.offer.view->yesButton->Click();
  EXPECT_FALSE(scene.install.active()) << "the install screen opens through the queue";
  scene.app.Frames(1);
  EXPECT_TRUE(scene.install.active());
  EXPECT_FALSE(d.screen.active());
  EXPECT_EQ(scene.install.page->hide, d.screen.page) << "back from install returns here";

  // The install screen got this screen's mod id: its manual road names mod 1.
  Platform::LogCapture log;
  scene.install.view->installModManuallyButton->Click();
  EXPECT_EQ(log.Count("02_Tower.pack Tower .pack"), 1);
}

TEST(DescriptionInstall, NoInTheOfferNeverReachesTheInstallScreen) {
  DescriptionScene scene;
  auto& d = scene.descriptions[0];
  scene.app.windows.ShowAppDescriptionScreen(0);
  scene.app.Frames(1);

  d.install->Click();
  scene.offer.view->noButton->Click();
  scene.app.Frames(3);

  EXPECT_FALSE(scene.install.active());
  EXPECT_FALSE(scene.offer.active());
  EXPECT_TRUE(d.screen.active());
}

TEST(DescriptionVersions, OpensTheVersionsPopupWithThisModsText) {
  DescriptionScene scene;
  auto& d = scene.descriptions[1];
  scene.app.windows.ShowAppDescriptionScreen(1);
  const int clicks = scene.app.Clicks();

  d.versions->Click();

  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(scene.versions.active());
  EXPECT_EQ(scene.versions.view->versionsText->text(), "1.21");
  EXPECT_FALSE(d.screen.active());
}

TEST(DescriptionClose, GoesBackToTheListOnALaterFrame) {
  DescriptionScene scene;
  auto& d = scene.descriptions[0];
  scene.app.windows.ShowAppDescriptionScreen(0);
  scene.app.Frames(1);
  const int clicks = scene.app.Clicks();

  scene.app.Tap(*d.close);
  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_TRUE(d.screen.active()) << "nothing navigates in the frame of the click";

  scene.app.Frames(1);
  EXPECT_FALSE(d.screen.active());
  EXPECT_TRUE(scene.mods.active());
}

TEST(DescriptionButtons, AreBoundExactlyWhileTheScreenIsShown) {
  DescriptionScene scene;
  auto& d = scene.descriptions[0];
  auto counts = [&] {
    return std::vector<std::size_t>{
        d.install->onClick.RuntimeListenerCount(), d.versions->onClick.RuntimeListenerCount(),
        d.next->onClick.RuntimeListenerCount(), d.prev->onClick.RuntimeListenerCount(),
        d.close->onClick.RuntimeListenerCount()};
  };
  EXPECT_EQ(counts(), std::vector<std::size_t>(5, 0));
  scene.app.windows.ShowAppDescriptionScreen(0);
  EXPECT_EQ(counts(), std::vector<std::size_t>(5, 1));
  d.screen.controller->GoBack();
  scene.app.windows.ShowAppDescriptionScreen(0);
  d.screen.controller->GoBack();
  EXPECT_EQ(counts(), std::vector<std::size_t>(5, 0));
}

}  // namespace
}  // namespace Template_28::UI::AppDescription
