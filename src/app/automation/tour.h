#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/automation/automation.h"

namespace AddonShelf {

// Walks the main road of the app headless (loading, menu, list, description,
// versions, offer, install, saving, message, result, help, privacy, language)
// and writes a screenshot of every screen into dir, printing a caption with
// each, where the sample add-on it saved (into downloadsDir) went, and a
// one-line summary.
int RunTour(AutomationHost& host, const std::string& dir, const std::string& downloadsDir,
            std::ostream& out, std::ostream& err);

// `--locale` of a tour: one locale code, or this word for every shipped one.
inline constexpr std::string_view kEveryLocale = "all";

// The size of a tour's screenshots, in pixels.
struct TourSize {
  int width = 0;
  int height = 0;
};

// Every tour also takes its shots on a laptop's screen, where the screens lay
// themselves out for a wide window, into this folder inside its own.
inline constexpr TourSize kTourWideSize{1366, 768};
inline constexpr std::string_view kTourWideFolder = "wide";

// One run of the app for a tour: the language it is shown in (empty: the one
// the app starts in), the folder its screenshots go to and their size.
struct TourRun {
  std::string locale;
  std::string dir;
  TourSize size;
};

// The runs of one language: at the narrow size into dir, then at
// kTourWideSize into dir/wide/.
std::vector<TourRun> TourSizes(const std::string& locale, const std::string& dir, TourSize narrow);

// The runs `--tour dir --locale locale` asks for: the one locale into dir, or,
// for kEveryLocale, each available locale in its order into dir/<code>/; each
// at both sizes (TourSizes). Throws std::invalid_argument, naming the
// available codes, for a locale that is not among them (or "all" with none
// available).
std::vector<TourRun> PlanTourRuns(const std::string& dir, const std::string& locale,
                                  const std::vector<std::string>& availableCodes, TourSize narrow);

}  // namespace AddonShelf
