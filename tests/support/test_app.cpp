#include "support/test_app.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "app/process_statics.h"
#include "backends/desktop/app_config.h"
#include "engine/json_reader.h"
#include "engine/work_tracker.h"

namespace TestSupport {
namespace {
constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path FreshDataDir() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("addonshelf-testapp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

TestApp::TestApp() : TestApp(Options{}) {}

TestApp::TestApp(Options options) : dataDir_(FreshDataDir()) {
  AddonShelf::ResetProcessStatics();
  if (!options.rawSettings.empty()) {
    std::ofstream(dataDir_ / "settings.json") << options.rawSettings;
  } else if (!options.settings.is_null()) {
    std::ofstream(dataDir_ / "settings.json") << options.settings.dump();
  }
  Platform::Desktop::AppConfig config = Platform::Desktop::LoadAppConfig(options.assetsDir, "", "");
  Platform::Desktop::ApplyConfigLayer(
      Platform::JsonDocument::Parse(options.config.dump(), "the test's config"), config);

  settings_ =
      std::make_unique<Platform::Desktop::JsonSettingsStore>((dataDir_ / "settings.json").string());
  localization_ =
      std::make_unique<Platform::Desktop::FileLocalization>(options.assetsDir + "/locales");
  localization_->SetHostKeySuffix(options.hostKeySuffix);
  plugin_ = RecordingJavaPlugin::RegisterOn(java_);
  paths_.persistentDataPath = dataDir_.string();
  paths_.packagedAssetsPath = options.assetsDir;
  paths_.applicationIdentifier = config.applicationIdentifier;
  paths_.downloadsPath =
      options.downloadsDir.empty() ? (dataDir_ / "downloads").string() : options.downloadsDir;

  Platform::Services services;
  services.clock = &clock_;
  services.random = &random_;
  services.settings = settings_.get();
  services.localization = localization_.get();
  services.files = &files_;
  services.paths = &paths_;
  services.java = &java_;
  services.adMediation = &ads_;
  services.nativeAds = &nativeAds_;
  services.render = options.render ? options.render : &render_;
  engine_ = std::make_unique<Platform::Engine>(services);
  engine_->SetRenderEveryFrame(false);
  if (!options.simulatedAds.is_null()) {
    Platform::Desktop::SimulatedAdsConfig simulated;
    Platform::Desktop::ReadSimulatedAdsConfig(
        Platform::JsonDocument::Parse(options.simulatedAds.dump(), "the test's simulated ads")
            .Root(),
        simulated);
    simulatedAds_ = std::make_unique<Platform::Desktop::SimulatedAdMediation>(
        *engine_, simulated, options.simulatedSeed);
    simulatedNativeAds_ = std::make_unique<Platform::Desktop::SimulatedNativeAds>(
        *engine_, simulated, options.simulatedSeed);
    engine_->mutableServices().adMediation = simulatedAds_.get();
    engine_->mutableServices().nativeAds = simulatedNativeAds_.get();
  }
  ui_ = std::make_unique<Platform::UiSystem>(*engine_);
  scene_ = AddonShelf::Scene::BuildScene(
      *engine_, AddonShelf::Scene::SceneOptions{config.ads, options.assetsDir,
                                                options.loadCatalogue, options.catalogueLater});

  AddonShelf::AutomationHost host;
  host.engine = engine_.get();
  host.ui = ui_.get();
  host.clock = &clock_;
  host.log = &log_;
  host.dataDir = dataDir_.string();
  host.stepFrame = [this] { Frames(1); };
  host.idle = [this] { return engine_->queue().Empty() && !Platform::WorkTracker::Busy(); };
  host.screenshot = [](const std::string&) { return false; };
  runner_ = std::make_unique<AddonShelf::ScriptRunner>(host);
}

TestApp::~TestApp() {
  engine_->Shutdown();
  simulatedAds_.reset();
  simulatedNativeAds_.reset();
  runner_.reset();
  ui_.reset();
  engine_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void TestApp::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    clock_.Advance(kFrame);
    engine_->RunFrame(kFrame);
  }
}

void TestApp::Seconds(double seconds) {
  Frames(static_cast<int>(seconds * 60.0 + 0.5));
}

void TestApp::ToMainMenu() {
  Seconds(7.5);
}

Platform::GameObject* TestApp::Find(const std::string& path) {
  return AddonShelf::FindByPath(engine_->Root(), path);
}

bool TestApp::Active(const std::string& path) {
  auto* object = Find(path);
  return object && object->activeInHierarchy();
}

std::string TestApp::Do(const std::string& command) {
  std::stringstream err;
  if (runner_->RunText("test", command + "\n", err) == 0) return {};
  return err.str();
}

}  // namespace TestSupport
