#include "backends/simulated_ads/simulated_native_ads.h"

#include <algorithm>

#include "engine/log.h"
#include "platform/app_paths.h"
#include "toolkit/ui.h"

namespace Platform::Desktop {

namespace {

// Loaders live as long as the app keeps them, so they must notice a dead SDK.
class SimulatedNativeAdLoader final : public NativeAdLoader {
 public:
  SimulatedNativeAdLoader(SimulatedNativeAds& sdk, Lifetime::Watch sdkAlive)
      : sdk_(sdk), sdkAlive_(std::move(sdkAlive)) {}
  void Load(const NativeAdRequest&) override {
    if (!sdkAlive_.Alive()) return;
    sdk_.StartLoad(self_);
  }
  std::weak_ptr<NativeAdLoader> self_;

 private:
  SimulatedNativeAds& sdk_;
  Lifetime::Watch sdkAlive_;
};

}  // namespace

namespace {

// What a registered view of a native ad does when tapped, as a network's
// own view binding would: the hand cursor, the pressed state on the
// call-to-action button only (never over a picture), and one log line.
class NativeClickTarget : public Component {
 public:
  std::string ad;
  std::string part;
};

Button& ClickTarget(GameObject& view, const std::string& ad, const std::string& part) {
  auto* target = view.GetComponent<NativeClickTarget>();
  auto* button = view.GetComponent<Button>();
  if (!target) {
    // The view takes the taps over its whole rectangle.
    if (auto* graphic = view.GetComponent<Graphic>()) graphic->raycastTarget = true;
    target = &view.AddComponent<NativeClickTarget>();
    button = &view.AddComponent<Button>();
    button->colors.hoverLighten = 0;
    button->onClick.AddListener([target] {
      Log::Info("AD CLICK -> native \"" + target->ad + "\" " + target->part +
                " -> the advertised game's store page");
    });
  }
  target->ad = ad;
  target->part = part;
  return *button;
}

// A graphic that shows a press without changing the picture's own look.
Graphic* Background(GameObject& view) {
  for (GameObject* at = &view; at; at = at->parent()) {
    if (auto* image = at->GetComponent<Image>()) return image;
  }
  return nullptr;
}

}  // namespace

bool SimulatedNativeAd::Register(const char* part, GameObject& view) {
  registered_.push_back(std::string(part) + "=" + view.name());
  if (std::string(part) != "callToAction") return true;
  // The label's button background carries the press; a press on the
  // picture shows there too.
  auto& button = ClickTarget(view, Name(), "call-to-action button");
  button.targetGraphic = Background(view);
  for (GameObject* image : images_) {
    if (auto* pictureButton = image->GetComponent<Button>()) {
      pictureButton->targetGraphic = button.targetGraphic;
      pictureButton->colors.pressed = button.colors.pressed;
    }
  }
  return true;
}

int SimulatedNativeAd::RegisterImageViews(const std::vector<GameObject*>& views) {
  int accepted = 0;
  images_.clear();
  for (auto* view : views) {
    if (!view) continue;
    registered_.push_back("image=" + view->name());
    auto& button = ClickTarget(*view, Name(), "picture");
    // No call-to-action to press (yet): the picture keeps its look.
    button.targetGraphic = nullptr;
    button.colors.pressed = button.colors.normal;
    images_.push_back(view);
    ++accepted;
  }
  return accepted;
}

std::string SimulatedNativeAd::ToString() const {
  return "SimulatedNativeAd #" + std::to_string(serial_) + " (" +
         creative_.headline.value_or("no headline") + ")";
}

SimulatedNativeAds::SimulatedNativeAds(Engine& engine, const SimulatedAdsConfig& config,
                                       std::uint32_t seed)
    : engine_(engine),
      config_(config),
      // A stream of its own, apart from the mediation network's.
      random_(seed ^ 0x9E3779B9u) {}

SimulatedNativeAds::~SimulatedNativeAds() {
  lifetime_.End();
  for (auto& task : tasks_) task.Kill();
}

void SimulatedNativeAds::Spawn(Task task, const char* name) {
  std::erase_if(tasks_, [](const TaskHandle& t) { return !t.IsRunning(); });
  tasks_.push_back(engine_.tasks().Start(std::move(task), nullptr, name));
}

std::string SimulatedNativeAds::AssetPath(const std::string& relative) const {
  const auto* paths = engine_.services().paths;
  return (paths ? paths->packagedAssetsPath : std::string("assets")) + "/" + relative;
}

SimulatedNativeAd::Creative SimulatedNativeAds::CreativeAt(int index) const {
  switch (index % kCreativeCount) {
    case 0:
      return {AssetPath("ads/native_icon_1.png"),
              "Pixel Farm Tycoon",
              "Test Store",
              "Grow crops, raise animals and build the blockiest farm.",
              "Install",
              {AssetPath("ads/native_image_1.png")}};
    case 1:
      return {AssetPath("ads/native_icon_2.png"),
              "Block Racer",
              std::nullopt,
              "Drift through cube city at full speed.",
              "Play now",
              {AssetPath("ads/native_image_2.png")}};
    default:
      return {AssetPath("ads/native_icon_3.png"),         "Star Miner", "Test Store",
              "Mine glowing ores on floating asteroids.", std::nullopt, {}};
  }
}

void SimulatedNativeAds::Initialize(Action<const NativeInitializationStatus&> onComplete) {
  Spawn(InitJob(std::move(onComplete)), "SimulatedNativeInitJob");
}

Task SimulatedNativeAds::InitJob(Action<const NativeInitializationStatus&> onComplete) {
  co_await WaitForSeconds{config_.initSeconds};
  onComplete(NativeInitializationStatus{"Simulated native network: ready"});
}

std::shared_ptr<NativeAdLoader> SimulatedNativeAds::CreateAdLoader(const std::string&) {
  auto loader = std::make_shared<SimulatedNativeAdLoader>(*this, lifetime_.Watching());
  loader->self_ = loader;
  return loader;
}

void SimulatedNativeAds::StartLoad(std::weak_ptr<NativeAdLoader> loader) {
  Spawn(LoadJob(std::move(loader)), "SimulatedNativeLoadJob");
}

Task SimulatedNativeAds::LoadJob(std::weak_ptr<NativeAdLoader> loader) {
  co_await WaitForSeconds{config_.loadSeconds.native};
  const double fill = config_.fill.native;
  const bool fills = fill >= 1 || (fill > 0 && random_.Value01() < fill);
  auto target = loader.lock();
  if (!target) co_return;
  if (!fills) {
    target->OnAdFailedToLoad.Invoke(NativeAdError{3, "No fill"});
    co_return;
  }
  const int serial = ++served_;
  target->OnNativeAdLoaded.Invoke(
      std::make_shared<SimulatedNativeAd>(serial, CreativeAt(serial - 1)));
}

void SimulatedNativeAds::RunOnMainThread(Action<> action) {
  Spawn(ExecutorJob(std::move(action)), "SimulatedNativeExecutorJob");
}

// The SDK's own update is the next frame.
Task SimulatedNativeAds::ExecutorJob(Action<> action) {
  co_await WaitOneFrame{};
  action();
}

}  // namespace Platform::Desktop
