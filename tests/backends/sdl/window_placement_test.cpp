#include "backends/sdl/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sdl_context.h"
#include "backends/sdl/x11_desktop.h"

namespace {

using Platform::Sdl::DisplayArea;
using Platform::Sdl::PlacementRequest;
using Platform::Sdl::ScreenRect;
using Platform::Sdl::WindowGeometry;

DisplayArea Screen(int width, int height, float density = 1, int x = 0, int y = 0) {
  return DisplayArea{ScreenRect{x, y, width, height}, density};
}

std::string Text(const ScreenRect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
         "+" + std::to_string(r.y);
}

// A new window is the phone shape at the display's density, shrunk in its
// shape where the display is too small, never under the minimum, centred
// with room above it for a title bar.
TEST(WindowPlacement, ANewWindowFitsTheDisplayItOpensOn) {
  struct Case {
    const char* what;
    DisplayArea display;
    ScreenRect expected;
    int minWidth, minHeight;
  };
  const Case cases[] = {
      {"a laptop's 1366 x 768", Screen(1366, 768), {480, 40, 405, 720}, 360, 640},
      {"1366 x 768 under a 28-pixel panel",
       Screen(1366, 740, 1, 0, 28),
       {488, 68, 389, 692},
       360,
       640},
      {"1280 x 800", Screen(1280, 800), {428, 40, 423, 752}, 360, 640},
      {"1440 x 900", Screen(1440, 900), {480, 40, 479, 852}, 360, 640},
      {"full HD", Screen(1920, 1080), {690, 76, 540, 960}, 360, 640},
      {"4K at 96 dpi", Screen(3840, 2160), {1650, 616, 540, 960}, 360, 640},
      {"4K at 192 dpi", Screen(3840, 2160, 2), {1380, 152, 1080, 1920}, 720, 1280},
      {"4K at 144 dpi", Screen(3840, 2160, 1.5f), {1515, 384, 810, 1440}, 540, 960},
      {"a netbook smaller than the minimum", Screen(1024, 600), {332, 40, 360, 640}, 360, 640},
      {"the second monitor of a pair",
       Screen(1920, 1080, 1, 1920, 0),
       {2610, 76, 540, 960},
       360,
       640},
  };
  for (const Case& c : cases) {
    const auto placement = Platform::Sdl::PlaceWindow({c.display}, PlacementRequest{});
    EXPECT_EQ(Text(placement.rect), Text(c.expected)) << c.what;
    EXPECT_EQ(placement.minWidth, c.minWidth) << c.what;
    EXPECT_EQ(placement.minHeight, c.minHeight) << c.what;
    EXPECT_FALSE(placement.maximized) << c.what;
    EXPECT_EQ(placement.warning, "") << c.what;
    // Whatever fits: the whole window and its title bar are on the display.
    const ScreenRect withFrame{placement.rect.x - 8, placement.rect.y - 40,
                               placement.rect.width + 16, placement.rect.height + 48};
    if (c.display.usable.height >= 640 + 48) {
      EXPECT_TRUE(c.display.usable.Contains(withFrame)) << c.what << ": " << Text(withFrame);
    }
  }
}

// The last place is taken again while it lies on a connected display; one
// that does not (a monitor unplugged, a smaller screen, a window too small to
// read) is dropped with one warning, and the window opens as a new one would.
TEST(WindowPlacement, AStoredPlaceIsRestoredOnlyWhileItFitsAConnectedDisplay) {
  const std::vector<DisplayArea> pair = {Screen(1920, 1080), Screen(1280, 1024, 1, 1920, 0)};
  struct Case {
    const char* what;
    WindowGeometry stored;
    bool restored;
  };
  const Case cases[] = {
      {"on the first display", {{100, 80, 600, 900}, false}, true},
      {"maximised on the second", {{2000, 50, 500, 900}, true}, true},
      {"across both displays", {{1700, 50, 500, 900}, false}, false},
      {"on a display since unplugged", {{3400, 50, 500, 900}, false}, false},
      {"above the top", {{100, -20, 500, 900}, false}, false},
      {"taller than any display", {{100, 0, 500, 1200}, false}, false},
      {"below the legible minimum", {{100, 80, 200, 300}, false}, false},
  };
  for (const Case& c : cases) {
    PlacementRequest request;
    request.stored = c.stored;
    const auto placement = Platform::Sdl::PlaceWindow(pair, request);
    if (c.restored) {
      EXPECT_EQ(Text(placement.rect), Text(c.stored.rect)) << c.what;
      EXPECT_EQ(placement.maximized, c.stored.maximized) << c.what;
      EXPECT_EQ(placement.warning, "") << c.what;
      EXPECT_LE(placement.minWidth, c.stored.rect.width) << c.what;
    } else {
      const auto fresh = Platform::Sdl::PlaceWindow(pair, PlacementRequest{});
      EXPECT_EQ(Text(placement.rect), Text(fresh.rect)) << c.what;
      EXPECT_FALSE(placement.maximized) << c.what;
      EXPECT_NE(placement.warning.find("fits no connected display"), std::string::npos) << c.what;
    }
  }
}

// A size from the command line is honoured even beyond the display, placed
// so that its title bar is on it.
TEST(WindowPlacement, ASizeFromTheCommandLineWinsAndKeepsItsTitleBarOnTheDisplay) {
  struct Case {
    int width, height;
    ScreenRect expected;
  };
  const Case cases[] = {
      {540, 960, {413, 40, 540, 960}},    // taller than the screen: hangs off the bottom
      {2000, 1000, {8, 40, 2000, 1000}},  // larger both ways
      {400, 400, {483, 200, 400, 400}},   // smaller than the minimum: as asked
  };
  for (const Case& c : cases) {
    PlacementRequest request;
    request.width = c.width;
    request.height = c.height;
    request.stored = WindowGeometry{{10, 10, 600, 700}, true};
    const auto placement = Platform::Sdl::PlaceWindow({Screen(1366, 768)}, request);
    EXPECT_EQ(Text(placement.rect), Text(c.expected));
    EXPECT_FALSE(placement.maximized);
    EXPECT_LE(placement.minWidth, c.width);
    EXPECT_LE(placement.minHeight, c.height);
  }
}

TEST(WindowPlacement, TheGeometryFileRoundTripsAndDamagedTextIsRefused) {
  const WindowGeometry geometry{{-1200, 30, 800, 1000}, true};
  const auto back = Platform::Sdl::ParseGeometry(Platform::Sdl::FormatGeometry(geometry));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->rect, geometry.rect);
  EXPECT_TRUE(back->maximized);

  const char* damaged[] = {
      "",
      "{",
      "[1, 2, 3, 4]",
      R"({"x": 1, "y": 2, "width": 3})",
      R"({"x": 1, "y": 2, "width": 3, "height": 4})",
      R"({"x": 1, "y": 2, "width": 0, "height": 4, "maximized": false})",
      R"({"x": 1, "y": 2, "width": -3, "height": 4, "maximized": false})",
      R"({"x": 1.5, "y": 2, "width": 3, "height": 4, "maximized": false})",
      R"({"x": "1", "y": 2, "width": 3, "height": 4, "maximized": false})",
      R"({"x": 1, "y": 2, "width": 3, "height": 4, "maximized": "yes"})",
      R"({"x": 1, "y": 2, "width": 99999999999, "height": 4, "maximized": false})",
  };
  for (const char* text : damaged) {
    EXPECT_FALSE(Platform::Sdl::ParseGeometry(text).has_value()) << text;
  }
}

TEST(X11Desktop, TheDensityComesFromXftDpiToTheNearestQuarter) {
  struct Case {
    const char* resources;
    std::optional<float> dpi;
  };
  const Case cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xcursor.size: 24\nXft.dpi: 144\nXft.antialias: 1\n", 144},
      {"Xft.dpi:96", 96},
      {"Xft.dpi: 120\nXft.dpi: 192\n", 192},  // the last one counts
      {"Xft.dpi: big\n", std::nullopt},
      {"Xft.dpi: -96\n", std::nullopt},
      {"Xft.dpi: 0\n", std::nullopt},
      {"Xft.dpix: 192\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Platform::Sdl::X11::XftDpiOf(c.resources), c.dpi) << c.resources;
  }
  const std::pair<float, float> densities[] = {{96, 1},      {192, 2},     {144, 1.5f},
                                               {120, 1.25f}, {110, 1.25f}, {100, 1},
                                               {72, 1},      {500, 4},     {0, 1}};
  for (const auto& [dpi, density] : densities) {
    EXPECT_EQ(Platform::Sdl::X11::DensityOfDpi(dpi), density) << dpi;
  }
}

TEST(X11Desktop, TheStartupRemoveMessageQuotesWhatTheProtocolAsks) {
  EXPECT_EQ(Platform::Sdl::X11::StartupRemoveMessage("launcher-42_TIME1234"),
            "remove: ID=launcher-42_TIME1234");
  EXPECT_EQ(Platform::Sdl::X11::StartupRemoveMessage(R"(a b"c\d)"), R"(remove: ID="a b\"c\\d")");
}

// What a windowed start says when there is nothing to show a window on.
TEST(SdlContext, AWindowedStartWithoutADisplaySaysWhatIsMissingAndTheWaysOn) {
  struct Case {
    const char *driver, *display, *wayland, *chosen;
    const char* expected;  // a part of the line; null: no complaint
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {nullptr, "", "", nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {nullptr, ":0", nullptr, nullptr, nullptr},
      {nullptr, nullptr, "wayland-0", nullptr, nullptr},
      {nullptr, ":7", nullptr, "x11", nullptr},
      {nullptr, ":7", nullptr, "offscreen", "cannot open the display (DISPLAY=:7)"},
      {nullptr, ":7", "wayland-1", "dummy", "(DISPLAY=:7, WAYLAND_DISPLAY=wayland-1)"},
      {"offscreen", nullptr, nullptr, "offscreen", nullptr},  // asked for by name
      {"dummy", nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const std::string line =
        Platform::Sdl::MissingDisplay(c.driver, c.display, c.wayland, c.chosen);
    if (!c.expected) {
      EXPECT_EQ(line, "");
      continue;
    }
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    EXPECT_NE(line.find("desktop session"), std::string::npos) << line;
    EXPECT_NE(line.find("--headless"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

}  // namespace
