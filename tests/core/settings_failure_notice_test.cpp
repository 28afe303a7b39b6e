#include "core/settings_failure_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "backends/desktop/storage/json_settings_store.h"
#include "support/nav_fixture.h"
#include "support/scratch_dir.h"

namespace {

using Template_28::Core::SettingsFailureNotice;
using Template_28::Testing::NavFixture;
using Template_28::Testing::ShellScreens;

// The notice in the navigation scene over the real settings store, whose
// data folder is a file when `blocked`, so that every flush fails alike.
struct NoticeScene {
  explicit NoticeScene(bool blocked) {
    if (blocked) dir.Write("data", "a file where the folder should be");
    store.emplace(dir.File("data/settings.json"));
    nav.engine.mutableServices().settings = &*store;
    shell = nav.AddShellScreens();
    nav.core.AddComponent<SettingsFailureNotice>();
    nav.Load();
    nav.Frames(2);
    nav.windows.ShowMainScreen();
    nav.Frames(1);
  }
  static NavFixture::Options Texts() {
    NavFixture::Options options;
    options.translations = {
        {"en", {{SettingsFailureNotice::kMessageKey, "Not saved: {0}. Kept for now."}}}};
    return options;
  }
  bool Told() const { return shell.message.object->activeSelf(); }
  std::string Message() const { return shell.message.view->messageText->text(); }
  void Save(float level) {
    store->SetFloat("soundLv", level);
    store->Flush();
    nav.Frames(1);
  }

  DesktopTest::ScratchDir dir;
  std::optional<Platform::Desktop::JsonSettingsStore> store;
  NavFixture nav{Texts()};
  ShellScreens shell;
};

TEST(SettingsFailureNotice, TheFirstFailedFlushIsToldOnceWithItsReasonAndSavedOnesTellNothing) {
  {
    NoticeScene saved(false);
    saved.Save(1);
    saved.Save(0);
    EXPECT_FALSE(saved.Told());
    EXPECT_TRUE(std::filesystem::is_regular_file(saved.dir.File("data/settings.json")));
  }

  NoticeScene s(true);
  EXPECT_FALSE(s.Told()) << "nothing failed before the first flush";
  s.Save(1);
  ASSERT_TRUE(s.Told());
  const std::string message = s.Message();
  EXPECT_EQ(message.rfind("Not saved: ", 0), 0u) << message;
  EXPECT_NE(message.find(s.dir.File("data")), std::string::npos) << "names where: " << message;
  EXPECT_EQ(message.substr(message.size() - 15), ". Kept for now.") << message;
  EXPECT_EQ(message.find(".. "), std::string::npos) << message;

  s.nav.windows.HideUniversalMessage();
  s.nav.Frames(30);
  ASSERT_FALSE(s.Told());
  // The same failure, and another kind (a folder where the file should be).
  s.Save(0);
  std::filesystem::remove(s.dir.File("data"));
  std::filesystem::create_directories(s.dir.File("data/settings.json/in-the-way"));
  s.Save(1);
  s.nav.Frames(30);
  EXPECT_FALSE(s.Told()) << "told once a run, not at every failing flush";
  EXPECT_FLOAT_EQ(s.store->GetFloat("soundLv"), 1) << "kept for this run";
}

}  // namespace
