#include "app/application.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/automation/automation.h"
#include "app/automation/tour.h"
#include "app/command_line.h"
#include "app/process_statics.h"
#include "app/single_instance.h"
#include "app/window_geometry_file.h"
#include "backends/desktop/app_config.h"
#include "backends/desktop/curl_http_client.h"
#include "backends/desktop/desktop_paths.h"
#include "backends/desktop/desktop_store_review.h"
#include "backends/desktop/file_localization.h"
#include "backends/desktop/install/bedrock_file_opener.h"
#include "backends/desktop/install/bedrock_launcher.h"
#include "backends/desktop/install/game_folder_transaction.h"
#include "backends/desktop/java/desktop_minecraft_plugin.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "platform/app_paths.h"
#ifdef ADDONSHELF_HAVE_JNI
#include "backends/desktop/java/jni_java_bridge.h"
#endif
#include "backends/desktop/install/xdg_url_opener.h"
#include "backends/desktop/storage/json_settings_store.h"
#include "backends/desktop/storage/stale_temporaries.h"
#include "backends/desktop/system_language.h"
#include "backends/sdl/sdl_audio_device.h"
#include "backends/sdl/sdl_context.h"
#include "backends/sdl/sdl_cursor.h"
#include "backends/sdl/sdl_event_pump.h"
#include "backends/sdl/sdl_render_device.h"
#include "backends/sdl/sdl_screen_metrics.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/x11_desktop.h"
#include "backends/simulated_ads/simulated_ad_mediation.h"
#include "backends/simulated_ads/simulated_native_ads.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/work_tracker.h"
#include "platform/settings_store.h"
#include "scene/scene_builder.h"
#include "toolkit/ui.h"

namespace AddonShelf {
namespace {

// The first frame's line, on the clock a measuring script starts its timer
// on, written without the locale (a JVM starting meanwhile may change it).
void LogFirstFrame(const char* what) {
  const double monotonic =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, monotonic, std::chars_format::fixed, 6);
  Platform::Log::Info(std::string(what) + " -> monotonic " + std::string(text, end.ptr));
}

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Every backend of the desktop build, alive for the whole run.
struct Backends {
  // First, so it goes last: its close, begun on the way out, runs on while
  // everything else is taken down.
  std::unique_ptr<Platform::Sdl::SdlAudioDevice> audio;
  std::unique_ptr<Platform::Clock> clock;
  Platform::ManualClock* manualClock = nullptr;
  std::unique_ptr<Platform::SeededRandom> random;
  std::unique_ptr<Platform::Desktop::JsonSettingsStore> settings;
  std::unique_ptr<Platform::Desktop::FileLocalization> localization;
  std::unique_ptr<Platform::Desktop::CurlHttpClient> http;
  std::unique_ptr<Platform::Desktop::DesktopFileSystem> files;
  Platform::AppPaths paths;
  std::unique_ptr<Platform::JavaBridge> java;
  // Lets a JVM held back for the first frame start (empty: nothing waits).
  std::function<void()> startJvm;
  std::shared_ptr<Platform::Desktop::DesktopMinecraftPlugin> plugin;  // the native bridge's
  std::unique_ptr<Platform::FileOpener> fileOpener;
  std::unique_ptr<Platform::Desktop::XdgUrlOpener> urlOpener;
  std::unique_ptr<Platform::Desktop::DesktopStoreReview> storeReview;
  std::unique_ptr<Platform::Desktop::SimulatedAdMediation> adMediation;
  std::unique_ptr<Platform::Desktop::SimulatedNativeAds> nativeAds;
  std::unique_ptr<Platform::Sdl::SdlRenderDevice> render;
  std::unique_ptr<Platform::Sdl::SdlScreenMetrics> screen;
};

Platform::Services ServicesOf(Backends& b) {
  Platform::Services s;
  s.clock = b.clock.get();
  s.random = b.random.get();
  s.settings = b.settings.get();
  s.localization = b.localization.get();
  s.http = b.http.get();
  s.files = b.files.get();
  s.paths = &b.paths;
  s.java = b.java.get();
  s.fileOpener = b.fileOpener.get();
  s.urlOpener = b.urlOpener.get();
  s.audio = b.audio.get();
  s.screen = b.screen.get();
  s.render = b.render.get();
  return s;
}

// The in-process plugin by default; with "jni" the plugin written in Java,
// in a JVM started for it (on a thread of its own, while the first frames
// are drawn), reading the same installer options.
void MakeJavaBridge(const AppOptions& options, const Platform::Desktop::PluginOptions& plugin,
                    const std::string& dataDir, Backends& b) {
  if (options.javaBridge == "jni") {
#ifdef ADDONSHELF_HAVE_JNI
    // The folders Java is handed must be names it can hold.
    Platform::Desktop::RequireUtf8Path(dataDir, "data folder");
    Platform::Desktop::RequireUtf8Path(plugin.downloadsDir, "downloads folder");
    Platform::Desktop::JniJavaBridge::Options jni;
    jni.javaHome = options.javaHome;
    jni.jarsDir = Platform::Desktop::JniJavaBridge::DefaultJarsDir();
    jni.classPath = options.javaClassPath;
    jni.classPath.push_back(Platform::Desktop::JniJavaBridge::PluginJarIn(jni.jarsDir));
    jni.activityExtras = Platform::Desktop::JavaPluginExtras(plugin);
    jni.crashReportDir = dataDir;
    // The window may already be up: the refusal ends the app from here, as
    // the JVM's own fatal errors at start do.
    jni.onStartFailed = [](const Platform::Desktop::JavaStartRefused& e) {
      Platform::Log::Info(std::string("Start refused: ") + e.what());
      std::cerr << "addonshelf: " << e.what() << std::endl;
      std::_Exit(2);
    };
    // In a window the JVM starts once the first frame is on screen: started
    // beside it, its start slowed that frame down by a tenth or more.
    jni.deferStart = !options.headless;
    auto bridge = std::make_unique<Platform::Desktop::JniJavaBridge>(std::move(jni));
    b.startJvm = [raw = bridge.get()] { raw->StartJvm(); };
    b.java = std::move(bridge);
    return;
#else
    throw std::runtime_error("--java-bridge jni: this build has no JNI bridge (no JDK was found)");
#endif
  }
  auto inProcess = std::make_unique<Platform::Desktop::InProcessJavaBridge>();
  b.plugin = Platform::Desktop::DesktopMinecraftPlugin::Register(*inProcess, *b.files, plugin);
  b.java = std::move(inProcess);
}

int RunWindowed(const AppOptions& options, Platform::Engine& engine, Platform::UiSystem& ui,
                Backends& backends, const Scene::SceneData& scene) {
  Platform::Sdl::SdlEventPump pump(engine, backends.render->window());
  Platform::Sdl::SdlCursor cursor;
  Platform::Sdl::X11::CoverWatch cover(backends.render->window());
  bool covered = false;
  // Frames that look like the one on show are not drawn, and between frames
  // the loop sleeps until input, another thread's work or the next timer.
  ui.SetSkipUnchangedFrames(true);
  engine.queue().SetWakeUp(&Platform::Sdl::SdlEventPump::WakeUp);
  auto last = std::chrono::steady_clock::now();
  bool presented = false;
  long drawnBefore = 0;
  while (true) {
    // The sound output closes while quiet; the loop wakes to close it.
    double sleep = std::min(engine.SecondsUntilNextFrame(), backends.audio->CloseWhenQuiet());
    // In the background nothing needs more than a few frames a second.
    if (pump.paused()) sleep = std::max(sleep, 0.03);
    // Wholly covered, nothing is drawn either. The expose that uncovering
    // sends wakes the loop; the cap catches a visibility notice that comes
    // after it.
    if (covered) sleep = std::clamp(sleep, 0.03, 0.25);
    pump.WaitAndPump(sleep);
    // A presented frame waits for the display's refresh; one that changed
    // nothing does not, so the loop keeps that pace itself instead of
    // spinning (a held drag, an animation under a popup): what comes before
    // the next refresh is gathered into one frame.
    const bool drewLast = ui.DrawnFrameCount() != drawnBefore;
    drawnBefore = ui.DrawnFrameCount();
    const double refresh = pump.RefreshPeriod();
    while (!drewLast && !pump.quitRequested()) {
      const double rest =
          refresh - std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
      if (rest <= 0) break;
      pump.WaitAndPump(rest);
    }
    if (pump.quitRequested()) break;
    auto now = std::chrono::steady_clock::now();
    // A long stall (a dragged window, a debugger) must not fast-forward the
    // app's timers by seconds at once; a sleep the loop chose passes whole,
    // since nothing was due during it.
    const float elapsed = std::chrono::duration<float>(now - last).count();
    float dt = std::min(elapsed, std::max(0.1f, static_cast<float>(std::min(sleep, 1e6))));
    last = now;
    covered = cover.Covered();
    ui.SetOutputHidden(pump.paused() || covered);
    engine.RunFrame(dt);
    scene.ThrowIfCatalogueFailed();
    cursor.Show(ui.Cursor());
    if (!presented && ui.DrawnFrameCount() > 0) {
      presented = true;
      LogFirstFrame("First frame presented");
      // The launcher's busy cursor ends once there is something to see.
      Platform::Sdl::X11::CompleteStartup(backends.render->window(), options.startupId);
      if (backends.startJvm) backends.startJvm();
    }
  }
  engine.queue().SetWakeUp(nullptr);
  // Nothing sounds from here on; the device's close, which waits for SDL's
  // audio thread, overlaps the rest of the way out.
  backends.audio->CloseForExit();
  if (const auto geometry = pump.Geometry()) {
    WriteWindowGeometry(backends.paths.persistentDataPath, *geometry);
  }
  // Off the screen at once: what is left of the way out frees memory.
  SDL_HideWindow(backends.render->window());
  return 0;
}

// The window where it was last time if that still fits a display, else fitted
// to the display it opens on; a size from the command line wins.
Platform::Sdl::WindowPlacement PlaceTheWindow(const AppOptions& options,
                                              const std::string& dataDir) {
  Platform::Sdl::PlacementRequest request;
  if (options.sizeGiven) {
    request.width = options.width;
    request.height = options.height;
  } else {
    request.stored = ReadWindowGeometry(dataDir);
  }
  const auto displays = Platform::Sdl::ConnectedDisplays();
  Platform::Sdl::WindowPlacement placement = Platform::Sdl::PlaceWindow(displays, request);
  if (!placement.warning.empty()) Platform::Log::Warning(placement.warning);
  const float density = displays.empty() ? 1.0f : displays.front().density;
  Platform::Log::Info("Window -> " + std::to_string(placement.rect.width) + " x " +
                      std::to_string(placement.rect.height) + " at " +
                      std::to_string(placement.rect.x) + ", " + std::to_string(placement.rect.y) +
                      (placement.maximized ? ", maximised" : "") + ", density " +
                      std::to_string(density));
  return placement;
}

// A start that cannot go on says so once on the console and, when it was
// meant to show a window and a display is there, in a message box too: from
// the menu entry nobody reads the console.
void ReportStartFailure(const AppOptions& options, const std::exception& e) {
  const std::string text = std::string("addonshelf: ") + e.what();
  std::cerr << text << "\n";
  Platform::Log::SetStderrEnabled(false);
  Platform::Log::Error(std::string("Start failed: ") + e.what());
  Platform::Log::SetStderrEnabled(true);
  if (options.headless || dynamic_cast<const Platform::Sdl::NoDisplayError*>(&e)) return;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display && *display) || (wayland && *wayland)) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Addon Shelf cannot start", e.what(), nullptr);
  }
}

int RunHeadless(const AppOptions& options, Platform::Engine& engine, Platform::UiSystem& ui,
                Backends& backends, Platform::LogCapture& capture, const std::string& dataDir,
                const std::string& tourDownloadsDir, const Scene::SceneData& scene) {
  bool firstFrame = true;
  auto step = [&] {
    backends.manualClock->Advance(kHeadlessFrame);
    engine.RunFrame(kHeadlessFrame);
    scene.ThrowIfCatalogueFailed();
    if (!firstFrame) return;
    firstFrame = false;
    LogFirstFrame("First frame run");
  };
  auto screenshot = [&](const std::string& path) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    backends.render->CaptureNextFrame();
    engine.RenderNow();
    return backends.render->SaveScreenshot(path);
  };
  AutomationHost host;
  host.engine = &engine;
  host.ui = &ui;
  host.clock = backends.manualClock;
  host.log = &capture;
  host.dataDir = dataDir;
  host.stepFrame = step;
  host.idle = [&] {
    return engine.queue().Empty() && !Platform::WorkTracker::Busy() &&
           backends.http->ActiveTransfers() == 0;
  };
  host.screenshot = screenshot;

  if (!options.scriptPath.empty()) {
    ScriptRunner runner(host);
    return runner.RunFile(options.scriptPath, std::cerr);
  }
  if (!options.tourDir.empty()) {
    return RunTour(host, options.tourDir, tourDownloadsDir, std::cout, std::cerr);
  }

  const int frames = options.frames < 0 ? 0 : options.frames;
  for (int i = 0; i < frames; ++i) step();
  if (!options.screenshotPath.empty() && !screenshot(options.screenshotPath)) {
    std::cerr << "could not write the screenshot " << options.screenshotPath << "\n";
    return 1;
  }
  return 0;
}

// The locale codes the assets ship, in their order.
std::vector<std::string> ShippedLocaleCodes(const std::string& assetsDir) {
  const Platform::Desktop::FileLocalization localization(assetsDir + "/locales");
  std::vector<std::string> codes;
  for (const Platform::Locale* locale : localization.AvailableLocales())
    codes.push_back(locale->code);
  return codes;
}

int RunOnce(const AppOptions& options) {
  ResetProcessStatics();
  // SDL must outlive every backend that holds SDL resources.
  std::optional<Platform::Sdl::SdlContext> sdl;
  Backends backends;
  try {
    // The tour keeps its data and saved add-ons beside its screenshots, so it
    // never touches the user's own folders.
    // One folder given (or the tour's) holds everything; otherwise settings,
    // log and staged add-ons go where XDG puts each.
    const bool xdgFolders = options.dataDir.empty() && options.tourDir.empty();
    const Platform::Desktop::AppFolders folders =
        xdgFolders
            ? Platform::Desktop::DefaultAppFolders()
            : Platform::Desktop::AppFoldersIn(
                  options.dataDir.empty() ? options.tourDir + "/.tour-data" : options.dataDir);
    const std::string dataDir = folders.data;
    std::vector<std::string> moved;
    std::string notMoved;
    if (xdgFolders) moved = Platform::Desktop::MoveFromOldPlaces(folders, notMoved);
    for (const std::string& dir : {folders.data, folders.state, folders.cache})
      std::filesystem::create_directories(dir);
    // Before the log: a second start must not rotate the running one's log.
    std::unique_ptr<SingleInstance> instance;
    if (!options.headless) {
      instance = SingleInstance::Acquire(dataDir, &Platform::Sdl::SdlEventPump::RequestRaise);
      if (instance->outcome() == SingleInstance::Outcome::AlreadyRunning) {
        std::cerr << "addonshelf: " << instance->detail() << "\n";
        Platform::Sdl::X11::CompleteStartup(nullptr, options.startupId);
        return 0;
      }
    }
    Platform::DesktopLogOptions log;
    log.filePath = folders.state + "/log.txt";
    log.verbose = options.verbose;
    Platform::Log::ConfigureDesktop(log);
    for (const std::string& line : moved) Platform::Log::Info("Moved to its XDG folder -> " + line);
    if (!notMoved.empty()) Platform::Log::Warning("Left in the old folder -> " + notMoved);
    if (instance && !instance->detail().empty()) Platform::Log::Warning(instance->detail());
    // Read while the window, the backends and the loading screen come up; the
    // scene takes it when the loading screen ends, so a large catalogue does
    // not hold back the first frame.
    auto catalogue = std::make_shared<std::future<Template_28::Core::Catalogue>>(
        std::async(std::launch::async, Template_28::Core::LoadCatalogue, options.assetsDir));
    // The first start speaks the session's language where we ship it; a
    // language picked in the app (the stored "locale") wins over it later.
    auto localization =
        std::async(std::launch::async, [dir = options.assetsDir + "/locales",
                                        wanted = Platform::Desktop::SystemLanguages(
                                            [](const char* name) { return std::getenv(name); })] {
          auto files = std::make_unique<Platform::Desktop::FileLocalization>(dir, wanted);
          files->SetHostKeySuffix(std::string(kDesktopTexts));
          return files;
        });
    Platform::Desktop::SimulatedAdsConfig simulated;
    const Platform::Desktop::AppConfig config = Platform::Desktop::LoadAppConfig(
        options.assetsDir, Platform::Desktop::DefaultUserConfigPath(), options.configPath,
        {Platform::Desktop::SimulatedAdsSection(simulated)});
    auto plugin = config.plugin;
    if (!options.tourDir.empty()) plugin.downloadsDir = dataDir + "/downloads";
    // One folder for the plugin that saves and the message that names it.
    if (plugin.downloadsDir.empty()) plugin.downloadsDir = Platform::Desktop::DefaultDownloadsDir();
    // Before anything writes: what a crash left half-written in our folders
    // (the settings file's, staged add-ons', saves in the downloads folder).
    const int stale = Platform::Desktop::RemoveStaleTemporaries(
        {dataDir, folders.cache + "/addons", plugin.downloadsDir});
    Platform::Log::Info("Stale temporary files removed -> " + std::to_string(stale));
    // What a game-folder install cut short by a crash left, set right at
    // every start (the tour never touches the user's game folders).
    if (options.tourDir.empty()) {
      for (const auto& folder : Platform::Desktop::LauncherSearch::FromEnvironment().dataFolders) {
        Platform::Desktop::RecoverGameFolder(folder);
      }
    }

    sdl.emplace(options.headless ? Platform::Sdl::SdlContext::Mode::Offscreen
                                 : Platform::Sdl::SdlContext::Mode::Windowed);

    if (options.headless) {
      auto manual = std::make_unique<Platform::ManualClock>();
      backends.manualClock = manual.get();
      backends.clock = std::move(manual);
    } else {
      backends.clock = std::make_unique<Platform::SystemClock>();
    }
    // A tour takes the same pictures every time unless asked for another seed:
    // the simulated networks' fill and timing follow the seed.
    constexpr std::uint32_t kTourSeed = 1;
    const std::uint32_t seed = options.seed.value_or(
        !options.tourDir.empty()
            ? kTourSeed
            : static_cast<std::uint32_t>(
                  std::chrono::system_clock::now().time_since_epoch().count()));
    backends.random = std::make_unique<Platform::SeededRandom>(seed);
    backends.settings =
        std::make_unique<Platform::Desktop::JsonSettingsStore>(dataDir + "/settings.json");
    // A tour in one language starts as if the user had picked it before.
    if (!options.tourLocale.empty()) backends.settings->SetString("locale", options.tourLocale);
    backends.http = std::make_unique<Platform::Desktop::CurlHttpClient>(config.download);
    backends.files = std::make_unique<Platform::Desktop::DesktopFileSystem>();
    // The installer bridge keeps only its staged add-on copies (addons/) in
    // the persistent data folder; they can be made again, so on the desktop
    // that folder is the cache.
    backends.paths.persistentDataPath = folders.cache;
    backends.paths.packagedAssetsPath = options.assetsDir;
    backends.paths.applicationIdentifier = config.applicationIdentifier;
    backends.paths.downloadsPath = plugin.downloadsDir;
    const std::string tourDownloadsDir = plugin.downloadsDir;
    MakeJavaBridge(options, plugin, dataDir, backends);
    Platform::Desktop::BedrockFileOpener::Environment opener;
    opener.configuredCommand = config.fileOpener.openCommand;
    backends.fileOpener = std::make_unique<Platform::Desktop::BedrockFileOpener>(std::move(opener));
    backends.urlOpener = std::make_unique<Platform::Desktop::XdgUrlOpener>();
    // Headless runs are for machines and tests: they never touch a sound card.
    backends.audio = std::make_unique<Platform::Sdl::SdlAudioDevice>(
        options.headless ? Platform::Sdl::SdlAudioDevice::Output::Silent
                         : Platform::Sdl::SdlAudioDevice::Output::Device);
    // Headless output keeps the size asked for (the reference by default), so
    // screenshots stay comparable.
    backends.render = options.headless ? Platform::Sdl::SdlRenderDevice::CreateOffscreen(
                                             options.width, options.height)
                                       : Platform::Sdl::SdlRenderDevice::CreateWindowed(
                                             "Addon Shelf", PlaceTheWindow(options, dataDir));
    if (!options.headless) backends.render->SetWindowIcon(options.assetsDir + "/ui/logo.png");
    backends.screen = std::make_unique<Platform::Sdl::SdlScreenMetrics>(*backends.render);
    backends.localization = localization.get();
    backends.screen->SetSafeArea(options.safeArea);

    Platform::LogCapture capture;
    Platform::Engine engine(ServicesOf(backends));
    // An install still running on the opener's worker reports into the
    // engine's queue: the opener stops (and waits for it) before the engine
    // goes, on every way out of this block.
    struct StopOpenerFirst {
      Backends& backends;
      ~StopOpenerFirst() { backends.fileOpener.reset(); }
    } stopOpenerFirst{backends};
    engine.SetRenderEveryFrame(!options.headless);
    Platform::UiSystem ui(engine);
    // The scene's components leave the UI system's events as they end, so on
    // every way out of this block (a start failure throws) the engine ends
    // its scene before the UI system goes.
    struct EndTheSceneBeforeTheUi {
      Platform::Engine& engine;
      ~EndTheSceneBeforeTheUi() { engine.Shutdown(); }
    } endTheSceneFirst{engine};
    auto& services = engine.mutableServices();
    backends.storeReview = std::make_unique<Platform::Desktop::DesktopStoreReview>(
        engine.queue(), backends.urlOpener.get(), config.storePageUrl);
    services.storeReview = backends.storeReview.get();
    backends.adMediation =
        std::make_unique<Platform::Desktop::SimulatedAdMediation>(engine, simulated, seed);
    backends.nativeAds =
        std::make_unique<Platform::Desktop::SimulatedNativeAds>(engine, simulated, seed);
    services.adMediation = backends.adMediation.get();
    services.nativeAds = backends.nativeAds.get();

    Scene::SceneData scene = Scene::BuildScene(
        engine, Scene::SceneOptions{config.ads, options.assetsDir,
                                    [catalogue] { return catalogue->get(); }, true});

    int code = options.headless ? RunHeadless(options, engine, ui, backends, capture, dataDir,
                                              tourDownloadsDir, scene)
                                : RunWindowed(options, engine, ui, backends, scene);
    scene.FinishCatalogue();
    // An orderly exit keeps what the settings store holds.
    backends.settings->Flush();
    engine.Shutdown();
    return code;
  }
#ifdef ADDONSHELF_HAVE_JNI
  catch (const Platform::Desktop::JavaStartRefused& e) {
    // One line on the console, with the way on; the log keeps it too.
    Platform::Log::Info(std::string("Start refused: ") + e.what());
    std::cerr << "addonshelf: " << e.what() << "\n";
    return kExitBadCommandLine;
  }
#endif
  catch (const std::exception& e) {
    ReportStartFailure(options, e);
    return 1;
  }
}

}  // namespace

int RunApplication(const AppOptions& options) {
  if (options.tourDir.empty()) return RunOnce(options);
  const TourSize narrow{options.width, options.height};
  std::vector<TourRun> runs;
  try {
    runs = options.tourLocale.empty() ? TourSizes("", options.tourDir, narrow)
                                      : PlanTourRuns(options.tourDir, options.tourLocale,
                                                     ShippedLocaleCodes(options.assetsDir), narrow);
  } catch (const std::invalid_argument& e) {
    std::cerr << "addonshelf: --locale: " << e.what() << " (see addonshelf --help)\n";
    return kExitBadCommandLine;
  } catch (const std::runtime_error& e) {
    // The shipped locale files, refused as at any start.
    std::cerr << "addonshelf: " << e.what() << "\n";
    return 1;
  }
  int code = 0;
  for (const TourRun& run : runs) {
    AppOptions one = options;
    one.tourDir = run.dir;
    one.tourLocale = run.locale;
    one.width = run.size.width;
    one.height = run.size.height;
    if (RunOnce(one) != 0) {
      std::cerr << "addonshelf: the tour" << (run.locale.empty() ? "" : " in " + run.locale)
                << " at " << run.size.width << "x" << run.size.height << " did not finish\n";
      code = 1;
    }
  }
  return code;
}

}  // namespace AddonShelf
