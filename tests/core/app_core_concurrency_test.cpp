// The plugin reports from threads of its own while the main thread runs
// frames; the reports must reach the window manager only on the main thread.
// Run under TSan.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "backends/desktop/java/desktop_minecraft_plugin.h"
#include "engine/sha256.h"
#include "install/minecraft_plugin.h"
#include "support/saving_result_scene.h"

namespace {

using Template_28::Core::MinecraftPlugin;
using Template_28::Core::ModDescription;

// The saving scene with a downloads folder of its own, and optionally the
// real desktop plugin registered on the bridge instead of the recording one.
struct Downloads {
  TestSupport::TempTree downloads{"downloads"};
  std::shared_ptr<Platform::Desktop::DesktopMinecraftPlugin> plugin;
};

struct ConcurrentScene : Downloads, Template_28::Testing::SavingResultScene {
  explicit ConcurrentScene(bool desktopPlugin)
      : SavingResultScene({.downloadsDir = downloads.str(),
                           .catalogue = {ModDescription("01_Castle.pack")},
                           .beforeLoad = [this, desktopPlugin](SavingResultScene&) {
                             if (!desktopPlugin) return;
                             Platform::Desktop::DesktopMinecraftPlugin::Environment env;
                             env.files = &bridge.files;
                             env.downloadsDir = downloads.str();
                             plugin =
                                 std::make_shared<Platform::Desktop::DesktopMinecraftPlugin>(env);
                             bridge.java.RegisterClass(
                                 Platform::Desktop::DesktopMinecraftPlugin::kClassName, plugin);
                           }}) {}
};

TEST(AppCoreConcurrency, ReportsFromManyThreadsAreHandledOnTheMainThread) {
  for (bool success : {true, false}) {
    SCOPED_TRACE(success ? "saved" : "failed");
    ConcurrentScene s(false);
    Platform::LogCapture log;
    s.nav.windows.ShowSavingPopup();
    s.nav.Frames(1);
    // One save asked for (of a file already in the add-on folder): one
    // report of the many reaches the screen, the rest are dropped.
    s.bridge.data.Write("addons/01_Castle.pack", "castle");
    MinecraftPlugin::Instance()->AddModFromNetwork("http://127.0.0.1:1/x", "01_Castle.pack",
                                                   Platform::Sha256::Of(std::string("castle")));
    constexpr int kThreads = 4;
    constexpr int kReportsEach = 50;
    std::atomic<int> finished{0};
    std::vector<std::thread> reporters;
    for (int t = 0; t < kThreads; ++t) {
      reporters.emplace_back([&] {
        for (int i = 0; i < kReportsEach; ++i) {
          if (success) {
            s.bridge.plugin->ReportSuccess();
          } else {
            s.bridge.plugin->ReportError("failed " + std::to_string(i));
          }
        }
        finished.fetch_add(1);
      });
    }
    // Frames keep running while the reports arrive; they take no game time,
    // so however slowly the threads run the saving popup's time limit is
    // never what ends it.
    while (finished.load() < kThreads) s.nav.engine.RunFrame(0.0f);
    for (auto& t : reporters) t.join();
    s.nav.Frames(2);  // the reports still queued, and what their hides finish
    EXPECT_TRUE(s.nav.engine.queue().Empty());
    EXPECT_FALSE(s.shell.saving.object->activeSelf());
    EXPECT_EQ(s.result.object->activeSelf(), success);
    EXPECT_TRUE(log.Contains("was dropped: " + std::string(success ? "onSuccess" : "onError") +
                             " (128 so far)"))
        << "199 dropped, logged at 1, 2, 4, ... 128";
    EXPECT_EQ(s.shell.message.view->messageText->text(),
              success ? "Saved 01_Castle.pack to " + s.downloads.str() : "Not saved");
  }
}

TEST(AppCoreConcurrency, TheDesktopPluginsWorkerReportReachesTheResultScreen) {
  ConcurrentScene s(true);
  const std::string addon(256 * 1024, 'c');
  s.bridge.Package("01_Castle.pack", addon);
  s.nav.windows.ShowSavingPopup();
  s.nav.Frames(1);
  MinecraftPlugin::Instance()->AddModFromAppManually("01_Castle.pack", "Castle .pack",
                                                     Platform::Sha256::Of(addon));
  for (int i = 0; i < 3000 && s.shell.saving.object->activeSelf(); ++i) {
    s.nav.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(s.shell.saving.object->activeSelf());
  EXPECT_TRUE(s.result.object->activeSelf());
  EXPECT_EQ(s.downloads.Read("Castle .pack").size(), 256u * 1024u);
  EXPECT_EQ(s.shell.message.view->messageText->text(),
            "Saved Castle .pack to " + s.downloads.str());
}

}  // namespace
