#include "backends/sdl/sdl_render_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_test_pixels.h"
#include "engine/log.h"
#include "engine/png_header.h"

namespace {

using Platform::Color;
using Platform::FontStyle;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::PixelBox;
using Platform::Sdl::RenderOptions;
using Platform::Sdl::SdlRenderDevice;
using SdlTest::Pixels;
using SdlTest::Rgba;

constexpr Color kBackground = Color::Hex(0x141821);
const Rgba kBg{0x14, 0x18, 0x21};
const Rgba kWhite{255, 255, 255};
const Rgba kBlack{0, 0, 0};

int ErrorsNaming(const LogCapture& capture, const std::string& fragment) {
  int n = 0;
  for (const auto& line : capture.Lines()) {
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

// 4 x 4 picture in quadrants: red, green / blue, white.
std::uint32_t Quadrants(int x, int y) {
  if (y < 2) return x < 2 ? 0xFFFF0000u : 0xFF00FF00u;
  return x < 2 ? 0xFF0000FFu : 0xFFFFFFFFu;
}

class SdlRenderDeviceTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 120;

  void SetUp() override { device = SdlRenderDevice::CreateOffscreen(kWidth, kHeight); }

  // Draws one frame and returns it as read back from the saved PNG.
  Pixels Frame(const std::function<void()>& draw, Color clear = kBackground) {
    device->BeginFrame(clear);
    draw();
    device->EndFrame();
    std::string path = scratch.File("frame" + std::to_string(++frames) + ".png");
    EXPECT_TRUE(device->SaveScreenshot(path));
    return SdlTest::ReadPng(path);
  }

  void ExpectColour(const Pixels& p, int x, int y, Rgba want, int tolerance, const char* what) {
    Rgba got = p.At(x, y);
    EXPECT_LE(got.DistanceTo(want), tolerance)
        << what << " at (" << x << "," << y << "): got " << got.r << "," << got.g << "," << got.b
        << " want " << want.r << "," << want.g << "," << want.b;
  }

  SdlTest::ScratchDir scratch;
  std::unique_ptr<SdlRenderDevice> device;
  int frames = 0;
};

TEST_F(SdlRenderDeviceTest, OffscreenOutputHasTheRequestedSize) {
  EXPECT_EQ(device->OutputWidth(), kWidth);
  EXPECT_EQ(device->OutputHeight(), kHeight);
  EXPECT_TRUE(device->IsOffscreen());
  Pixels p = Frame([] {});
  EXPECT_EQ(p.width, kWidth);
  EXPECT_EQ(p.height, kHeight);
  ExpectColour(p, 0, 0, kBg, 0, "cleared");
  ExpectColour(p, kWidth - 1, kHeight - 1, kBg, 0, "cleared");
}

TEST_F(SdlRenderDeviceTest, FillRectCoversItsSnappedBoxAndBlendsAlpha) {
  struct Case {
    const char* name;
    PixelBox box;
    Color color;
    std::vector<std::pair<int, int>> inside;
    std::vector<std::pair<int, int>> outside;
    Rgba expected;
  };
  const Case cases[] = {
      {"opaque",
       {10, 10, 50, 30},
       Color::Hex(0x5FBF4A),
       {{10, 10}, {59, 39}, {30, 20}},
       {{9, 10}, {60, 10}, {10, 9}, {10, 40}},
       Rgba{0x5F, 0xBF, 0x4A}},
      {"half alpha over background",
       {100, 10, 20, 20},
       Color{1, 1, 1, 0.5f},
       {{100, 10}, {119, 29}},
       {{120, 10}, {99, 29}},
       Rgba{(255 + 0x14) / 2, (255 + 0x18) / 2, (255 + 0x21) / 2}},
      {"fractional edges round to the nearest pixel",
       {10.4f, 60.6f, 9.2f, 2.0f},
       Color::Hex(0xF2B33D),
       {{10, 61}, {19, 62}},
       {{9, 61}, {20, 61}, {10, 60}, {10, 63}},
       Rgba{0xF2, 0xB3, 0x3D}},
      {"hairline keeps one pixel",
       {30.2f, 90.2f, 20, 0.2f},
       Color::Hex(0xE5534B),
       {{30, 90}, {49, 90}},
       {{30, 89}, {30, 91}},
       Rgba{0xE5, 0x53, 0x4B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels p = Frame([&] { device->FillRect(c.box, c.color); });
    for (auto [x, y] : c.inside) ExpectColour(p, x, y, c.expected, 2, "inside");
    for (auto [x, y] : c.outside) ExpectColour(p, x, y, kBg, 0, "outside");
  }
}

TEST_F(SdlRenderDeviceTest, RoundedRectHasSmoothSymmetricCornersAndAFullBody) {
  const PixelBox box{20, 20, 100, 60};
  const int r = 20;
  Pixels p = Frame([&] { device->FillRoundedRect(box, r, Color{1, 1, 1, 1}); }, Color{0, 0, 0, 1});

  // Corner pixels stay background; edges between corners and the body are full.
  for (auto [x, y] : {std::pair{20, 20}, {119, 20}, {20, 79}, {119, 79}, {21, 21}}) {
    ExpectColour(p, x, y, kBlack, 0, "corner");
  }
  for (auto [x, y] : {std::pair{70, 50}, {20, 50}, {119, 50}, {70, 20}, {70, 79}, {40, 40}}) {
    ExpectColour(p, x, y, kWhite, 0, "body");
  }
  ExpectColour(p, 19, 50, kBlack, 0, "left of the box");
  ExpectColour(p, 120, 50, kBlack, 0, "right of the box");

  // The arc is antialiased: many corner pixels are partly covered.
  int partial = 0;
  for (int y = 0; y < r; ++y) {
    for (int x = 0; x < r; ++x) {
      int v = p.At(20 + x, 20 + y).r;
      if (v > 20 && v < 235) ++partial;
    }
  }
  EXPECT_GE(partial, 15);

  // All four corners are mirror images of each other.
  for (int y = 0; y < r; ++y) {
    for (int x = 0; x < r; ++x) {
      Rgba tl = p.At(20 + x, 20 + y);
      ASSERT_LE(tl.DistanceTo(p.At(119 - x, 20 + y)), 1) << x << "," << y;
      ASSERT_LE(tl.DistanceTo(p.At(20 + x, 79 - y)), 1) << x << "," << y;
      ASSERT_LE(tl.DistanceTo(p.At(119 - x, 79 - y)), 1) << x << "," << y;
    }
  }
}

TEST_F(SdlRenderDeviceTest, RoundedRectRadiusIsLimitedToHalfTheShorterSideAndAlphaBlends) {
  Pixels p = Frame([&] {
    device->FillRoundedRect({20, 90, 100, 20}, 1000, Color{1, 1, 1, 1});  // a pill
    device->FillRoundedRect({140, 20, 40, 40}, 8, Color{1, 1, 1, 0.5f});
    device->FillRoundedRect({140, 80, 40, 30}, 0, Color::Hex(0x5FBF4A));
    device->FillRoundedRect({20, 20, 60, 50}, 10, Color::Hex(0xF2B33D));
  });
  // The corners carry the fill's colour: full inside the arc, a blend with
  // the background on it.
  ExpectColour(p, 29, 29, Rgba{0xF2, 0xB3, 0x3D}, 0, "corner inside the arc");
  Rgba edge = p.At(22, 23);
  EXPECT_GT(edge.r, kBg.r + 10) << "partly covered";
  EXPECT_LT(edge.r, 0xF2 - 10) << "partly covered";
  EXPECT_GT(edge.r - kBg.r, edge.b - kBg.b) << "blends towards gold";
  ExpectColour(p, 20, 90, kBg, 0, "pill corner");
  ExpectColour(p, 70, 100, kWhite, 0, "pill middle");
  EXPECT_GE(p.At(21, 100).r, 200) << "the pill's round end reaches the box's side";
  ExpectColour(p, 160, 40, Rgba{(255 + 0x14) / 2, (255 + 0x18) / 2, (255 + 0x21) / 2}, 2,
               "half alpha body");
  ExpectColour(p, 140, 20, kBg, 0, "half alpha corner");
  ExpectColour(p, 140, 80, Rgba{0x5F, 0xBF, 0x4A}, 0, "no radius is a plain rect");
}

TEST_F(SdlRenderDeviceTest, AnOutlineIsARingOfItsWidthWithRoundCornersAndAnOpenMiddle) {
  const PixelBox box{20, 20, 100, 60};
  Pixels p = Frame(
      [&] {
        device->StrokeRoundedRect(box, 16, 4, Color{1, 1, 1, 1});
      },
      Color{0, 0, 0, 1});
  for (auto [x, y] : {std::pair{70, 20}, {70, 23}, {70, 79}, {20, 50}, {119, 50}, {116, 50}}) {
    ExpectColour(p, x, y, kWhite, 0, "on the ring");
  }
  for (auto [x, y] : {std::pair{70, 24}, {70, 50}, {24, 50}, {115, 50}, {20, 20}, {119, 79}}) {
    ExpectColour(p, x, y, kBlack, 0, "inside the ring or outside its corner");
  }
  // The corner arc is a band too: on the diagonal it is lit, inside it dark.
  EXPECT_GT(p.At(25, 25).r, 100) << "the arc";
  ExpectColour(p, 32, 32, kBlack, 0, "inside the arc");
  // All four corners mirror each other.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(p.At(20 + x, 20 + y).r, p.At(119 - x, 79 - y).r) << x << "," << y;
    }
  }
}

TEST_F(SdlRenderDeviceTest, DrawImageScalesTintsCropsAndRotates) {
  const std::string png = scratch.File("quadrants.png");
  ASSERT_TRUE(SdlTest::WritePng(png, 4, 4, Quadrants));
  const Rgba red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  const PixelBox src{2, 0, 2, 2};

  struct Case {
    const char* name;
    Color tint;
    const PixelBox* src;
    float rotation;
    Rgba tl, tr, bl, br;
  };
  const Case cases[] = {
      {"as it is", {1, 1, 1, 1}, nullptr, 0, red, green, blue, kWhite},
      {"tinted red", {1, 0, 0, 1}, nullptr, 0, red, kBlack, kBlack, red},
      {"half transparent",
       {1, 1, 1, 0.5f},
       nullptr,
       0,
       Rgba{137, 12, 16},
       Rgba{10, 139, 16},
       Rgba{10, 12, 144},
       Rgba{137, 139, 144}},
      {"cropped to the green quadrant", {1, 1, 1, 1}, &src, 0, green, green, green, green},
      {"rotated half a turn", {1, 1, 1, 1}, nullptr, 180, kWhite, blue, green, red},
      {"rotated a quarter clockwise", {1, 1, 1, 1}, nullptr, 90, blue, red, kWhite, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels p = Frame([&] { device->DrawImage(png, {100, 20, 40, 40}, c.tint, c.src, c.rotation); });
    ExpectColour(p, 105, 25, c.tl, 6, "top left");
    ExpectColour(p, 134, 25, c.tr, 6, "top right");
    ExpectColour(p, 105, 54, c.bl, 6, "bottom left");
    ExpectColour(p, 134, 54, c.br, 6, "bottom right");
    ExpectColour(p, 99, 40, kBg, 0, "left of the picture");
    ExpectColour(p, 140, 40, kBg, 0, "right of the picture");
  }
}

TEST_F(SdlRenderDeviceTest, TransparentPixelsOfAPictureShowWhatLiesBeneath) {
  const std::string png = scratch.File("holes.png");
  ASSERT_TRUE(
      SdlTest::WritePng(png, 2, 1, [](int x, int) { return x == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu; }));
  Pixels p = Frame([&] { device->DrawImage(png, {0, 0, 2, 1}, {1, 1, 1, 1}); });
  ExpectColour(p, 0, 0, kBg, 0, "transparent pixel");
  ExpectColour(p, 1, 0, kWhite, 0, "opaque pixel");
}

TEST_F(SdlRenderDeviceTest, PicturesWithoutAlphaAreOpaqueAndStillFade) {
  // An RGB PNG, as the content tools write thumbnails.
  const std::string png = scratch.File("rgb.png");
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(rgb, nullptr);
  SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0x5F, 0xBF, 0x4A));
  ASSERT_EQ(IMG_SavePNG(rgb, png.c_str()), 0);
  SDL_FreeSurface(rgb);

  struct Case {
    const char* name;
    Color tint;
    float rotation;
    Rgba inside;
  };
  const Case cases[] = {
      {"opaque", {1, 1, 1, 1}, 0, Rgba{0x5F, 0xBF, 0x4A}},
      {"faded", {1, 1, 1, 0.5f}, 0, Rgba{(0x5F + 0x14) / 2, (0xBF + 0x18) / 2, (0x4A + 0x21) / 2}},
      {"rotated", {1, 1, 1, 1}, 45, Rgba{0x5F, 0xBF, 0x4A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels p = Frame([&] {
      device->DrawImage(png, {60, 20, 80, 80}, c.tint, nullptr, c.rotation);
    });
    ExpectColour(p, 100, 60, c.inside, 2, "middle");
    // Upright, the corner is covered; turned by 45 degrees it is not.
    ExpectColour(p, 61, 21, c.rotation == 0 ? c.inside : kBg, 2, "corner");
  }
}

TEST_F(SdlRenderDeviceTest, UnreadablePicturesDrawAPlaceholderAndAreReportedOnce) {
  // The first bytes of a real PNG: a valid header with nothing to decode.
  const std::string whole = scratch.File("whole.png");
  ASSERT_TRUE(SdlTest::WritePng(whole, 300, 200, [](int, int) { return 0xFF808080u; }));
  std::string headerBytes(33, '\0');
  std::ifstream(whole, std::ios::binary).read(headerBytes.data(), 33);

  struct Case {
    const char* name;
    std::string contents;  // empty: no file at all
    bool headerReadable;
  };
  const Case cases[] = {
      {"missing", "", false},
      {"not a picture", "this is not a picture", false},
      {"header only", headerBytes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = scratch.File(std::string(c.name) + ".png");
    if (!c.contents.empty()) std::ofstream(path, std::ios::binary) << c.contents;

    Platform::ImageInfo before = device->GetImageInfo(path);
    EXPECT_EQ(before.ok, c.headerReadable);
    if (c.headerReadable) {
      EXPECT_EQ(before.width, 300);
      EXPECT_EQ(before.height, 200);
    }

    LogCapture capture;
    Pixels first = Frame([&] { device->DrawImage(path, {20, 20, 64, 64}, {0, 0, 1, 1}); });
    Pixels second = Frame([&] { device->DrawImage(path, {20, 20, 64, 64}, {0, 0, 1, 1}); });
    EXPECT_EQ(ErrorsNaming(capture, path), 1);
    for (const Pixels* p : {&first, &second}) {
      // 32-pixel checks of 8 drawn at twice the size, with a cross; the tint
      // does not hide it.
      ExpectColour(*p, 30, 22, Rgba{255, 0, 255}, 0, "magenta check");
      ExpectColour(*p, 44, 22, Rgba{32, 32, 32}, 0, "dark check");
      ExpectColour(*p, 21, 21, kWhite, 0, "cross");
      ExpectColour(*p, 84, 22, kBg, 0, "outside");
    }
    EXPECT_FALSE(device->GetImageInfo(path).ok) << "known to be unreadable after a draw";
  }
}

// A picture wider than the decode bound is refused before decoding, however
// small its file: the placeholder and one warning, no error.
TEST_F(SdlRenderDeviceTest, APictureBeyondTheDecodeBoundShowsThePlaceholderWithOneWarning) {
  const std::string path = scratch.File("wide.png");
  ASSERT_TRUE(SdlTest::WritePng(path, Platform::PngHeader::kMaxSide + 1, 1,
                                [](int, int) { return 0xFF00FF00u; }));
  LogCapture capture;
  for (int i = 0; i < 2; ++i) {
    Pixels p = Frame([&] { device->DrawImage(path, {20, 20, 64, 64}, {1, 1, 1, 1}); });
    ExpectColour(p, 30, 22, Rgba{255, 0, 255}, 0, "placeholder's magenta check");
  }
  EXPECT_EQ(device->ImageDecodeCount(), 0);
  int warnings = 0;
  for (const auto& line : capture.Lines()) {
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
    if (line.level == LogLevel::Warning && line.text.find(path) != std::string::npos &&
        line.text.find("8193 x 1 pixels") != std::string::npos) {
      ++warnings;
    }
  }
  EXPECT_EQ(warnings, 1);
}

TEST_F(SdlRenderDeviceTest, APictureThatFailedIsLoadedOnceTheFileChanges) {
  const std::string path = scratch.File("late.png");
  LogCapture capture;
  Frame([&] { device->DrawImage(path, {0, 0, 8, 8}, {1, 1, 1, 1}); });
  ASSERT_TRUE(SdlTest::WritePng(path, 2, 2, [](int, int) { return 0xFF00FF00u; }));
  Pixels p = Frame([&] { device->DrawImage(path, {0, 0, 8, 8}, {1, 1, 1, 1}); });
  ExpectColour(p, 4, 4, Rgba{0, 255, 0}, 0, "the picture, now it exists");
  EXPECT_EQ(ErrorsNaming(capture, path), 1);
  EXPECT_EQ(device->GetImageInfo(path).width, 2);
}

TEST_F(SdlRenderDeviceTest, ImageInfoReadsTheHeaderWithoutDecoding) {
  const std::string png = scratch.File("big.png");
  ASSERT_TRUE(SdlTest::WritePng(png, 300, 200, [](int x, int y) { return 0xFF000000u | (x * y); }));
  const std::string text = scratch.File("notes.txt");
  std::ofstream(text) << "plain text, long enough to fill a PNG header's thirty-three bytes";

  Platform::ImageInfo info = device->GetImageInfo(png);
  EXPECT_TRUE(info.ok);
  EXPECT_EQ(info.width, 300);
  EXPECT_EQ(info.height, 200);
  EXPECT_EQ(device->ImageDecodeCount(), 0);
  EXPECT_EQ(device->ImageCacheStats().entries, 0u);
  EXPECT_FALSE(device->GetImageInfo(text).ok);
  EXPECT_FALSE(device->GetImageInfo(scratch.File("absent.png")).ok);
  EXPECT_FALSE(device->GetImageInfo("").ok);

  Frame([&] { device->DrawImage(png, {0, 0, 30, 20}, {1, 1, 1, 1}); });
  EXPECT_EQ(device->ImageDecodeCount(), 1);
  info = device->GetImageInfo(png);
  EXPECT_EQ(info.width, 300);
  EXPECT_EQ(info.height, 200);
}

TEST_F(SdlRenderDeviceTest, PicturesStayWithinTheBudget) {
  constexpr int kSide = 64;
  constexpr std::size_t kEach = kSide * kSide * 4;
  constexpr std::size_t kBudget = 5 * kEach;
  device->SetImageBudget(kBudget);
  std::vector<std::string> paths;
  for (int i = 0; i < 50; ++i) {
    paths.push_back(scratch.File("pic" + std::to_string(i) + ".png"));
    ASSERT_TRUE(SdlTest::WritePng(paths.back(), kSide, kSide,
                                  [i](int, int) { return 0xFF000000u | (i * 5000); }));
  }

  // A scrolling list: each frame shows a new picture and the previous one,
  // at their own size.
  for (int i = 0; i < 50; ++i) {
    Frame([&] {
      if (i > 0) device->DrawImage(paths[i - 1], {0, 0, kSide, kSide}, {1, 1, 1, 1});
      device->DrawImage(paths[i], {70, 0, kSide, kSide}, {1, 1, 1, 1});
    });
    ASSERT_LE(device->ImageCacheStats().residentBytes, kBudget) << "frame " << i;
  }
  auto stats = device->ImageCacheStats();
  EXPECT_EQ(device->ImageDecodeCount(), 50) << "the previous picture was still cached";
  EXPECT_LE(stats.peakBytes, kBudget);
  EXPECT_EQ(stats.entries, 5u);
  EXPECT_EQ(stats.evictions, 45);

  // A frame that needs more than the budget decodes each picture once, even
  // when drawn twice, and is trimmed back when it ends.
  long before = device->ImageDecodeCount();
  Frame([&] {
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 10; i < 18; ++i) {
        device->DrawImage(paths[i], {0, 0, kSide, kSide}, {1, 1, 1, 1});
      }
    }
  });
  EXPECT_EQ(device->ImageDecodeCount() - before, 8);
  EXPECT_LE(device->ImageCacheStats().residentBytes, kBudget);
}

// A picture drawn smaller than it is keeps no more pixels than it shows: it
// is halved as often as it stays at least the drawn size. Its size as a
// picture stays the file's.
TEST_F(SdlRenderDeviceTest, PicturesAreDecodedAtAboutTheSizeTheyAreDrawn) {
  const std::string png = scratch.File("wide.png");
  ASSERT_TRUE(SdlTest::WritePng(png, 128, 64, [](int x, int y) {
    return x < 64 ? (y < 32 ? 0xFFFF0000u : 0xFF0000FFu) : 0xFF00FF00u;
  }));
  struct Case {
    PixelBox box;
    int textureWidth, textureHeight;
  };
  const Case cases[] = {
      {{0, 0, 128, 64}, 128, 64}, {{0, 0, 100, 50}, 128, 64}, {{0, 0, 64, 32}, 64, 32},
      {{0, 0, 50, 10}, 64, 32},   {{0, 0, 30, 15}, 32, 16},   {{0, 0, 5, 5}, 16, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.box.width)) + " x " +
                 std::to_string(static_cast<int>(c.box.height)));
    device->SetImageBudget(0);  // empties the cache
    device->SetImageBudget(64 << 20);
    Pixels p = Frame([&] { device->DrawImage(png, c.box, {1, 1, 1, 1}); });
    EXPECT_EQ(device->ImageCacheStats().residentBytes,
              static_cast<std::size_t>(c.textureWidth) * c.textureHeight * 4);
    const int w = static_cast<int>(c.box.width), h = static_cast<int>(c.box.height);
    ExpectColour(p, w / 8, h / 8, Rgba{255, 0, 0}, 40, "red quadrant");
    ExpectColour(p, w / 8, h - 1 - h / 8, Rgba{0, 0, 255}, 40, "blue quadrant");
    ExpectColour(p, w - 1 - w / 8, h / 2, Rgba{0, 255, 0}, 40, "green half");
    EXPECT_EQ(device->GetImageInfo(png).width, 128);
    EXPECT_EQ(device->GetImageInfo(png).height, 64);
  }

  // Parts of a picture (nine slices) come from it at its own size.
  device->SetImageBudget(0);
  device->SetImageBudget(64 << 20);
  const PixelBox part{0, 0, 64, 32};
  Frame([&] { device->DrawImage(png, {0, 0, 16, 8}, {1, 1, 1, 1}, &part); });
  EXPECT_EQ(device->ImageCacheStats().residentBytes, 128u * 64u * 4u);

  // Averaged in premultiplied alpha: one red pixel among three clear ones is
  // a quarter-opaque red, not a dark one.
  const std::string dot = scratch.File("dot.png");
  ASSERT_TRUE(SdlTest::WritePng(
      dot, 2, 2, [](int x, int y) { return x == 0 && y == 0 ? 0xFFFF0000u : 0x00000000u; }));
  Pixels p = Frame([&] { device->DrawImage(dot, {10, 10, 1, 1}, {1, 1, 1, 1}); });
  const Rgba quarterRed{(255 + 3 * kBg.r) / 4, 3 * kBg.g / 4, 3 * kBg.b / 4};
  ExpectColour(p, 10, 10, quarterRed, 3, "a quarter-covered pixel");
}

TEST_F(SdlRenderDeviceTest, TextIsMeasuredAndDrawnInsideItsBox) {
  const FontStyle body{40, false};
  auto metrics = device->MeasureText("Install", body);
  auto bold = device->MeasureText("Install", FontStyle{40, true});
  auto empty = device->MeasureText("", body);
  EXPECT_GT(metrics.width, 60);
  EXPECT_GT(metrics.lineHeight, 40);
  EXPECT_LT(metrics.lineHeight, 60);
  EXPECT_GT(bold.width, metrics.width);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.lineHeight, metrics.lineHeight);

  Pixels p = Frame([&] { device->DrawText("Install", body, 10, 10, Color::Hex(0xF4F6FA)); });
  int lit = 0, minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (p.At(x, y).DistanceTo(kBg) < 60) continue;
      ++lit;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  EXPECT_GT(lit, 100);
  EXPECT_GE(minX, 10);
  EXPECT_LE(maxX, 10 + static_cast<int>(metrics.width));
  EXPECT_GE(minY, 10);
  EXPECT_LE(maxY, 10 + static_cast<int>(metrics.lineHeight));
  EXPECT_GT(maxX - minX, static_cast<int>(metrics.width) - 10) << "spans its measured width";
}

// A line that cannot reach the clip (below, above or right of it) is not
// rasterised; one that can, however little, is.
TEST_F(SdlRenderDeviceTest, TextOutsideTheClipIsNotRasterised) {
  const FontStyle body{20, false};
  struct Case {
    float x, y;
    bool rasterised;
  };
  const Case cases[] = {
      {10, 80, false}, {10, -40, false}, {120, 10, false},
      {10, 45, true},  {10, -20, true},  {-500, 10, true},
  };
  for (const Case& c : cases) {
    const long before = device->TextRasterCount();
    Frame([&] {
      device->PushClip({0, 0, 100, 50});
      device->DrawText("Castle Builder", body, c.x, c.y, {1, 1, 1, 1});
      device->PopClip();
    });
    EXPECT_EQ(device->TextRasterCount() - before, c.rasterised ? 1 : 0)
        << "at " << c.x << ", " << c.y;
    device->SetTextBudget(0);
    device->SetTextBudget(8 << 20);
  }
}

TEST_F(SdlRenderDeviceTest, TextIsRasterisedOncePerTextSizeAndWeight) {
  const FontStyle body{40, false};
  Frame([&] { device->DrawText("Mods", body, 10, 10, {1, 1, 1, 1}); });
  EXPECT_EQ(device->TextRasterCount(), 1);

  // Same line in other colours, twice in a frame: tinted, not rasterised.
  Pixels p = Frame([&] {
    device->DrawText("Mods", body, 10, 10, {1, 0, 0, 1});
    device->DrawText("Mods", body, 10, 60, {0, 1, 0, 1});
  });
  EXPECT_EQ(device->TextRasterCount(), 1);
  int red = 0, green = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgba c = p.At(x, y);
      if (c.r > 200 && c.g < 60) red += y < 60;
      if (c.g > 200 && c.r < 60) green += y >= 60;
    }
  }
  EXPECT_GT(red, 30);
  EXPECT_GT(green, 30);

  Frame([&] {
    device->DrawText("Mods", FontStyle{40.2f, false}, 10, 10, {1, 1, 1, 1});  // same pixel size
    device->DrawText("Mods", FontStyle{32, false}, 10, 10, {1, 1, 1, 1});
    device->DrawText("Mods", FontStyle{40, true}, 10, 10, {1, 1, 1, 1});
    device->DrawText("Help", body, 10, 10, {1, 1, 1, 1});
    device->DrawText("", body, 10, 10, {1, 1, 1, 1});
  });
  EXPECT_EQ(device->TextRasterCount(), 4);
}

TEST_F(SdlRenderDeviceTest, TextTakesItsColourAndAlpha) {
  struct Case {
    const char* name;
    Color color;
    Rgba strongest;  // a glyph's fully covered pixel
  };
  const Case cases[] = {
      {"text colour", Color::Hex(0xF4F6FA), Rgba{0xF4, 0xF6, 0xFA}},
      {"gold", Color::Hex(0xF2B33D), Rgba{0xF2, 0xB3, 0x3D}},
      {"half transparent white", Color{1, 1, 1, 0.5f}, Rgba{137, 139, 144}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels p = Frame([&] { device->DrawText("MMM", FontStyle{60, true}, 10, 10, c.color); });
    Rgba strongest = kBg;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (p.At(x, y).DistanceTo(kBg) > strongest.DistanceTo(kBg)) strongest = p.At(x, y);
      }
    }
    EXPECT_LE(strongest.DistanceTo(c.strongest), 2)
        << strongest.r << "," << strongest.g << "," << strongest.b;
  }
  EXPECT_EQ(device->TextRasterCount(), 1);
}

TEST_F(SdlRenderDeviceTest, ClipsNestByIntersectionAndPopBack) {
  const std::string png = scratch.File("white.png");
  ASSERT_TRUE(SdlTest::WritePng(png, 4, 4, [](int, int) { return 0xFFFFFFFFu; }));
  struct Case {
    const char* name;
    std::vector<PixelBox> pushes;
    int pops;
    SDL_Rect expected;  // empty: nothing drawn
  };
  const Case cases[] = {
      {"one clip", {{20, 20, 60, 40}}, 0, {20, 20, 60, 40}},
      {"nested clips intersect", {{20, 20, 60, 40}, {50, 30, 100, 100}}, 0, {50, 30, 30, 30}},
      {"disjoint clips draw nothing", {{20, 20, 30, 30}, {100, 60, 30, 30}}, 0, {0, 0, 0, 0}},
      {"popping restores the outer clip",
       {{20, 20, 60, 40}, {50, 30, 10, 10}},
       1,
       {20, 20, 60, 40}},
      {"popping every clip draws everywhere",
       {{20, 20, 60, 40}, {50, 30, 10, 10}},
       2,
       {0, 0, kWidth, kHeight}},
      {"extra pops are ignored", {{20, 20, 60, 40}}, 3, {0, 0, kWidth, kHeight}},
  };
  using Draw = std::function<void()>;
  const std::pair<const char*, Draw> kinds[] = {
      {"rect",
       [&] {
         device->FillRect({0, 0, kWidth, kHeight}, {1, 1, 1, 1});
       }},
      {"rounded",
       [&] {
         device->FillRoundedRect({-50, -50, kWidth + 100, kHeight + 100}, 20, {1, 1, 1, 1});
       }},
      {"image",
       [&] {
         device->DrawImage(png, {0, 0, kWidth, kHeight}, {1, 1, 1, 1});
       }},
  };
  for (const Case& c : cases) {
    for (const auto& entry : kinds) {
      const char* kind = entry.first;
      const Draw& draw =
          entry.second;  // a plain reference: lambdas cannot capture bindings in C++20
      SCOPED_TRACE(std::string(c.name) + " / " + kind);
      Pixels p = Frame([&] {
        for (const PixelBox& box : c.pushes) device->PushClip(box);
        for (int i = 0; i < c.pops; ++i) device->PopClip();
        draw();
      });
      const SDL_Rect& e = c.expected;
      if (e.w == 0) {
        for (auto [x, y] : {std::pair{25, 25}, {110, 70}, {0, 0}})
          ExpectColour(p, x, y, kBg, 0, "clipped");
        continue;
      }
      for (auto [x, y] : {std::pair{e.x, e.y}, {e.x + e.w - 1, e.y + e.h - 1}}) {
        ExpectColour(p, x, y, kWhite, 0, "inside");
      }
      if (e.x > 0) ExpectColour(p, e.x - 1, e.y, kBg, 0, "left of the clip");
      if (e.y > 0) ExpectColour(p, e.x, e.y - 1, kBg, 0, "above the clip");
      if (e.x + e.w < kWidth)
        ExpectColour(p, e.x + e.w, e.y + e.h - 1, kBg, 0, "right of the clip");
      if (e.y + e.h < kHeight) ExpectColour(p, e.x + e.w - 1, e.y + e.h, kBg, 0, "below the clip");
    }
  }
}

TEST_F(SdlRenderDeviceTest, ClipsDoNotOutliveTheirFrame) {
  Pixels p = Frame([&] { device->PushClip({0, 0, 10, 10}); });
  p = Frame([&] { device->FillRect({0, 0, kWidth, kHeight}, {1, 1, 1, 1}); });
  ExpectColour(p, 100, 100, kWhite, 0, "a new frame starts unclipped");
}

TEST_F(SdlRenderDeviceTest, ScreenshotsAreOnlyOfFinishedFrames) {
  LogCapture capture;
  EXPECT_FALSE(device->SaveScreenshot(scratch.File("none.png"))) << "no frame yet";
  device->BeginFrame(kBackground);
  device->FillRect({0, 0, 10, 10}, {1, 1, 1, 1});
  EXPECT_FALSE(device->SaveScreenshot(scratch.File("during.png"))) << "frame not finished";
  device->EndFrame();
  EXPECT_TRUE(device->SaveScreenshot(scratch.File("after.png")));
  EXPECT_FALSE(device->SaveScreenshot(scratch.File("no/such/dir/shot.png")));
  EXPECT_FALSE(std::filesystem::exists(scratch.File("none.png")));
  EXPECT_FALSE(std::filesystem::exists(scratch.File("during.png")));
  // No temporary is left beside the one screenshot taken.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.File(""))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"after.png"});
  EXPECT_EQ(SdlTest::ReadPng(scratch.File("after.png")).At(5, 5).DistanceTo(kWhite), 0);
  EXPECT_EQ(ErrorsNaming(capture, "no/such/dir/shot.png"), 1);
}

TEST(SdlRenderDeviceFonts, AMissingFontNamesThePackageToInstall) {
  RenderOptions options;
  options.fontDir = "/nonexistent/fonts";
  try {
    SdlRenderDevice::CreateOffscreen(10, 10, options);
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/DejaVuSans"), std::string::npos)
        << e.what();
  }
}

TEST(SdlRenderDeviceFonts, TheFontDirectoryCanBeChosen) {
  SdlTest::ScratchDir dir;
  namespace fs = std::filesystem;
  const fs::path system = Platform::Sdl::FontCache::kDefaultFontDir;
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    fs::copy_file(system / name, dir.File(name));
  }
  RenderOptions options;
  options.fontDir = dir.Path();
  auto device = SdlRenderDevice::CreateOffscreen(10, 10, options);
  EXPECT_GT(device->MeasureText("abc", FontStyle{20, true}).width, 0);

  // Only the bold face present is not enough.
  fs::remove(dir.File("DejaVuSans.ttf"));
  EXPECT_THROW(SdlRenderDevice::CreateOffscreen(10, 10, options), std::runtime_error);
}

// A dozen sizes of each weight, as a UI asks for, share a few faces: each
// size measures as a face opened at that size alone would, and the sizes
// used last stay as they are.
TEST(SdlRenderDeviceFonts, AFewFacesPerWeightServeEverySize) {
  using Platform::Sdl::FontCache;
  Platform::Sdl::SdlContext context(Platform::Sdl::SdlContext::Mode::Offscreen);
  FontCache fonts;
  const char* line = "Golden grass and fiery leaves";
  for (int pass = 0; pass < 2; ++pass) {
    for (bool bold : {false, true}) {
      for (int size = 10; size <= 44; size += 3) {
        SCOPED_TRACE(std::to_string(size) + (bold ? " bold" : " regular"));
        const std::string path = std::string(FontCache::kDefaultFontDir) + "/" +
                                 (bold ? FontCache::kBoldFile : FontCache::kRegularFile);
        Platform::Sdl::FontPtr own(TTF_OpenFont(path.c_str(), size));
        ASSERT_TRUE(own);
        TTF_SetFontHinting(own.get(), TTF_HINTING_LIGHT);
        int ownW = 0, ownH = 0, w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(own.get(), line, &ownW, &ownH), 0);

        TTF_Font* shared = fonts.Get(size, bold);
        ASSERT_NE(shared, nullptr);
        ASSERT_EQ(TTF_SizeUTF8(shared, line, &w, &h), 0);
        EXPECT_EQ(w, ownW);
        EXPECT_EQ(h, ownH);
        EXPECT_EQ(TTF_FontHeight(shared), TTF_FontHeight(own.get()));
        EXPECT_EQ(fonts.LineHeight(size, bold), TTF_FontHeight(own.get()));
        EXPECT_LE(fonts.OpenCount(), 2 * FontCache::kFacesPerWeight);
      }
    }
  }
  // A size used lately keeps its face while new sizes take the others.
  TTF_Font* recent = fonts.Get(40, true);
  fonts.Get(50, true);
  fonts.Get(52, true);
  fonts.Get(54, false);
  EXPECT_EQ(fonts.Get(40, true), recent);
  EXPECT_EQ(TTF_FontHeight(recent), fonts.LineHeight(40, true));
}

}  // namespace
