#include "backends/sdl/sdl_screen_metrics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/sdl/sdl_render_device.h"

namespace {

using Platform::PixelRect;
using Platform::Sdl::ParseSafeArea;

void ExpectRect(const PixelRect& got, const PixelRect& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.width, want.width);
  EXPECT_FLOAT_EQ(got.height, want.height);
}

TEST(ParseSafeAreaTest, AcceptsFourNonNegativeNumbersWithAPositiveSize) {
  struct Case {
    std::string text;
    std::optional<PixelRect> expected;
  };
  const Case cases[] = {
      {"0,0,1080,1920", PixelRect{0, 0, 1080, 1920}},
      {"0,100,1080,2200", PixelRect{0, 100, 1080, 2200}},
      {" 12 , 34 ,56, 78 ", PixelRect{12, 34, 56, 78}},
      {"0.5,1.25,100,200.5", PixelRect{0.5f, 1.25f, 100, 200.5f}},
      {"", std::nullopt},
      {"0,0,1080", std::nullopt},
      {"0,0,1080,1920,5", std::nullopt},
      {"0,0,1080,1920,", std::nullopt},
      {",0,1080,1920", std::nullopt},
      {"-1,0,1080,1920", std::nullopt},
      {"+1,0,1080,1920", std::nullopt},
      {"0,0,0,1920", std::nullopt},
      {"0,0,1080,0", std::nullopt},
      {"0,0,1080,1920px", std::nullopt},
      {"a,b,c,d", std::nullopt},
      {"0;0;1080;1920", std::nullopt},
      {"0,0,1e3,1920", std::nullopt},
      {"0,0,inf,1920", std::nullopt},
      {"0,0,nan,1920", std::nullopt},
      {"0,0,10 80,1920", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    auto parsed = ParseSafeArea(c.text);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) ExpectRect(*parsed, *c.expected);
  }
}

TEST(SdlScreenMetricsTest, ReportsTheOutputAndASafeAreaCutToIt) {
  auto device = Platform::Sdl::SdlRenderDevice::CreateOffscreen(1080, 2400);
  Platform::Sdl::SdlScreenMetrics metrics(*device);
  EXPECT_EQ(metrics.Width(), 1080);
  EXPECT_EQ(metrics.Height(), 2400);

  struct Case {
    const char* name;
    std::optional<PixelRect> set;
    PixelRect expected;
  };
  const Case cases[] = {
      {"nothing set: the whole output", std::nullopt, {0, 0, 1080, 2400}},
      {"a top inset", PixelRect{0, 0, 1080, 2300}, {0, 0, 1080, 2300}},
      {"insets on every side", PixelRect{10, 20, 1000, 2000}, {10, 20, 1000, 2000}},
      {"reaching past the output", PixelRect{40, 100, 2000, 4000}, {40, 100, 1040, 2300}},
      {"entirely outside: the whole output", PixelRect{5000, 0, 10, 10}, {0, 0, 1080, 2400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    metrics.SetSafeArea(c.set);
    ExpectRect(metrics.SafeArea(), c.expected);
  }
}

}  // namespace
