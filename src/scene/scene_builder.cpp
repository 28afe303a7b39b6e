#include "scene/scene_builder.h"

#include <stdexcept>

#include "ads/ads_manager.h"
#include "core/app_core.h"
#include "core/game_installer.h"
#include "core/settings_failure_notice.h"
#include "core/sounds_manager.h"
#include "engine/injection.h"
#include "navigation/windows_manager.h"
#include "navigation/windows_manager_view.h"
#include "scene/activate_on_start.h"
#include "scene/scene_screens.h"
#include "scene/theme.h"
#include "scene/widgets.h"
#include "toolkit/audio_source.h"
#include "toolkit/ui.h"
#include "ui/safe_zone_fitter.h"

namespace AddonShelf::Scene {
namespace {

void ApplyAdSettings(Template_28::Ads::AdsManager& ads, const Platform::AdSettings& settings) {
  ads.sdkKey = settings.sdkKey;
  ads.bannerAdKey = settings.bannerAdKey;
  ads.interstitialAdKey = settings.interstitialAdKey;
  ads.rewardedAdKey = settings.rewardedAdKey;
  ads.appOpenAdKey = settings.appOpenAdKey;
  // Unset values keep the component's own defaults.
  if (settings.nativeAdID) ads.nativeAdID = *settings.nativeAdID;
  if (settings.popupDelay) ads.popupDelay = *settings.popupDelay;
  if (settings.adsDelay) ads.adsDelay = *settings.adsDelay;
  if (settings.rewardedChance) ads.rewardedChance = *settings.rewardedChance;
}

}  // namespace

bool PendingCatalogue::Take() {
  if (taken) return error.empty();
  taken = true;
  try {
    *target = load();
  } catch (const std::exception& e) {
    error = e.what();
  }
  return error.empty();
}

void SceneData::ThrowIfCatalogueFailed() const {
  if (pending && !pending->error.empty()) throw std::runtime_error(pending->error);
}

void SceneData::FinishCatalogue() const {
  if (pending) pending->Take();
  ThrowIfCatalogueFailed();
}

SceneData BuildScene(Platform::Engine& engine, const SceneOptions& options) {
  SceneData data;
  auto load = options.loadCatalogue ? options.loadCatalogue : [dir = options.assetsDir] {
    return Template_28::Core::LoadCatalogue(dir);
  };
  data.catalogue = options.catalogueLater ? std::make_unique<Template_28::Core::Catalogue>()
                                          : std::make_unique<Template_28::Core::Catalogue>(load());
  Widgets::SetAssetsRoot(options.assetsDir);

  // The toolkit draws its background and focus ring in the app's colours:
  // the gold ring stands out on every surface and on the green buttons alike.
  if (Platform::UiSystem* ui = Platform::UiSystem::Of(engine)) {
    ui->background = Theme::kBackground;
    ui->focusRing.color = Theme::kAccent;
    ui->focusRing.cornerRadius = Theme::kButtonRadius;
  }

  engine.BeginSceneLoad();

  // Services: the app core object and the ads object.
  auto& appCoreObject = engine.CreateObject("AppCore");
  auto& appCore = appCoreObject.AddComponent<Template_28::Core::AppCore>();
  appCore.modDescriptions = &data.catalogue->descriptions;
  // Right after the app core, before the window manager, so that the main
  // menu wakes after the sound flag is restored and before the window manager
  // registers its page.
  auto& menuActivation = appCoreObject.AddComponent<ActivateOnStart>();
  auto& wmView = appCoreObject.AddComponent<Template_28::Core::WindowsManagerView>();
  appCoreObject.AddComponent<Template_28::Core::WindowsManager>();
  appCoreObject.AddComponent<Template_28::Core::SettingsFailureNotice>();
  appCoreObject.AddComponent<Platform::AudioSource>();
  auto& sounds = appCoreObject.AddComponent<Template_28::Core::SoundsManager>();
  if (engine.services().audio) {
    sounds.clickClip = engine.services().audio->LoadClip(options.assetsDir + "/sounds/click.wav");
  }

  auto& adsObject = engine.CreateObject("Ads");
  auto& ads = adsObject.AddComponent<Template_28::Ads::AdsManager>();
  ApplyAdSettings(ads, options.ads);

  auto& installerObject = engine.CreateObject("GameInstaller");
  auto& installer = installerObject.AddComponent<Template_28::Core::GameInstaller>();
  installer.appCore = &appCoreObject;
  installer.adsManager = &adsObject;

  // The UI: one canvas, its content fitted to the safe area, pages in draw
  // order with the loading screen above them all.
  auto& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<Platform::RectTransform>();
  canvasObject.AddComponent<Platform::Canvas>();
  auto& pages = Widgets::UiObject(canvasObject, "SafeArea");
  Widgets::Rect(pages).Stretch();
  pages.AddComponent<Template_28::UI::Utils::SafeZoneFitter>();

  const auto& catalogue = *data.catalogue;
  data.injector = std::make_unique<Platform::Injector>();
  BuildMainMenu(pages, wmView);
  auto fillModList = BuildModList(pages, catalogue, wmView, *data.injector, options.catalogueLater);
  auto fillDescriptions = BuildDescriptionScreens(pages, catalogue, wmView, *data.injector);
  BuildVersionsPopup(pages, wmView);
  BuildWatchAdPopup(pages, wmView);
  BuildInstallScreens(pages, wmView);
  BuildHelpScreen(pages, wmView);
  BuildPrivacyScreen(pages, wmView);
  BuildLanguagePopup(pages, wmView);
  BuildSavingPopup(pages, wmView);
  BuildUniversalMessage(pages, wmView);
  BuildLoadingScreen(pages);
  if (auto* menu = pages.FindDescendant("MainMenu")) {
    menu->SetActive(false);
    menuActivation.target = menu;
  }

  // The composition root fills every reference before anything wakes.
  installer.InstallBindings(*data.injector);
  data.injector->InjectInto(engine.Root());
  auto fill = [fillModList, fillDescriptions] {
    fillModList();
    fillDescriptions();
  };
  if (options.catalogueLater) {
    data.pending = std::make_unique<PendingCatalogue>();
    data.pending->load = std::move(load);
    data.pending->target = data.catalogue.get();
    auto* wm = appCoreObject.GetComponent<Template_28::Core::WindowsManager>();
    wm->beforeMainScreen = [pending = data.pending.get(), fill] {
      if (pending->Take()) fill();
    };
  } else {
    fill();
  }
  engine.EndSceneLoad();
  return data;
}

}  // namespace AddonShelf::Scene
