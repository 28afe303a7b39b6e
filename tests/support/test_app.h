#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/application.h"
#include "app/automation/automation.h"
#include "backends/desktop/file_localization.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "backends/desktop/storage/json_settings_store.h"
#include "backends/simulated_ads/simulated_ad_mediation.h"
#include "backends/simulated_ads/simulated_native_ads.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/app_paths.h"
#include "scene/scene_builder.h"
#include "support/fake_ad_sdk.h"
#include "support/fake_render_device.h"
#include "support/recording_java_plugin.h"
#include "support/scripted_random.h"
#include "toolkit/ui.h"

namespace TestSupport {

// The whole app scene, headless, on fakes a test drives: ad SDKs that load
// and fail on command, a recording Java plugin, a settable clock, a scripted
// random source, a temporary data folder with a real settings file.
class TestApp {
 public:
  struct Options {
    std::string assetsDir = std::string(ADDONSHELF_SOURCE_DIR) + "/assets";
    nlohmann::json config = nlohmann::json::object();  // applied over the shipped config
    // Written as settings.json before start, when not null.
    nlohmann::json settings = nullptr;
    std::string rawSettings;  // written verbatim instead, when not empty
    // When not null, the desktop's simulated ad networks with these settings
    // (the "ads.simulated" object) and seed serve ads instead of the fakes.
    nlohmann::json simulatedAds = nullptr;
    std::uint32_t simulatedSeed = 1;
    // Draws and measures instead of the fake device, when set (a real one
    // measures text with the shipped fonts).
    Platform::RenderDevice* render = nullptr;
    // The folder manual installs are saved to; under the data folder when empty.
    std::string downloadsDir;
    // The host's own texts, as the desktop binary sets them; empty: the
    // plain (phone) keys.
    std::string hostKeySuffix = std::string(AddonShelf::kDesktopTexts);
    // How the scene gets its catalogue (read from assetsDir when empty), and
    // whether it is built before it (as the program does).
    std::function<Template_28::Core::Catalogue()> loadCatalogue;
    bool catalogueLater = false;
  };

  TestApp();
  explicit TestApp(Options options);
  ~TestApp();

  Platform::Engine& engine() { return *engine_; }
  Platform::UiSystem& ui() { return *ui_; }
  Platform::ManualClock& clock() { return clock_; }
  Template_28::Testing::ScriptedRandom& random() { return random_; }
  Template_28::Testing::FakeAdMediation& ads() { return ads_; }
  Template_28::Testing::FakeNativeAds& nativeAds() { return nativeAds_; }
  // With Options::simulatedAds only.
  Platform::Desktop::SimulatedAdMediation* simulatedAds() { return simulatedAds_.get(); }
  RecordingJavaPlugin& plugin() { return *plugin_; }
  Platform::Desktop::JsonSettingsStore& settings() { return *settings_; }
  Platform::Desktop::FileLocalization& localization() { return *localization_; }
  Platform::LogCapture& log() { return log_; }
  FakeRenderDevice& render() { return render_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  void Frames(int count = 1);
  void Seconds(double seconds);
  // Runs the frames of the loading screen and lands on the main menu.
  void ToMainMenu();
  const AddonShelf::Scene::SceneData& scene() const { return scene_; }

  Platform::GameObject* Find(const std::string& path);
  bool Active(const std::string& path);
  // Runs one automation command (tap, drag, expect-...); empty on success.
  std::string Do(const std::string& command);

  template <typename T>
  T* Get(const std::string& path) {
    auto* object = Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

 private:
  std::filesystem::path dataDir_;
  Platform::ManualClock clock_;
  Template_28::Testing::ScriptedRandom random_;
  Template_28::Testing::FakeAdMediation ads_;
  Template_28::Testing::FakeNativeAds nativeAds_;
  FakeRenderDevice render_;
  Platform::LogCapture log_;
  std::unique_ptr<Platform::Desktop::JsonSettingsStore> settings_;
  std::unique_ptr<Platform::Desktop::FileLocalization> localization_;
  Platform::Desktop::DesktopFileSystem files_;
  Platform::Desktop::InProcessJavaBridge java_;
  std::shared_ptr<RecordingJavaPlugin> plugin_;
  Platform::AppPaths paths_;
  std::unique_ptr<Platform::Engine> engine_;
  std::unique_ptr<Platform::Desktop::SimulatedAdMediation> simulatedAds_;
  std::unique_ptr<Platform::Desktop::SimulatedNativeAds> simulatedNativeAds_;
  std::unique_ptr<Platform::UiSystem> ui_;
  AddonShelf::Scene::SceneData scene_;
  std::unique_ptr<AddonShelf::ScriptRunner> runner_;
};

}  // namespace TestSupport
