#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "backends/sdl/sdl_cursor.h"
#include "backends/sdl/sdl_render_device.h"
#include "backends/sdl/sdl_test_pixels.h"
#include "backends/sdl/x11_desktop.h"
#include "support/x_cover_window.h"
#include "support/x_server.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Platform::Color;
using Platform::PixelBox;
using Platform::Sdl::SdlRenderDevice;
using SdlTest::Pixels;

using TestSupport::kXvfb;
using TestSupport::XServer;

// The same small scene for both outputs: panels, a card, text, a scaled
// picture and a clipped strip.
void DrawScene(SdlRenderDevice& device, const std::string& picture) {
  device.BeginFrame(Color::Hex(0x141821));
  device.FillRect({0, 0, 240, 40}, Color::Hex(0x1F2533));
  device.DrawText("Mods", {24, true}, 90, 6, Color::Hex(0xF4F6FA));
  device.FillRoundedRect({12, 52, 216, 70}, 16, Color::Hex(0x2A3244));
  device.DrawImage(picture, {20, 60, 54, 54}, {1, 1, 1, 1});
  device.DrawText("Sky Castle", {18, false}, 84, 66, Color::Hex(0xA9B3C6));
  device.PushClip({12, 132, 100, 30});
  device.FillRoundedRect({12, 132, 216, 40}, 20, Color::Hex(0x5FBF4A));
  device.PopClip();
  device.FillRect({120, 140, 100, 30}, Color::Hex(0xF2B33D, 0.5f));
  device.EndFrame();
}

// The X and GL client libraries SDL loads keep allocations for the life of the
// process and are unloaded before the leak check runs; they are not ours.
void IgnoreDriverLeaks(bool ignore) {
#if defined(__SANITIZE_ADDRESS__)
  if (ignore) {
    __lsan_disable();
  } else {
    __lsan_enable();
  }
#endif
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      if (!std::filesystem::exists(kXvfb)) GTEST_SKIP() << "no DISPLAY and no " << kXvfb;
      auto started = server.Start();
      ASSERT_TRUE(started.has_value()) << "Xvfb did not start";
      displayEnv.emplace("DISPLAY", started->c_str());
      driverEnv.emplace("SDL_VIDEODRIVER", "x11");
    }
    ASSERT_TRUE(SdlTest::WritePng(picture, 8, 8, [](int x, int y) {
      return ((x + y) % 2 == 0) ? 0xFFF2B33Du : 0xFF5FBF4Au;
    }));
  }

  void TearDown() override {
    window.reset();
    if (ignoringLeaks) IgnoreDriverLeaks(false);
    server.Stop();
  }

  // The driver also allocates while drawing (llvmpipe compiles shaders), so
  // leaks are ignored for the window's whole life. The drawing code is the
  // one the offscreen tests check under the leak checker.
  std::unique_ptr<SdlRenderDevice> OpenWindow(int width, int height) {
    IgnoreDriverLeaks(true);
    ignoringLeaks = true;
    return SdlRenderDevice::CreateWindowed("Addon Shelf test", width, height);
  }

  bool ignoringLeaks = false;

  XServer server;
  std::optional<SdlTest::ScopedEnv> displayEnv;
  std::optional<SdlTest::ScopedEnv> driverEnv;
  SdlTest::ScratchDir scratch;
  std::string picture = scratch.File("picture.png");
  std::unique_ptr<SdlRenderDevice> window;
};

TEST_F(SdlWindowTest, TheWindowShowsWhatOffscreenRenderingDraws) {
  window = OpenWindow(240, 180);
  ASSERT_FALSE(window->IsOffscreen());
  const int w = window->OutputWidth(), h = window->OutputHeight();
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  auto offscreen = SdlRenderDevice::CreateOffscreen(w, h);

  window->CaptureNextFrame();
  DrawScene(*window, picture);
  DrawScene(*offscreen, picture);
  ASSERT_TRUE(window->SaveScreenshot(scratch.File("window.png")));
  ASSERT_TRUE(offscreen->SaveScreenshot(scratch.File("offscreen.png")));
  Pixels a = SdlTest::ReadPng(scratch.File("window.png"));
  Pixels b = SdlTest::ReadPng(scratch.File("offscreen.png"));
  ASSERT_EQ(a.width, w);
  ASSERT_EQ(a.height, h);
  ASSERT_EQ(b.width, w);

  // Renderers differ in filtering and rounding, so edges may differ a little;
  // shapes, colours and text must not.
  long far = 0, total = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int d = a.At(x, y).DistanceTo(b.At(x, y));
      total += d;
      far += d > 48;
    }
  }
  double pixels = static_cast<double>(w) * h;
  EXPECT_LE(far / pixels, 0.005) << far << " pixels differ much";
  EXPECT_LE(total / pixels, 2.0);
  EXPECT_LE(a.At(20, 140).DistanceTo(SdlTest::Rgba{0x5F, 0xBF, 0x4A}), 2) << "the clipped strip";
  EXPECT_LE(a.At(115, 150).DistanceTo(SdlTest::Rgba{0x14, 0x18, 0x21}), 2) << "clipped away";

  // Frames go straight to the window: one is kept only when asked for, and
  // only until the next frame or the screenshot that reads it.
  EXPECT_FALSE(window->SaveScreenshot(scratch.File("read-twice.png")));
  window->BeginFrame(Color::Hex(0x5FBF4A));
  window->EndFrame();
  EXPECT_FALSE(window->SaveScreenshot(scratch.File("not-asked.png")));
  window->CaptureNextFrame();
  window->BeginFrame(Color::Hex(0xF2B33D));
  window->EndFrame();
  window->BeginFrame(Color::Hex(0x5FBF4A));
  window->EndFrame();
  EXPECT_FALSE(window->SaveScreenshot(scratch.File("stale.png")));

  window->CaptureNextFrame();
  window->BeginFrame(Color::Hex(0xE5534B));
  window->EndFrame();
  ASSERT_TRUE(window->SaveScreenshot(scratch.File("second.png")));
  Pixels second = SdlTest::ReadPng(scratch.File("second.png"));
  EXPECT_LE(second.At(w / 2, h / 2).DistanceTo(SdlTest::Rgba{0xE5, 0x53, 0x4B}), 1);
}

TEST_F(SdlWindowTest, TheWindowKeepsItsMinimumSizeAndShowsTheAppsIcon) {
  window = OpenWindow(200, 300);
  SDL_Window* w = window->window();
  ASSERT_NE(w, nullptr);
  int minW = 0, minH = 0;
  SDL_GetWindowMinimumSize(w, &minW, &minH);
  EXPECT_EQ(minW, SdlRenderDevice::kMinWindowWidth);
  EXPECT_EQ(minH, SdlRenderDevice::kMinWindowHeight);
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_GE(width, 360) << "asked smaller than the minimum";
  EXPECT_GE(height, 640);
  SDL_SetWindowSize(w, 100, 100);
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_GE(width, 360) << "resized below the minimum";
  EXPECT_GE(height, 640);

  EXPECT_TRUE(window->SetWindowIcon(std::string(ADDONSHELF_SOURCE_DIR) + "/assets/ui/logo.png"));
  EXPECT_FALSE(window->SetWindowIcon(scratch.File("missing.png")));
  auto offscreen = SdlRenderDevice::CreateOffscreen(10, 10);
  EXPECT_FALSE(
      offscreen->SetWindowIcon(std::string(ADDONSHELF_SOURCE_DIR) + "/assets/ui/logo.png"));
}

TEST_F(SdlWindowTest, TheCursorTurnsToTheSystemHandAndBack) {
  window = OpenWindow(360, 640);
  Platform::Sdl::SdlCursor cursor;
  SDL_Cursor* arrow = SDL_GetCursor();
  cursor.Show(Platform::CursorShape::Hand);
  EXPECT_EQ(cursor.shown(), Platform::CursorShape::Hand);
  SDL_Cursor* hand = SDL_GetCursor();
  EXPECT_NE(hand, arrow);
  cursor.Show(Platform::CursorShape::Hand);
  EXPECT_EQ(SDL_GetCursor(), hand) << "no change for the same shape";
  cursor.Show(Platform::CursorShape::Arrow);
  EXPECT_EQ(cursor.shown(), Platform::CursorShape::Arrow);
  EXPECT_NE(SDL_GetCursor(), hand);
}

// A window another one covers wholly is told so (nothing needs drawing),
// and told again once it shows.
TEST_F(SdlWindowTest, ACoverWatchTellsWhenAnotherWindowHidesThisOneWholly) {
  window = OpenWindow(240, 180);
  Platform::Sdl::X11::CoverWatch watch(window->window());
  TestSupport::XCoverWindow other;
  ASSERT_TRUE(other.Connected());
  // The server's notices come on a connection of their own; a generous guard
  // so a lost one fails the test instead of hanging it, not a timing bound.
  const auto becomes = [&](bool covered) {
    for (int i = 0; i < 1000; ++i) {
      if (watch.Covered() == covered) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  EXPECT_TRUE(becomes(false));
  other.Show(0, 0, 4000, 4000);
  EXPECT_TRUE(becomes(true)) << "a window over the whole screen covers it";
  other.Hide();
  EXPECT_TRUE(becomes(false)) << "uncovered again";
  // Covering a part only leaves it to be drawn.
  other.Show(0, 0, 20, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(watch.Covered());
}

}  // namespace
