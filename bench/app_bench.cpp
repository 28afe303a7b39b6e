#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app_scene.h"
#include "engine/sha256.h"

// The whole app on catalogues of 12 (the shipped one), 1,000 and 10,000 mods.
// Each case measures the 12-mod app in the same run, and its ratio is the
// case's figure over that one: the cost that follows the catalogue's size.

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Everything from nothing to the first drawn frame: backends, catalogue,
// scene, wake, and the first frame with its render.
double StartToFirstFrame(const std::string& assets) {
  const auto t0 = Clock::now();
  BenchSupport::AppScene app(assets);
  app.Build();
  app.Frame();
  return Since(t0);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string small = BenchSupport::CatalogueOfSize(12);
  const std::string assets = BenchSupport::CatalogueOfSize(static_cast<int>(state.range(0)));
  double ours = 0, reference = 0;
  for (auto _ : state) {
    reference += StartToFirstFrame(small);
    const double t = StartToFirstFrame(assets);
    ours += t;
    state.SetIterationTime(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["start_ms"] = ours / n * 1e3;
  state.counters["start12_ms"] = reference / n * 1e3;
  state.counters["ratio"] = ours / reference;
}
BENCHMARK(BM_StartToFirstFrame)
    ->Arg(12)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A finger held on the mod list and moved up and down, one frame per step,
// as the window would run it (rendered into an offscreen output).
class ListDrag {
 public:
  explicit ListDrag(BenchSupport::AppScene& app) : app_(app) {
    app_.engine().input().PushPointer({Platform::PointerEventType::Down, 270, 520});
    app_.Frame();
  }
  ~ListDrag() {
    app_.engine().input().PushPointer({Platform::PointerEventType::Up, 270, y_});
    app_.Frame();
  }
  double Step() {
    y_ = 520 + 150 * std::sin(++step_ * 0.15f);
    app_.engine().input().PushPointer({Platform::PointerEventType::Move, 270, y_});
    const auto t0 = Clock::now();
    app_.Frame();
    return Since(t0);
  }

 private:
  BenchSupport::AppScene& app_;
  int step_ = 0;
  float y_ = 520;
};

double DragFrameOn(const std::string& assets, int frames) {
  BenchSupport::AppScene app(assets);
  app.ToModList();
  ListDrag drag(app);
  for (int i = 0; i < 10; ++i) drag.Step();
  double total = 0;
  for (int i = 0; i < frames; ++i) total += drag.Step();
  return total / frames;
}

void BM_ScrollFrame(benchmark::State& state) {
  constexpr int kReferenceFrames = 240;
  const double reference = DragFrameOn(BenchSupport::CatalogueOfSize(12), kReferenceFrames);

  BenchSupport::AppScene app(BenchSupport::CatalogueOfSize(static_cast<int>(state.range(0))));
  app.ToModList();
  double ours = 0;
  {
    ListDrag drag(app);
    for (int i = 0; i < 10; ++i) drag.Step();
    for (auto _ : state) {
      const double t = drag.Step();
      ours += t;
      state.SetIterationTime(t);
    }
  }
  const double frame = ours / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frame * 1e3;
  state.counters["frame12_ms"] = reference * 1e3;
  state.counters["ratio"] = frame / reference;
}
BENCHMARK(BM_ScrollFrame)
    ->Arg(12)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

// A manual install of a 50 MB add-on whose SHA-256 is the catalogue's, from
// the install button to the saving popup gone, frame after frame with no
// pause: the whole install's wall time, the frames it took and the longest of
// them against the longest idle frame after it (the goal: no frame over
// 20 ms). The saved file is checked.
void WriteBigAddon(const std::string& shipped, const std::string& target) {
  namespace fs = std::filesystem;
  fs::copy_file(shipped, target, fs::copy_options::overwrite_existing);
  int error = 0;
  zip_t* archive = zip_open(target.c_str(), 0, &error);
  if (!archive) throw std::runtime_error("cannot open " + target);
  // Bytes that do not compress: the archive stays about 50 MB.
  static std::string payload;
  payload.resize(50u << 20);
  std::uint64_t x = 88172645463325252ull;
  for (char& c : payload) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<char>(x);
  }
  zip_source_t* source = zip_source_buffer(archive, payload.data(), payload.size(), 0);
  const zip_int64_t index =
      source ? zip_file_add(archive, "Castle_Builder_RP/textures/big.bin", source, 0) : -1;
  if (index < 0 || zip_set_file_compression(archive, index, ZIP_CM_STORE, 0) != 0 ||
      zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + target);
  }
}

void BM_ManualInstallFrames(benchmark::State& state) {
  namespace fs = std::filesystem;
  BenchSupport::BenchFolder folder;
  const std::string assets = folder.File("assets");
  fs::copy(std::string(ADDONSHELF_SOURCE_DIR) + "/assets", assets, fs::copy_options::recursive);
  const std::string addon = assets + "/addons/01_Castle_Builder.mcaddon";
  const std::string oldHash = Platform::Sha256OfFile(addon);
  WriteBigAddon(std::string(ADDONSHELF_SOURCE_DIR) + "/assets/addons/01_Castle_Builder.mcaddon",
                addon);
  const std::string newHash = Platform::Sha256OfFile(addon);
  {
    // The catalogue names the new file's hash, so the install goes through.
    std::ifstream in(assets + "/catalogue.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(oldHash);
    if (at == std::string::npos) throw std::runtime_error("the catalogue lacks the add-on's hash");
    text.replace(at, oldHash.size(), newHash);
    std::ofstream(assets + "/catalogue.json", std::ios::binary | std::ios::trunc) << text;
  }

  double longest = 0, longestIdle = 0, total = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    BenchSupport::AppScene app(assets);
    app.ToModList();
    for (const char* step :
         {"tap ModSelectScrollViewItem_0/descriptionButton", "wait 0.5",
          "tap AppDescriptionScreen_0/installButton", "wait 0.5", "tap WatchAdScreen/yesButton",
          "wait 0.5", "expect-active InstallScreen"}) {
      if (!app.Do(step)) throw std::runtime_error(std::string("install road: ") + step);
    }
    auto timed = [&] {
      const auto t0 = Clock::now();
      app.Frame();
      return Since(t0);
    };
    int installFrames = 0;
    const auto t0 = Clock::now();
    if (!app.Do("tap InstallScreen/installModManuallyButton"))
      throw std::runtime_error("no button");
    auto* saving = AddonShelf::FindByPath(app.engine().Root(), "SavingScreen");
    while (saving && saving->activeInHierarchy() && installFrames < 100000) {
      longest = std::max(longest, timed());
      ++installFrames;
    }
    const double install = Since(t0);
    total += install;
    state.SetIterationTime(install);
    if (!app.Do("expect-active InstallScreenResult")) {
      throw std::runtime_error("the install did not reach its result screen");
    }
    const std::string saved = app.downloadsDir() + "/Castle_Builder .mcaddon";
    if (!fs::exists(saved) || Platform::Sha256OfFile(saved) != newHash) {
      throw std::runtime_error("the add-on was not saved whole as " + saved);
    }
    frames += installFrames;
    for (int i = 0; i < installFrames; ++i) longestIdle = std::max(longestIdle, timed());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["install_ms"] = total / n * 1e3;
  state.counters["longest_ms"] = longest * 1e3;
  state.counters["idle_longest_ms"] = longestIdle * 1e3;
  state.counters["frames"] = static_cast<double>(frames) / n;
  state.counters["ratio"] = longest / longestIdle;
}
BENCHMARK(BM_ManualInstallFrames)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The idle main menu. A frame that finds nothing changed (nothing moved,
// nothing was due) is not drawn; its cost against the same frame drawn, as
// every frame was before, measured alternately in the same run. Also how
// many frames a second of idle wall time runs when the loop sleeps until
// the engine has something due, as the window's does (SDL's wait without a
// display polls, so its own CPU time says nothing here).
void BM_IdleFrame(benchmark::State& state) {
  BenchSupport::AppScene app(BenchSupport::CatalogueOfSize(12));
  app.Build();
  app.Seconds(4);  // past the loading screen, the banner up
  auto& ui = app.ui();
  double idle = 0, drawn = 0;
  for (auto _ : state) {
    ui.SetSkipUnchangedFrames(true);
    app.Frame();  // shows the frame once
    auto t0 = Clock::now();
    app.Frame();
    idle += Since(t0);
    ui.SetSkipUnchangedFrames(false);
    t0 = Clock::now();
    app.Frame();
    drawn += Since(t0);
  }
  const double n = static_cast<double>(state.iterations());

  // A second of idle: frames run only when something is due.
  ui.SetSkipUnchangedFrames(true);
  const auto end = Clock::now() + std::chrono::seconds(1);
  auto last = Clock::now();
  int frames = 0;
  while (Clock::now() < end) {
    const double sleep = std::min(app.engine().SecondsUntilNextFrame(),
                                  std::chrono::duration<double>(end - Clock::now()).count());
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    if (Clock::now() >= end) break;
    const auto now = Clock::now();
    app.engine().RunFrame(static_cast<float>(std::chrono::duration<double>(now - last).count()));
    last = now;
    ++frames;
  }
  state.counters["idle_frame_us"] = idle / n * 1e6;
  state.counters["drawn_frame_us"] = drawn / n * 1e6;
  state.counters["ratio"] = idle / drawn;
  state.counters["frames_per_idle_s"] = frames;
}
BENCHMARK(BM_IdleFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
