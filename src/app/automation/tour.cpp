#include "app/automation/tour.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/engine.h"
#include "platform/app_paths.h"
#include "platform/localization.h"

namespace AddonShelf {
namespace {

class Tour {
 public:
  Tour(AutomationHost& host, std::string dir, std::string downloadsDir, std::ostream& out,
       std::ostream& err)
      : host_(host),
        runner_(host),
        dir_(std::move(dir)),
        downloadsDir_(std::move(downloadsDir)),
        out_(out),
        err_(err) {}

  bool Do(const std::string& line) { return runner_.RunText("tour", line + "\n", err_) == 0; }

  bool Active(const std::string& path) {
    auto* object = FindByPath(host_.engine->Root(), path);
    return object && object->activeInHierarchy();
  }

  // One caption line per screenshot: what it shows, then the file.
  bool Shot(const std::string& name, const std::string& caption) {
    const std::string path = dir_ + "/" + name + ".png";
    if (!Do("screenshot \"" + path + "\"")) return false;
    // Whole lines, flushed: progress shows as it happens, and log lines on
    // stderr never land inside a caption.
    out_ << "  " << caption << ": " << path << std::endl;
    ++shots_;
    return true;
  }

  // Says where the manual install of the tour put the sample add-on.
  bool TellSavedAddon() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(downloadsDir_, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      savedAddon_ = it->path().string();
      out_ << "  The sample add-on was saved to " << savedAddon_ << std::endl;
      return true;
    }
    err_ << "tour: the manual install saved nothing into " << downloadsDir_ << "\n";
    return false;
  }

  // A full-screen test ad may cover the app after any request: capture it
  // once per kind, wait out a rewarded countdown, and close it.
  bool PassAd(const std::string& name, const std::string& caption) {
    if (!Active("AdOverlay")) return true;
    if (!Shot(name, caption)) return false;
    ++ads_;
    for (int i = 0; i < 20 && !Active("AdOverlay/closeButton"); ++i) {
      if (!Do("wait 0.5")) return false;
    }
    if (!Do("tap AdOverlay/closeButton")) return false;
    return Do("wait 0.3");
  }

  // Moves the language popup to a neighbouring language and back: the next
  // one, or from the last language the one before it.
  bool ChangeLanguageAndBack() {
    const Platform::Localization* localization = host_.engine->services().localization;
    const bool last = localization && !localization->AvailableLocales().empty() &&
                      localization->SelectedLocale() == localization->AvailableLocales().back();
    const std::string away = last ? "prevPanelButton" : "nextPanelButton";
    const std::string back = last ? "nextPanelButton" : "prevPanelButton";
    return Do("tap SettingsPage/" + away) && Do("wait 1") &&
           Shot("22_language_changed", "Language changed") && Do("tap SettingsPage/" + back) &&
           Do("wait 1");
  }

  // The downloads folder made unusable (a file where the folder should be)
  // and back, to show what a failed save looks like.
  bool BlockDownloads() { return SetDownloadsBlocked(true); }
  bool UnblockDownloads() { return SetDownloadsBlocked(false); }
  bool SetDownloadsBlocked(bool blocked) {
    const auto* paths = host_.engine->services().paths;
    if (!paths || paths->downloadsPath.empty()) return false;
    const std::filesystem::path folder = paths->downloadsPath;
    const std::filesystem::path kept = folder.string() + ".kept";
    std::error_code ec;
    if (blocked) {
      if (std::filesystem::exists(folder, ec)) std::filesystem::rename(folder, kept, ec);
      std::ofstream(folder) << "not a folder\n";
      return std::filesystem::is_regular_file(folder, ec);
    }
    std::filesystem::remove(folder, ec);
    if (std::filesystem::exists(kept, ec)) std::filesystem::rename(kept, folder, ec);
    return !ec;
  }

  // Runs the steps in order; the first that fails ends the tour.
  int Run();

 private:
  AutomationHost& host_;
  ScriptRunner runner_;
  std::string dir_;
  std::string downloadsDir_;
  std::string savedAddon_;
  int shots_ = 0;
  int ads_ = 0;
  std::ostream& out_;
  std::ostream& err_;
};

// One step of the tour: a script command, a screenshot, a test ad that may be
// on screen (captured and closed), or one of the tour's own actions.
struct TourStep {
  enum class Kind { Command, Screenshot, AdIfShown, Hook };
  Kind kind;
  const char* text = nullptr;     // the command line, or the screenshot's file name
  const char* caption = nullptr;  // a screenshot's caption
  bool (Tour::*hook)() = nullptr;
};

constexpr TourStep Command(const char* line) {
  return {TourStep::Kind::Command, line};
}
constexpr TourStep Screenshot(const char* name, const char* caption) {
  return {TourStep::Kind::Screenshot, name, caption};
}
constexpr TourStep AdIfShown(const char* name, const char* caption) {
  return {TourStep::Kind::AdIfShown, name, caption};
}
constexpr TourStep Hook(bool (Tour::*hook)()) {
  return {TourStep::Kind::Hook, nullptr, nullptr, hook};
}

// The main road, in order. Waits give each screen's transition and the
// simulated ads' timers their time.
constexpr TourStep kSteps[] = {
    Command("frames 20"),
    Screenshot("01_loading", "Loading screen"),
    Command("wait 2"),
    AdIfShown("02_app_open_ad", "Test ad, app open"),
    Command("wait 6"),
    Command("expect-active MainMenu"),
    Screenshot("03_main_menu", "Main menu"),
    Command("hover MainMenu/privacyButton"),
    Screenshot("03b_main_menu_hover", "Main menu, the pointer over a button"),
    Command("hover none"),
    Command("key tab"),
    Command("key tab"),
    Screenshot("03c_main_menu_focus", "Main menu, the keyboard's focus on a button"),
    Command("tap MainMenu/modsButton"),
    Command("wait 0.3"),
    Screenshot("04_mod_list_loading", "Mod list, loading"),
    Command("wait 1.2"),
    Screenshot("04_mod_list", "Mod list"),
    Command("drag ModSelectionScreen/scrollView 0 700"),
    Command("wait 1"),
    Screenshot("05_mod_list_scrolled", "Mod list, scrolled"),
    Command("drag ModSelectionScreen/scrollView 0 -1400"),
    Command("wait 1"),
    Command("tap ModSelectScrollViewItem_0/descriptionButton"),
    Command("wait 0.5"),
    AdIfShown("06_interstitial_ad", "Test ad, interstitial"),
    Command("wait 0.5"),
    Screenshot("07_description", "Mod description"),
    Command("tap AppDescriptionScreen_0/nextButton"),
    Command("wait 0.3"),
    Screenshot("08_gallery_next", "Gallery, next picture"),
    Command("tap AppDescriptionScreen_0/versionsButton"),
    Command("wait 0.5"),
    Screenshot("09_versions", "Supported versions"),
    Command("tap VersionsPopup/closeButton"),
    Command("wait 0.5"),
    AdIfShown("10_interstitial_after_versions", "Test ad, interstitial after the versions"),
    Command("tap AppDescriptionScreen_0/installButton"),
    Command("wait 0.5"),
    Screenshot("11_watch_ad_offer", "Ad offer before installing"),
    Command("tap WatchAdScreen/yesButton"),
    Command("wait 0.5"),
    AdIfShown("12_rewarded_ad", "Test ad, rewarded"),
    Command("wait 0.5"),
    Command("expect-active InstallScreen"),
    Screenshot("13_install", "Install screen"),
    Hook(&Tour::BlockDownloads),
    Command("tap InstallScreen/installModManuallyButton"),
    Command("wait 1"),
    Command("expect-active UniversalMessage"),
    Command("expect-inactive InstallScreenResult"),
    Screenshot("13b_save_failed_message", "Save failed message"),
    Command("tap UniversalMessage/yesButton"),
    Command("wait 0.3"),
    Hook(&Tour::UnblockDownloads),
    Command("tap InstallScreen/installModManuallyButton"),
    Command("frames 3"),
    Screenshot("14_saving", "Saving the add-on"),
    Command("wait 1"),
    Command("expect-active UniversalMessage"),
    Screenshot("15_file_saved_message", "File saved message"),
    Hook(&Tour::TellSavedAddon),
    Command("tap UniversalMessage/yesButton"),
    Command("wait 0.3"),
    Screenshot("16_install_result", "Install result"),
    Command("tap InstallScreenResult/backToModsButton"),
    Command("wait 0.5"),
    AdIfShown("17_interstitial_back_to_mods", "Test ad, interstitial on the way back"),
    Command("wait 0.3"),
    Command("expect-active ModSelectionScreen"),
    Command("tap ModSelectionScreen/closeButton"),
    Command("wait 0.5"),
    AdIfShown("17b_interstitial_mod_list", "Test ad, interstitial after the list"),
    Command("wait 0.5"),
    Command("tap MainMenu/instructionsButton"),
    Command("wait 0.5"),
    Screenshot("18_help", "How to install"),
    Command("tap HelpScreen/closeButton"),
    Command("wait 0.5"),
    AdIfShown("19_interstitial_help", "Test ad, interstitial after help"),
    Command("wait 0.5"),
    Command("tap MainMenu/privacyButton"),
    Command("wait 0.5"),
    Screenshot("20_privacy", "Privacy policy"),
    Command("tap PrivacyScreen/acceptButton"),
    Command("wait 0.5"),
    Command("tap MainMenu/settingsButton"),
    Command("wait 1"),
    Screenshot("21_language", "Language"),
    Hook(&Tour::ChangeLanguageAndBack),
    Command("tap SettingsPage/closeButton"),
    Command("wait 0.5"),
    AdIfShown("23_interstitial_language", "Test ad, interstitial after the language"),
    Command("wait 0.5"),
    Screenshot("24_main_menu_again", "Main menu again"),
    // Two more visits to the list: each finds the last ad still on show
    // and brings the next; the third creative has no picture or button.
    Command("tap MainMenu/modsButton"),
    Command("wait 1.5"),
    Screenshot("25_mod_list_next_ad", "Mod list, the next native ad"),
    Command("tap ModSelectionScreen/closeButton"),
    Command("wait 0.5"),
    AdIfShown("26_interstitial_mod_list", "Test ad, interstitial after the list"),
    Command("wait 0.5"),
    Command("tap MainMenu/modsButton"),
    Command("wait 1.5"),
    Screenshot("27_mod_list_ad_without_picture", "Mod list, a native ad without a picture"),
};

int Tour::Run() {
  std::filesystem::create_directories(dir_);
  for (const TourStep& step : kSteps) {
    bool ok = false;
    switch (step.kind) {
      case TourStep::Kind::Command:
        ok = Do(step.text);
        break;
      case TourStep::Kind::Screenshot:
        ok = Shot(step.text, step.caption);
        break;
      case TourStep::Kind::AdIfShown:
        ok = PassAd(step.text, step.caption);
        break;
      case TourStep::Kind::Hook:
        ok = (this->*step.hook)();
        break;
    }
    if (!ok) {
      err_ << "tour: stopped after " << shots_ << " screenshots\n";
      return 1;
    }
  }
  out_ << "Tour done: " << shots_ << " screenshots (" << ads_ << " of test ads) in " << dir_
       << "; sample add-on in " << savedAddon_ << std::endl;
  return 0;
}

}  // namespace

int RunTour(AutomationHost& host, const std::string& dir, const std::string& downloadsDir,
            std::ostream& out, std::ostream& err) {
  return Tour(host, dir, downloadsDir, out, err).Run();
}

std::vector<TourRun> TourSizes(const std::string& locale, const std::string& dir, TourSize narrow) {
  return {{locale, dir, narrow}, {locale, dir + "/" + std::string(kTourWideFolder), kTourWideSize}};
}

std::vector<TourRun> PlanTourRuns(const std::string& dir, const std::string& locale,
                                  const std::vector<std::string>& availableCodes, TourSize narrow) {
  std::string listed;
  for (const std::string& code : availableCodes) listed += (listed.empty() ? "" : ", ") + code;
  if (locale == kEveryLocale) {
    if (availableCodes.empty()) throw std::invalid_argument("no locales are available");
    std::vector<TourRun> runs;
    for (const std::string& code : availableCodes) {
      for (TourRun& run : TourSizes(code, dir + "/" + code, narrow)) runs.push_back(std::move(run));
    }
    return runs;
  }
  if (std::find(availableCodes.begin(), availableCodes.end(), locale) == availableCodes.end()) {
    throw std::invalid_argument("no locale \"" + locale + "\" (available: " +
                                (listed.empty() ? std::string("none") : listed) + ", or all)");
  }
  return TourSizes(locale, dir, narrow);
}

}  // namespace AddonShelf
