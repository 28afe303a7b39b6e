#include "ads/utilities.h"

#include <gtest/gtest.h>

#include "support/scripted_random.h"

namespace {

using Template_28::Ads::Utilities;

TEST(UtilitiesTest, CheckChanceIsTrueWhenTheDrawIsAtMostTheChance) {
  struct Row {
    float chance;
    float draw;
    bool expected;
  };
  const Row rows[] = {
      {0.8f, 0.0f, true}, {0.8f, 0.8f, true}, {0.8f, 0.80001f, false}, {0.8f, 1.0f, false},
      {1.0f, 1.0f, true}, {0.0f, 0.0f, true}, {0.0f, 1e-7f, false},    {0.5f, 0.25f, true},
  };
  for (const auto& row : rows) {
    Template_28::Testing::ScriptedRandom random({row.draw});
    EXPECT_EQ(Utilities::CheckChance(row.chance, random), row.expected)
        << "chance " << row.chance << " draw " << row.draw;
    EXPECT_EQ(random.Draws(), 1);
  }
}

TEST(UtilitiesTest, RetryDelayDoublesUpToSixtyFourSeconds) {
  const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (int failures = 1; failures <= 8; ++failures) {
    EXPECT_EQ(Utilities::RetryDelay(failures), expected[failures - 1]) << failures;
  }
  EXPECT_EQ(Utilities::RetryDelay(1000), 64);
}

TEST(UtilitiesTest, NumberTextIsTheShortestPlainDecimal) {
  EXPECT_EQ(Utilities::NumberText(5.0), "5");
  EXPECT_EQ(Utilities::NumberText(2.5), "2.5");
  EXPECT_EQ(Utilities::NumberText(-3600.0), "-3600");
  EXPECT_EQ(Utilities::NumberText(0.1), "0.1");
  EXPECT_EQ(Utilities::NumberText(0.1f), "0.1");
  EXPECT_EQ(Utilities::NumberText(1e-5), "0.00001");
}

}  // namespace
