#include "backends/desktop/app_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "backends/simulated_ads/simulated_ad_config.h"
#include "engine/json_reader.h"
#include "support/catalogue_fixtures.h"
#include "support/interrupt_if_blocked.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::JsonError;
using Platform::Desktop::AppConfig;
using Platform::Desktop::SimulatedAdFormat;
using Platform::Desktop::SimulatedAdsConfig;

class AppConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("assets/config.json", R"({
      "applicationIdentifier": "org.example.base",
      "installer": {"downloadsDir": "/base", "openCommand": ["opener", "--base"]},
      "ads": {"popupDelay": 2, "adsDelay": 30, "simulated": {"fill": 0.5, "initSeconds": 2}}
    })");
  }

  // As at start: the simulated networks' section read in the same pass.
  AppConfig Load(const std::string& assetsDir, const std::string& overridePath) {
    simulated = SimulatedAdsConfig{};
    return Platform::Desktop::LoadAppConfig(assetsDir, "", overridePath,
                                            {Platform::Desktop::SimulatedAdsSection(simulated)});
  }

  // The error loading throws with this override, if any.
  std::optional<JsonError> ErrorWith(const std::string& overrideText) {
    const std::string path = dir.Write("override.json", overrideText);
    try {
      Load(dir.File("assets"), path);
    } catch (const JsonError& e) {
      return e;
    }
    return std::nullopt;
  }

  ScratchDir dir;
  SimulatedAdsConfig simulated;
};

TEST_F(AppConfigTest, TheShippedConfigGivesTheDocumentedValues) {
  const AppConfig config = Load(TestSupport::ShippedAssetsDir(), "");
  EXPECT_EQ(config.applicationIdentifier, "com.addonshelf.app");
  EXPECT_EQ(config.plugin.downloadsDir, "");
  EXPECT_FALSE(config.plugin.minecraftInstalled.has_value()) << "detected unless configured";
  EXPECT_TRUE(config.fileOpener.openCommand.empty()) << "chosen from the launcher found";
  EXPECT_EQ(config.download.deadlineSeconds, 900);
  EXPECT_EQ(config.ads.sdkKey.size(), 86u);
  EXPECT_EQ(config.ads.bannerAdKey.size(), 16u);
  EXPECT_EQ(config.ads.nativeAdID, std::optional<std::string>("native-test-unit"));
  EXPECT_EQ(config.ads.popupDelay, std::optional<float>(3));
  EXPECT_EQ(config.ads.adsDelay, std::optional<float>(5));
  EXPECT_EQ(config.ads.rewardedChance, std::optional<float>(0.8f));
  EXPECT_EQ(simulated.initSeconds, 0.5);
}

TEST_F(AppConfigTest, AnOverrideReplacesWhatItNamesAndKeepsTheRest) {
  const std::string overridePath = dir.Write("override.json", R"({
    "installer": {"openCommand": ["other"], "minecraftInstalled": false},
    "ads": {"adsDelay": 10, "simulated": {"fill": {"interstitial": 0}}},
    "somethingElse": {"any": ["thing"]}
  })");

  const AppConfig config = Load(dir.File("assets"), overridePath);

  EXPECT_EQ(config.applicationIdentifier, "org.example.base");
  EXPECT_EQ(config.plugin.downloadsDir, "/base") << "objects merge key by key";
  EXPECT_EQ(config.fileOpener.openCommand, std::vector<std::string>{"other"})
      << "lists are replaced";
  EXPECT_EQ(config.plugin.minecraftInstalled, std::optional<bool>(false));
  EXPECT_EQ(config.ads.popupDelay, std::optional<float>(2));
  EXPECT_EQ(config.ads.adsDelay, std::optional<float>(10));
  EXPECT_EQ(config.ads.rewardedChance, std::nullopt) << "unset: the facade keeps its default";
  EXPECT_EQ(simulated.fill.Of(SimulatedAdFormat::Interstitial), 0.0);
  EXPECT_EQ(simulated.fill.Of(SimulatedAdFormat::Banner), 0.5);
  EXPECT_EQ(simulated.initSeconds, 2.0);

  EXPECT_EQ(Load(dir.File("assets"), "").fileOpener.openCommand,
            (std::vector<std::string>{"opener", "--base"}));
}

TEST_F(AppConfigTest, NullForMinecraftInstalledMeansDetect) {
  dir.Write("assets/config.json", R"({"installer": {"minecraftInstalled": true}})");
  const std::string overridePath =
      dir.Write("o.json", R"({"installer": {"minecraftInstalled": null}})");
  EXPECT_FALSE(Load(dir.File("assets"), overridePath).plugin.minecraftInstalled);
}

// The user's own file sits between the shipped config and --config: it beats
// the first and loses to the second, key by key.
TEST_F(AppConfigTest, UserConfigIsAppliedOverTheShippedOneAndUnderTheOverride) {
  const std::string user = dir.Write("xdg/addonshelf/config.json", R"({
    "ads": {"adsDelay": 45}, "installer": {"downloadsDir": "/user", "minecraftInstalled": true}
  })");
  const std::string overridePath =
      dir.Write("override.json", R"({"installer": {"downloadsDir": "/override"}})");
  struct Case {
    const char* what;
    std::string user;
    std::string overridePath;
    float adsDelay;
    std::string downloadsDir;
    std::optional<bool> minecraftInstalled;
  };
  const std::vector<Case> cases = {
      {"shipped only", "", "", 30, "/base", std::nullopt},
      {"user over shipped", user, "", 45, "/user", true},
      {"override over user", user, overridePath, 45, "/override", true},
      {"no user file", dir.File("xdg/none.json"), overridePath, 30, "/override", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto config =
        Platform::Desktop::LoadAppConfig(dir.File("assets"), c.user, c.overridePath);
    EXPECT_EQ(config.ads.adsDelay, std::optional<float>(c.adsDelay)) << c.what;
    EXPECT_EQ(config.ads.popupDelay, std::optional<float>(2)) << c.what;
    EXPECT_EQ(config.plugin.downloadsDir, c.downloadsDir) << c.what;
    EXPECT_EQ(config.plugin.minecraftInstalled, c.minecraftInstalled) << c.what;
  }
  // A malformed user file, or a FIFO in its place, is refused like any other.
  dir.Write("xdg/addonshelf/config.json", "{\n  oops\n}");
  const std::string fifo = dir.File("xdg/fifo.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A blocking open fails here rather than hanging the test.
  const TestSupport::InterruptIfBlocked guard;
  for (const std::string& bad : {user, fifo}) {
    try {
      Platform::Desktop::LoadAppConfig(dir.File("assets"), bad, "");
      ADD_FAILURE() << "accepted " << bad;
    } catch (const JsonError& e) {
      EXPECT_EQ(e.file(), bad);
    }
  }
}

// Every key with a value of the wrong type, then values out of range: one
// error naming the file, the line, the key path and what was expected.
TEST_F(AppConfigTest, EveryKeyRefusesAWrongTypeOrAnOutOfRangeValue) {
  struct Case {
    std::string text;  // written on line 2 of the override
    const char* keyPath;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {R"("applicationIdentifier": 5)", "applicationIdentifier", "a text"},
      {R"("applicationIdentifier": "")", "applicationIdentifier", "not empty"},
      {R"("storePageUrl": 7)", "storePageUrl", "an http:// or https:// address"},
      {R"("storePageUrl": "file:///etc/passwd")", "storePageUrl", "found another text"},
      {R"("storePageUrl": "--help")", "storePageUrl", "an http:// or https:// address"},
      {R"("installer": [])", "installer", "an object"},
      {R"("installer": {"downloadsDir": 1})", "installer.downloadsDir", "a text"},
      {R"("installer": {"minecraftInstalled": "yes"})", "installer.minecraftInstalled",
       "true, false or null"},
      {R"("installer": {"openCommand": "xdg-open"})", "installer.openCommand",
       "a list of one or more texts, found a text"},
      {R"("installer": {"openCommand": []})", "installer.openCommand", "found an empty list"},
      {R"("installer": {"openCommand": ["xdg-open", 2]})", "installer.openCommand[1]", "a text"},
      {R"("installer": {"openCommand": [""]})", "installer.openCommand[0]", "not empty"},
      {R"("installer": {"downloadTimeoutSeconds": "600"})", "installer.downloadTimeoutSeconds",
       "above 0 and at most 86400, found a text"},
      {R"("installer": {"downloadTimeoutSeconds": null})", "installer.downloadTimeoutSeconds",
       "above 0 and at most 86400, found null"},
      {R"("ads": 5)", "ads", "an object"},
      {R"("ads": {"nativeAdID": 7})", "ads.nativeAdID", "a text"},
      {R"("ads": {"popupDelay": "3"})", "ads.popupDelay", "seconds from 0 to 60"},
      {R"("ads": {"adsDelay": "5"})", "ads.adsDelay", "seconds from 0 to 86400"},
      {R"("ads": {"rewardedChance": true})", "ads.rewardedChance", "from 0 to 1"},
      {R"("ads": {"simulated": 1})", "ads.simulated", "an object"},
      {R"("ads": {"simulated": {"initSeconds": "1"}})", "ads.simulated.initSeconds", "seconds"},
      {R"("ads": {"simulated": {"rewardSeconds": null}})", "ads.simulated.rewardSeconds",
       "seconds"},
      {R"("ads": {"simulated": {"fill": "high"}})", "ads.simulated.fill", "or an object"},
      {R"("ads": {"simulated": {"loadSeconds": {"native": []}}})",
       "ads.simulated.loadSeconds.native", "seconds"},
      {R"("ads": {"simulated": {"displayFailure": false}})", "ads.simulated.displayFailure",
       "or an object"},
      // Out of range.
      {R"("ads": {"popupDelay": 1e30})", "ads.popupDelay", "seconds from 0 to 60"},
      {R"("installer": {"downloadTimeoutSeconds": 0})", "installer.downloadTimeoutSeconds",
       "above 0 and at most 86400, found 0"},
      {R"("installer": {"downloadTimeoutSeconds": -5})", "installer.downloadTimeoutSeconds",
       "above 0"},
      {R"("installer": {"downloadTimeoutSeconds": 86401})", "installer.downloadTimeoutSeconds",
       "above 0"},
      {R"("ads": {"popupDelay": -1})", "ads.popupDelay", "seconds from 0 to 60"},
      {R"("ads": {"adsDelay": 86401})", "ads.adsDelay", "seconds from 0 to 86400"},
      {R"("ads": {"rewardedChance": 1.5})", "ads.rewardedChance", "from 0 to 1"},
      {R"("ads": {"simulated": {"fill": {"banner": 2}}})", "ads.simulated.fill.banner", "0 to 1"},
  };
  for (const auto& c : cases) {
    const auto error = ErrorWith("{\n" + c.text + "\n}");
    ASSERT_TRUE(error) << "accepted " << c.text;
    EXPECT_EQ(error->file(), dir.File("override.json")) << c.text;
    EXPECT_EQ(error->keyPath(), c.keyPath) << error->what();
    EXPECT_EQ(error->line(), 2) << error->what();
    EXPECT_NE(error->problem().find(std::string("expected ")), std::string::npos) << error->what();
    EXPECT_NE(error->problem().find(c.expected), std::string::npos) << error->what();
    EXPECT_EQ(std::string(error->what()).find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(AppConfigTest, TheDownloadDeadlineTakesAnyTimeAbove0UpToADay) {
  for (const double seconds : {0.5, 900.0, 86400.0}) {
    const std::string text =
        R"({"installer": {"downloadTimeoutSeconds": )" + std::to_string(seconds) + "}}";
    EXPECT_EQ(Load(dir.File("assets"), dir.Write("override.json", text)).download.deadlineSeconds,
              seconds)
        << text;
  }
}

// Each numeric key at the edges of its range: the bound itself is taken (or
// refused where the range is open there), the nearest number beyond it is
// refused, and the refusal states the very bound that was applied, so a bound
// changed without its message (or the other way round) fails here.
TEST_F(AppConfigTest, EveryNumericBoundHoldsAtItsEdgesAndItsMessageStatesIt) {
  struct Case {
    const char* section;
    const char* key;
    double min;
    double max;
    bool minTaken;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"ads", "popupDelay", 0, 60, true, "expected a number of seconds from 0 to 60"},
      {"ads", "adsDelay", 0, 86400, true, "expected a number of seconds from 0 to 86400"},
      {"ads", "rewardedChance", 0, 1, true, "expected a number from 0 to 1"},
      {"installer", "downloadTimeoutSeconds", 0, 86400, false,
       "expected a number of seconds above 0 and at most 86400"},
      {"installer", "maxDownloadMiB", 0, 1048576, false,
       "expected a number of MiB above 0 and at most 1048576"},
  };
  auto with = [](const Case& c, double value) {
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", value);
    return "{\n\"" + std::string(c.section) + "\": {\"" + c.key + "\": " + number + "}\n}";
  };
  for (const auto& c : cases) {
    const std::string keyPath = std::string(c.section) + "." + c.key;
    const double above = std::nextafter(c.max, c.max + 1);
    const double below = std::nextafter(c.min, c.min - 1);
    for (const double taken : {c.max, std::nextafter(c.min, c.min + 1)}) {
      const auto error = ErrorWith(with(c, taken));
      EXPECT_FALSE(error) << keyPath << " = " << taken << ": " << (error ? error->what() : "");
    }
    std::vector<double> refused = {above, below, c.max * 2 + 1};
    if (c.minTaken) {
      EXPECT_FALSE(ErrorWith(with(c, c.min))) << keyPath << " = " << c.min;
    } else {
      refused.push_back(c.min);
    }
    for (const double value : refused) {
      const auto error = ErrorWith(with(c, value));
      ASSERT_TRUE(error) << keyPath << " accepted " << value;
      EXPECT_EQ(error->keyPath(), keyPath);
      EXPECT_EQ(error->problem().rfind(std::string(c.expected) + ", found ", 0), 0u)
          << error->what();
    }
  }
}

TEST_F(AppConfigTest, TheDownloadBoundIsGivenInMiBAndDefaultsToAGiB) {
  EXPECT_EQ(Load(dir.File("assets"), "").download.maxBytes, 1024ull << 20);
  const struct {
    const char* value;
    std::uint64_t bytes;
  } cases[] = {{"1", 1u << 20}, {"0.5", 1u << 19}, {"1e-9", 1}, {"4096", 4096ull << 20}};
  for (const auto& c : cases) {
    const std::string text = std::string(R"({"installer": {"maxDownloadMiB": )") + c.value + "}}";
    EXPECT_EQ(Load(dir.File("assets"), dir.Write("override.json", text)).download.maxBytes, c.bytes)
        << c.value;
  }
}

TEST_F(AppConfigTest, TheStorePageTakesWebAddressesAndNullForNone) {
  const struct {
    const char* text;
    std::string url;
  } cases[] = {
      {R"({})", ""},
      {R"({"storePageUrl": null})", ""},
      {R"({"storePageUrl": "https://store.example/app"})", "https://store.example/app"},
      {R"({"storePageUrl": "http://store.example/app"})", "http://store.example/app"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(dir.File("assets"), dir.Write("override.json", c.text)).storePageUrl, c.url)
        << c.text;
  }
}

TEST_F(AppConfigTest, AnAdKeyOfTheWrongTypeCountsAsMissingAndNeverShowsItsValue) {
  const std::string overridePath = dir.Write("override.json", R"({"ads": {
    "sdkKey": 1234567, "bannerAdKey": ["b"], "interstitialAdKey": {"k": 1},
    "rewardedAdKey": true, "appOpenAdKey": null}})");
  const AppConfig config = Load(dir.File("assets"), overridePath);
  EXPECT_EQ(config.ads.sdkKey, "");
  EXPECT_EQ(config.ads.bannerAdKey, "");
  EXPECT_EQ(config.ads.interstitialAdKey, "");
  EXPECT_EQ(config.ads.rewardedAdKey, "");
  EXPECT_EQ(config.ads.appOpenAdKey, "");
}

TEST_F(AppConfigTest, MalformedFilesNameTheFileAndTheLine) {
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::vector<Case> cases = {
      {"trailing comma", "{\n  \"a\": 1,\n  \"b\": 2,\n}\n", 4},
      {"missing colon", "{\n  \"a\": 1,\n  \"b\" 2\n}", 3},
      {"unterminated string", "{\n\n\n  \"a\": \"open\n}", 4},
      {"garbage on line 1", "nope", 1},
      {"cut short", "{\n  \"a\": [1,\n  2,\n", 4},
      {"a number beyond double", "{\n  \"ads\": {\n    \"popupDelay\": 1e400}}", 3},
      {"not an object", "\n[1, 2]", 2},
  };
  for (const auto& c : cases) {
    const auto error = ErrorWith(c.text);
    ASSERT_TRUE(error) << c.what;
    const std::string message = error->what();
    EXPECT_EQ(
        message.rfind(dir.File("override.json") + ": line " + std::to_string(c.line) + ": ", 0), 0u)
        << c.what << ": " << message;
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
  }
  // Where the parser knows the key, the refusal names it too.
  const auto beyond = ErrorWith("{\n  \"ads\": {\n    \"popupDelay\": 1e400}}");
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->keyPath(), "ads.popupDelay") << beyond->what();
}

TEST_F(AppConfigTest, MissingFilesAreErrorsTheOverrideIncluded) {
  for (const std::string& overridePath : {dir.File("absent.json"), dir.File("assets")}) {
    try {
      Load(dir.File("assets"), overridePath);
      ADD_FAILURE() << "accepted " << overridePath;
    } catch (const JsonError& e) {
      EXPECT_EQ(e.file(), overridePath);
    }
  }
  std::remove(dir.File("assets/config.json").c_str());
  EXPECT_THROW(Load(dir.File("assets"), ""), JsonError);
}

TEST_F(AppConfigTest, ADeeplyNestedOverrideIsRefusedWithoutExhaustingTheStack) {
  const int levels = 100000;
  const auto error = ErrorWith(std::string("{\"ads\": ") + std::string(levels, '[') +
                               std::string(levels, ']') + "}");
  ASSERT_TRUE(error);
  EXPECT_NE(error->problem().find("nested deeper"), std::string::npos) << error->what();
}

}  // namespace
