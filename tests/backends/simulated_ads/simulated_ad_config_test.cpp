#include "backends/simulated_ads/simulated_ad_config.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json_reader.h"
#include "engine/log.h"

namespace {

using Platform::Desktop::SimulatedAdFormat;
using Platform::Desktop::SimulatedAdsConfig;

constexpr SimulatedAdFormat kFormats[] = {
    SimulatedAdFormat::Banner, SimulatedAdFormat::Interstitial, SimulatedAdFormat::Rewarded,
    SimulatedAdFormat::AppOpen, SimulatedAdFormat::Native};

SimulatedAdsConfig Read(const std::string& json, SimulatedAdsConfig config = {}) {
  const auto doc = Platform::JsonDocument::Parse(json, "sim.json");
  Platform::Desktop::ReadSimulatedAdsConfig(doc.Root(), config);
  return config;
}

TEST(SimulatedAdConfigTest, DefaultsFillEveryLoadAfterOneSecondAndNeverFailADisplay) {
  Platform::LogCapture log;
  const auto config = Read("{}");
  EXPECT_EQ(config.initSeconds, 1.0);
  EXPECT_EQ(config.rewardSeconds, 5.0);
  for (auto format : kFormats) {
    EXPECT_EQ(config.fill.Of(format), 1.0);
    EXPECT_EQ(config.loadSeconds.Of(format), 1.0);
    EXPECT_EQ(config.displayFailure.Of(format), 0.0);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SimulatedAdConfigTest, OneNumberServesEveryFormatAndAnObjectSetsSomeOfThem) {
  const auto config = Read(R"({
    "initSeconds": 0.5, "rewardSeconds": 3,
    "fill": 0.25,
    "loadSeconds": {"interstitial": 2, "native": 0},
    "displayFailure": {"rewarded": 1}
  })");
  EXPECT_EQ(config.initSeconds, 0.5);
  EXPECT_EQ(config.rewardSeconds, 3.0);
  EXPECT_EQ(config.fill.Of(SimulatedAdFormat::Banner), 0.25);
  EXPECT_EQ(config.fill.Of(SimulatedAdFormat::Native), 0.25);
  EXPECT_EQ(config.loadSeconds.Of(SimulatedAdFormat::Interstitial), 2.0);
  EXPECT_EQ(config.loadSeconds.Of(SimulatedAdFormat::Native), 0.0);
  EXPECT_EQ(config.loadSeconds.Of(SimulatedAdFormat::Rewarded), 1.0) << "unset: default";
  EXPECT_EQ(config.displayFailure.Of(SimulatedAdFormat::Rewarded), 1.0);
  EXPECT_EQ(config.displayFailure.Of(SimulatedAdFormat::AppOpen), 0.0);
}

TEST(SimulatedAdConfigTest, AnObjectOverAnEarlierFileKeepsTheFormatsItDoesNotName) {
  const auto config = Read(R"({"fill": {"interstitial": 0}})", Read(R"({"fill": 0.5})"));
  EXPECT_EQ(config.fill.Of(SimulatedAdFormat::Interstitial), 0.0);
  EXPECT_EQ(config.fill.Of(SimulatedAdFormat::Banner), 0.5);
}

TEST(SimulatedAdConfigTest, ABadValueIsRefusedOnceNamingTheKeyAndWhatWasExpected) {
  struct Row {
    const char* json;
    const char* key;
    const char* expected;
  };
  const Row rows[] = {
      {R"({"initSeconds": "soon"})", "initSeconds", "seconds from 0 to 3600"},
      {R"({"rewardSeconds": -1})", "rewardSeconds", "seconds from 0 to 3600"},
      {R"({"fill": 2})", "fill", "from 0 to 1"},
      {R"({"fill": "high"})", "fill", "or an object"},
      {R"({"fill": [1]})", "fill", "or an object"},
      {R"({"loadSeconds": {"banner": "x"}})", "loadSeconds.banner", "seconds"},
      {R"({"loadSeconds": 1e30})", "loadSeconds", "seconds from 0 to 3600"},
      {R"({"displayFailure": {"appOpen": -0.5}})", "displayFailure.appOpen", "from 0 to 1"},
  };
  for (const auto& row : rows) {
    Platform::LogCapture log;
    try {
      Read(row.json);
      ADD_FAILURE() << "accepted " << row.json;
    } catch (const Platform::JsonError& e) {
      EXPECT_EQ(e.keyPath(), row.key) << row.json;
      EXPECT_NE(e.problem().find(row.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("sim.json: line 1: "), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Lines().empty()) << "refused, not warned: " << row.json;
  }
}

}  // namespace
