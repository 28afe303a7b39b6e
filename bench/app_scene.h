#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/automation/automation.h"
#include "app/process_statics.h"
#include "backends/desktop/app_config.h"
#include "backends/desktop/file_localization.h"
#include "backends/desktop/java/desktop_minecraft_plugin.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "backends/desktop/storage/json_settings_store.h"
#include "backends/sdl/sdl_render_device.h"
#include "backends/sdl/sdl_screen_metrics.h"
#include "backends/simulated_ads/simulated_ad_config.h"
#include "backends/simulated_ads/simulated_ad_mediation.h"
#include "backends/simulated_ads/simulated_native_ads.h"
#include "bench_folder.h"
#include "child_process.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/work_tracker.h"
#include "platform/app_paths.h"
#include "scene/scene_builder.h"
#include "toolkit/ui.h"

namespace BenchSupport {

// The ad settings scripts/measure runs the app with: a short loading screen,
// the banner and native ads filled, and no full-screen ad in the way.
inline nlohmann::json QuietAdsConfig() {
  return nlohmann::json::parse(R"({"ads":{"popupDelay":0.5,"simulated":{
    "initSeconds":0.3,
    "loadSeconds":{"banner":0.3,"native":0.3,"interstitial":3600,"rewarded":3600,"appOpen":3600},
    "fill":1}}})");
}

// Assets folders with catalogues of a given size, made once per process by
// tools/make_big_catalogue.py from the shipped assets; 12 is the shipped
// folder itself.
inline std::string CatalogueOfSize(int mods) {
  const std::string shipped = std::string(ADDONSHELF_SOURCE_DIR) + "/assets";
  if (mods == 12) return shipped;
  static BenchFolder folder;
  const std::string dir = folder.File("assets-" + std::to_string(mods));
  if (!std::filesystem::exists(dir + "/catalogue.json")) {
    const std::string tool = std::string(ADDONSHELF_SOURCE_DIR) + "/tools/make_big_catalogue.py";
    if (!RunAndWait({"python3", tool, std::to_string(mods), dir})) {
      throw std::runtime_error("cannot make a catalogue of " + std::to_string(mods));
    }
  }
  return dir;
}

// The whole app as the desktop host assembles it, headless on virtual time,
// drawing into an offscreen output of the default window size.
class AppScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit AppScene(const std::string& assetsDir, nlohmann::json overrides = QuietAdsConfig()) {
    AddonShelf::ResetProcessStatics();
    Platform::Log::SetStderrEnabled(false);
    Platform::Desktop::SimulatedAdsConfig simulated;
    const std::vector<Platform::Desktop::ConfigSection> sections = {
        Platform::Desktop::SimulatedAdsSection(simulated)};
    Platform::Desktop::AppConfig config =
        Platform::Desktop::LoadAppConfig(assetsDir, "", "", sections);
    Platform::Desktop::ApplyConfigLayer(
        Platform::JsonDocument::Parse(overrides.dump(), "the benchmark's config"), config,
        sections);
    const std::string data = folder_.File("data");
    std::filesystem::create_directories(data);
    settings_ = std::make_unique<Platform::Desktop::JsonSettingsStore>(data + "/settings.json");
    localization_ = std::make_unique<Platform::Desktop::FileLocalization>(assetsDir + "/locales");
    paths_.persistentDataPath = data;
    paths_.packagedAssetsPath = assetsDir;
    paths_.applicationIdentifier = "com.addonshelf.app";
    auto plugin = config.plugin;
    plugin.downloadsDir = data + "/downloads";
    downloadsDir_ = plugin.downloadsDir;
    plugin_ = Platform::Desktop::DesktopMinecraftPlugin::Register(java_, files_, plugin);
    render_ = Platform::Sdl::SdlRenderDevice::CreateOffscreen(540, 960);
    screen_ = std::make_unique<Platform::Sdl::SdlScreenMetrics>(*render_);

    Platform::Services s;
    s.clock = &clock_;
    s.random = &random_;
    s.settings = settings_.get();
    s.localization = localization_.get();
    s.files = &files_;
    s.paths = &paths_;
    s.java = &java_;
    s.screen = screen_.get();
    s.render = render_.get();
    engine_ = std::make_unique<Platform::Engine>(s);
    ui_ = std::make_unique<Platform::UiSystem>(*engine_);
    ads_ = std::make_unique<Platform::Desktop::SimulatedAdMediation>(*engine_, simulated, 7);
    nativeAds_ = std::make_unique<Platform::Desktop::SimulatedNativeAds>(*engine_, simulated, 7);
    engine_->mutableServices().adMediation = ads_.get();
    engine_->mutableServices().nativeAds = nativeAds_.get();
    adSettings_ = config.ads;
    assetsDir_ = assetsDir;
  }

  ~AppScene() {
    if (engine_) engine_->Shutdown();
  }

  // Builds the scene; the first frame is left to the caller.
  void Build() {
    scene_ = AddonShelf::Scene::BuildScene(
        *engine_, AddonShelf::Scene::SceneOptions{adSettings_, assetsDir_, {}});
  }

  void Frame() {
    clock_.Advance(kFrame);
    engine_->RunFrame(kFrame);
  }
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
  }

  // Runs an automation command against the scene; false when it failed.
  bool Do(const std::string& command) {
    AddonShelf::AutomationHost host;
    host.engine = engine_.get();
    host.ui = ui_.get();
    host.clock = &clock_;
    host.stepFrame = [this] { Frame(); };
    host.idle = [this] { return engine_->queue().Empty() && !Platform::WorkTracker::Busy(); };
    host.screenshot = [](const std::string&) { return false; };
    AddonShelf::ScriptRunner runner(host);
    std::ostringstream err;
    return runner.RunText("bench", command + "\n", err) == 0;
  }

  // From start to the idle mod list.
  void ToModList() {
    Build();
    Seconds(3);
    if (!Do("tap MainMenu/modsButton")) throw std::runtime_error("no mods button");
    Seconds(1);
  }

  Platform::Engine& engine() { return *engine_; }
  Platform::UiSystem& ui() { return *ui_; }
  Platform::Sdl::SdlRenderDevice& render() { return *render_; }
  // Where a manual install saves the add-on.
  const std::string& downloadsDir() const { return downloadsDir_; }

 private:
  std::string downloadsDir_;
  BenchFolder folder_;
  Platform::AdSettings adSettings_;
  std::string assetsDir_;
  Platform::ManualClock clock_;
  Platform::SeededRandom random_{7};
  std::unique_ptr<Platform::Desktop::JsonSettingsStore> settings_;
  std::unique_ptr<Platform::Desktop::FileLocalization> localization_;
  Platform::Desktop::DesktopFileSystem files_;
  Platform::Desktop::InProcessJavaBridge java_;
  std::shared_ptr<Platform::Desktop::DesktopMinecraftPlugin> plugin_;
  Platform::AppPaths paths_;
  std::unique_ptr<Platform::Sdl::SdlRenderDevice> render_;
  std::unique_ptr<Platform::Sdl::SdlScreenMetrics> screen_;
  std::unique_ptr<Platform::Engine> engine_;
  std::unique_ptr<Platform::UiSystem> ui_;
  std::unique_ptr<Platform::Desktop::SimulatedAdMediation> ads_;
  std::unique_ptr<Platform::Desktop::SimulatedNativeAds> nativeAds_;
  AddonShelf::Scene::SceneData scene_;
};

}  // namespace BenchSupport
