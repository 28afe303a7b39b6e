#include "core/game_installer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ads_manager.h"
#include "core/app_core.h"
#include "core/sounds_manager.h"
#include "engine/engine.h"
#include "engine/injection.h"
#include "navigation/ui_page_controller.h"
#include "navigation/windows_manager.h"

namespace {

using namespace Template_28;

TEST(GameInstaller, BindsTheFiveServicesToTheSceneComponentsAndOneHistory) {
  Platform::Engine engine;
  engine.BeginSceneLoad();
  auto& coreObject = engine.CreateObject("AppCore");
  auto& app = coreObject.AddComponent<Core::AppCore>();
  auto& windows = coreObject.AddComponent<Core::WindowsManager>();
  auto& sounds = coreObject.AddComponent<Core::SoundsManager>();
  auto& adsObject = engine.CreateObject("AdsManager");
  auto& ads = adsObject.AddComponent<Ads::AdsManager>();
  auto& installer = engine.CreateObject("GameInstaller").AddComponent<Core::GameInstaller>();
  installer.appCore = &coreObject;
  installer.adsManager = &adsObject;

  Platform::Injector injector;
  installer.InstallBindings(injector);
  EXPECT_EQ(injector.Resolve<Core::AppCore>(), &app);
  EXPECT_EQ(injector.Resolve<Core::WindowsManager>(), &windows);
  EXPECT_EQ(injector.Resolve<Core::SoundsManager>(), &sounds);
  EXPECT_EQ(injector.Resolve<Ads::AdsManager>(), &ads);
  // The screen framework's narrow view of the sound service.
  EXPECT_EQ(injector.Resolve<Core::ClickSound>(), static_cast<Core::ClickSound*>(&sounds));
  auto* history = injector.Resolve<Core::UIPageController>();
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(injector.Resolve<Core::UIPageController>(), history) << "one shared instance";
  EXPECT_EQ(history->maxCountShowed, 256);

  injector.InjectInto(engine.Root());
  EXPECT_EQ(app.windowsManager, &windows);
  EXPECT_EQ(app.soundsManager, &sounds);
  engine.EndSceneLoad();
}

TEST(GameInstaller, RefusesToBindWithoutItsObjects) {
  Core::GameInstaller installer;
  Platform::Injector injector;
  EXPECT_THROW(installer.InstallBindings(injector), std::logic_error);
}

}  // namespace
