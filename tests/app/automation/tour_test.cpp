// Tours in one language or in every shipped one.
#include "app/automation/tour.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/png_header.h"

namespace {

namespace fs = std::filesystem;
using AddonShelf::PlanTourRuns;

// Each language's shots at the narrow size in its folder, and on a laptop's
// screen in the folder's wide/.
TEST(TourPlan, OneLocaleOrEveryLocaleInItsOwnFolderEachNarrowAndWide) {
  const std::vector<std::string> shipped = {"en", "ru", "pt-BR"};
  constexpr AddonShelf::TourSize kNarrow{540, 960};
  using Run = std::tuple<std::string, std::string, int, int>;  // locale, folder, size
  const struct {
    const char* locale;
    std::vector<Run> runs;
  } cases[] = {
      {"ru", {{"ru", "shots", 540, 960}, {"ru", "shots/wide", 1366, 768}}},
      {"pt-BR", {{"pt-BR", "shots", 540, 960}, {"pt-BR", "shots/wide", 1366, 768}}},
      {"all",
       {{"en", "shots/en", 540, 960},
        {"en", "shots/en/wide", 1366, 768},
        {"ru", "shots/ru", 540, 960},
        {"ru", "shots/ru/wide", 1366, 768},
        {"pt-BR", "shots/pt-BR", 540, 960},
        {"pt-BR", "shots/pt-BR/wide", 1366, 768}}},
  };
  for (const auto& c : cases) {
    std::vector<Run> planned;
    for (const auto& run : PlanTourRuns("shots", c.locale, shipped, kNarrow)) {
      planned.emplace_back(run.locale, run.dir, run.size.width, run.size.height);
    }
    EXPECT_EQ(planned, c.runs) << c.locale;
  }
  // A tour without a language, at a narrow size of the user's.
  std::vector<Run> planned;
  for (const auto& run : AddonShelf::TourSizes("", "shots", {720, 1280})) {
    planned.emplace_back(run.locale, run.dir, run.size.width, run.size.height);
  }
  EXPECT_EQ(planned, (std::vector<Run>{{"", "shots", 720, 1280}, {"", "shots/wide", 1366, 768}}));
}

TEST(TourPlan, AnUnknownLocaleNamesTheAvailableOnes) {
  const struct {
    const char* locale;
    std::vector<std::string> shipped;
    const char* message;
  } cases[] = {
      {"fr", {"en", "de"}, "no locale \"fr\" (available: en, de, or all)"},
      {"DE", {"en", "de"}, "no locale \"DE\" (available: en, de, or all)"},  // codes match exactly
      {"", {"en"}, "no locale \"\" (available: en, or all)"},
      {"all", {}, "no locales are available"},
  };
  for (const auto& c : cases) {
    try {
      PlanTourRuns("shots", c.locale, c.shipped, {540, 960});
      ADD_FAILURE() << "no error for " << c.locale;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

struct BinaryRun {
  int exitCode = -1;
  std::string output;
};

BinaryRun RunBinary(const std::string& arguments) {
  BinaryRun run;
  FILE* pipe =
      popen((std::string("'") + ADDONSHELF_BINARY + "' " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> ShippedCodes() {
  std::ifstream in(std::string(ADDONSHELF_SOURCE_DIR) + "/assets/locales/index.json");
  const nlohmann::json index = nlohmann::json::parse(in);
  std::vector<std::string> codes;
  for (const auto& locale : index["locales"]) codes.push_back(locale["code"]);
  return codes;
}

// The size of a screenshot, or 0 x 0 when it is not a PNG.
std::pair<int, int> SizeOf(const fs::path& png) {
  const auto header = Platform::PngHeader::Read(png.string());
  return header ? std::pair<int, int>{header->width, header->height} : std::pair<int, int>{};
}

// The real binary: every shipped language gets its own folder of screenshots,
// each taken in that language (the tour starts with it as the stored choice),
// at the reference size and again on a laptop's screen in wide/.
TEST(TourBinary, AllLocalesWritesOneFolderPerShippedLocaleNarrowAndWide) {
  const fs::path root =
      fs::temp_directory_path() / ("addonshelf-tour-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string assets = std::string(ADDONSHELF_SOURCE_DIR) + "/assets";
  const BinaryRun run = RunBinary("--headless --seed 3 --assets '" + assets + "' --tour '" +
                                  root.string() + "' --locale all");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto codes = ShippedCodes();
  ASSERT_GE(codes.size(), 2u);
  const std::pair<fs::path, std::pair<int, int>> sizes[] = {{"", {540, 960}},
                                                            {"wide", {1366, 768}}};
  for (const std::string& code : codes) {
    for (const auto& [folder, size] : sizes) {
      const fs::path dir = folder.empty() ? root / code : root / code / folder;
      SCOPED_TRACE(dir.string());
      for (const char* shot :
           {"04_mod_list.png", "07_description.png", "18_help.png", "24_main_menu_again.png"}) {
        EXPECT_EQ(SizeOf(dir / shot), size) << shot;
        EXPECT_NE(run.output.find((dir / shot).string()), std::string::npos) << shot;
      }
      std::ifstream settings(dir / ".tour-data" / "settings.json");
      ASSERT_TRUE(settings) << "no settings of its own";
      EXPECT_EQ(nlohmann::json::parse(settings).value("locale", ""), code);
    }
  }
  std::size_t folders = 0;
  for (const auto& entry : fs::directory_iterator(root)) folders += entry.is_directory();
  EXPECT_EQ(folders, codes.size());
  fs::remove_all(root);
}

// A tour in the language the app starts in keeps the size asked for (the
// README's pictures are taken so) and adds the wide set beside it.
TEST(TourBinary, ATourWithoutALanguageTakesTheSizeAskedForAndTheWideSet) {
  const fs::path root =
      fs::temp_directory_path() / ("addonshelf-tour-sized-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string assets = std::string(ADDONSHELF_SOURCE_DIR) + "/assets";
  const BinaryRun run = RunBinary("--headless --assets '" + assets +
                                  "' --width 720 --height 1280 --tour '" + root.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* shot : {"03_main_menu.png", "13_install.png", "20_privacy.png"}) {
    EXPECT_EQ(SizeOf(root / shot), (std::pair<int, int>{720, 1280})) << shot;
    EXPECT_EQ(SizeOf(root / "wide" / shot), (std::pair<int, int>{1366, 768})) << shot;
  }
  fs::remove_all(root);
}

TEST(TourBinary, AnUnknownLocaleOrOneWithoutATourIsRefused) {
  const fs::path root =
      fs::temp_directory_path() / ("addonshelf-tour-bad-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string assets = "--assets '" + std::string(ADDONSHELF_SOURCE_DIR) + "/assets'";
  BinaryRun unknown =
      RunBinary("--headless " + assets + " --tour '" + root.string() + "' --locale xx");
  EXPECT_EQ(unknown.exitCode, 2) << unknown.output;
  EXPECT_NE(unknown.output.find("--locale: no locale \"xx\" (available: en"), std::string::npos)
      << unknown.output;
  EXPECT_FALSE(fs::exists(root)) << "nothing is written for a refused tour";

  BinaryRun withoutTour = RunBinary("--headless " + assets + " --frames 1 --locale de");
  EXPECT_NE(withoutTour.exitCode, 0) << withoutTour.output;
  EXPECT_NE(withoutTour.output.find("--tour"), std::string::npos) << withoutTour.output;
  fs::remove_all(root);
}

}  // namespace
