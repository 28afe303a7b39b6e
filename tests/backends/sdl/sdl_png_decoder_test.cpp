#include "backends/sdl/sdl_png_decoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sdl_test_pixels.h"

namespace {

using Platform::Sdl::DecodedPicture;
using Platform::Sdl::DecodePngBytes;
using Platform::Sdl::DecodePngFile;
using Platform::Sdl::SurfacePtr;

// What a test PNG holds: libpng's own row format for the colour type and
// depth, written as it is.
struct TestPicture {
  int width = 0;
  int height = 0;
  int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  int depth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;       // tRNS for a palette
  std::optional<png_color_16> transparent;  // tRNS for grey or RGB
  std::vector<std::vector<png_byte>> rows;
};

void AppendBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

std::vector<std::uint8_t> Encode(const TestPicture& picture) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "test PNG not written";
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, picture.width, picture.height, picture.depth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) {
    png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
  }
  if (!picture.paletteAlpha.empty()) {
    png_set_tRNS(png, info, picture.paletteAlpha.data(),
                 static_cast<int>(picture.paletteAlpha.size()), nullptr);
  } else if (picture.transparent) {
    png_set_tRNS(png, info, nullptr, 0, &*picture.transparent);
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (const auto& row : picture.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An RGBA picture of 8-bit rows from colour(x, y) as 0xAARRGGBB.
TestPicture Rgba(int width, int height, const std::function<std::uint32_t(int, int)>& colour,
                 bool interlaced = false) {
  TestPicture picture;
  picture.width = width;
  picture.height = height;
  picture.interlaced = interlaced;
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte> row;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      row.insert(row.end(), {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                             static_cast<png_byte>(c), static_cast<png_byte>(c >> 24)});
    }
    picture.rows.push_back(row);
  }
  return picture;
}

std::vector<std::uint32_t> PixelsOf(const SurfacePtr& surface) {
  std::vector<std::uint32_t> out;
  if (!surface) return out;
  EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    out.insert(out.end(), row, row + surface->w);
  }
  return out;
}

TEST(SdlPngDecoder, EveryKindOfPngDecodesToArgbAndSaysWhetherItIsOpaque) {
  const png_color red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  struct Case {
    const char* name;
    TestPicture picture;
    std::vector<std::uint32_t> argb;  // 3 x 1 pixels
    bool opaque;
  };
  const Case cases[] = {
      {"rgb",
       {3, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, {{255, 0, 0, 0, 255, 0, 1, 2, 3}}},
       {0xFFFF0000u, 0xFF00FF00u, 0xFF010203u},
       true},
      {"rgba",
       {3,
        1,
        PNG_COLOR_TYPE_RGB_ALPHA,
        8,
        false,
        {},
        {},
        {},
        {{255, 0, 0, 255, 0, 0, 255, 128, 9, 8, 7, 0}}},
       {0xFFFF0000u, 0x800000FFu, 0x00090807u},
       false},
      {"16-bit rgb, scaled to 8 bits",
       {3,
        1,
        PNG_COLOR_TYPE_RGB,
        16,
        false,
        {},
        {},
        {},
        {{0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0, 0, 0, 0, 0xFF, 0xFF}}},
       {0xFFFF0000u, 0xFF808080u, 0xFF0000FFu},
       true},
      {"grey",
       {3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}, {{0, 128, 255}}},
       {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu},
       true},
      // 1-bit: 1, 0, 1 and five bits of padding.
      {"1-bit grey",
       {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, {}, {{0b10100000}}},
       {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu},
       true},
      {"grey with alpha",
       {3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {}, {{255, 255, 64, 128, 0, 0}}},
       {0xFFFFFFFFu, 0x80404040u, 0x00000000u},
       false},
      {"grey with a transparent grey",
       {3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, png_color_16{0, 0, 0, 0, 7}, {{7, 8, 9}}},
       {0x00070707u, 0xFF080808u, 0xFF090909u},
       false},
      {"palette",
       {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {red, green, blue}, {}, {}, {{2, 0, 1}}},
       {0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u},
       true},
      // 2-bit indices 1, 2, 0.
      {"2-bit palette",
       {3, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {red, green, blue}, {}, {}, {{0b01100000}}},
       {0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u},
       true},
      {"palette with transparent entries",
       {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {red, green, blue}, {0, 128}, {}, {{0, 1, 2}}},
       {0x00FF0000u, 0x8000FF00u, 0xFF0000FFu},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = Encode(c.picture);
    DecodedPicture picture = DecodePngBytes(bytes);
    ASSERT_TRUE(picture.surface) << picture.failure;
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(PixelsOf(picture.surface), c.argb);
    EXPECT_EQ(picture.opaque, c.opaque);
  }
}

// Each level halves both sides, rounding down but never below a pixel; the
// odd last row or column has no pair and is left out, as a picture one pixel
// high or wide pairs its line with itself. Levels beyond the deepest one
// stop there.
TEST(SdlPngDecoder, LevelsHalveEachSideWithoutGoingBelowOnePixel) {
  struct Case {
    int width, height, level;
    int outWidth, outHeight;
  };
  const Case cases[] = {
      {128, 64, 0, 128, 64}, {128, 64, 1, 64, 32}, {128, 64, 3, 16, 8},
      {5, 3, 1, 2, 1},       {7, 1, 2, 1, 1},      {1, 1, 3, 1, 1},
      {300, 200, 9, 4, 3},   {8, 8, -2, 8, 8},     {1280, 720, 2, 320, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at level " +
                 std::to_string(c.level));
    const auto bytes = Encode(Rgba(c.width, c.height, [](int, int) { return 0xFF336699u; }));
    DecodedPicture picture = DecodePngBytes(bytes, c.level);
    ASSERT_TRUE(picture.surface) << picture.failure;
    EXPECT_EQ(picture.surface->w, c.outWidth);
    EXPECT_EQ(picture.surface->h, c.outHeight);
    EXPECT_EQ(picture.width, c.width) << "the file's own size";
    EXPECT_EQ(picture.height, c.height);
    for (std::uint32_t p : PixelsOf(picture.surface)) ASSERT_EQ(p, 0xFF336699u);
  }
}

TEST(SdlPngDecoder, HalvingAveragesInPremultipliedAlphaAndDropsTheUnpairedEdge) {
  // 5 x 5: a 4 x 4 block of 2 x 2 cells (one opaque red pixel and three clear
  // ones, or all opaque blue), and an odd last row and column of white that no
  // level shows.
  const auto bytes = Encode(Rgba(5, 5, [](int x, int y) -> std::uint32_t {
    if (x == 4 || y == 4) return 0xFFFFFFFFu;
    if ((x / 2 + y / 2) % 2 == 1) return 0xFF0000FFu;
    return x % 2 == 0 && y % 2 == 0 ? 0xFFFF0000u : 0x00000000u;
  }));
  DecodedPicture half = DecodePngBytes(bytes, 1);
  ASSERT_TRUE(half.surface) << half.failure;
  // A quarter-covered red cell stays red, a quarter opaque.
  EXPECT_EQ(PixelsOf(half.surface),
            (std::vector<std::uint32_t>{0x40FF0000u, 0xFF0000FFu, 0xFF0000FFu, 0x40FF0000u}));
  DecodedPicture quarter = DecodePngBytes(bytes, 2);
  ASSERT_TRUE(quarter.surface) << quarter.failure;
  // Alpha (64 + 255 + 255 + 64) / 4; red and blue by their coverage.
  EXPECT_EQ(PixelsOf(quarter.surface), (std::vector<std::uint32_t>{0xA03300CCu}));
}

TEST(SdlPngDecoder, InterlacedPicturesDecodeAsTheirPlainTwins) {
  auto colour = [](int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x * 20) << 16 |
           static_cast<std::uint32_t>(y * 20) << 8 | static_cast<std::uint32_t>((x ^ y) * 9);
  };
  // 11 x 9 has pixels in every one of the seven passes.
  const auto plain = Encode(Rgba(11, 9, colour));
  const auto interlaced = Encode(Rgba(11, 9, colour, true));
  ASSERT_NE(plain, interlaced);
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    DecodedPicture a = DecodePngBytes(plain, level), b = DecodePngBytes(interlaced, level);
    ASSERT_TRUE(a.surface && b.surface) << a.failure << b.failure;
    EXPECT_EQ(PixelsOf(a.surface), PixelsOf(b.surface));
  }
  DecodedPicture whole = DecodePngBytes(interlaced);
  ASSERT_TRUE(whole.surface);
  EXPECT_EQ(PixelsOf(whole.surface)[10], colour(10, 0));
  EXPECT_EQ(PixelsOf(whole.surface)[11 * 8 + 10], colour(10, 8));
}

TEST(SdlPngDecoder, DamagedDataFailsWithAReasonAndNoPicture) {
  const auto good = Encode(Rgba(40, 30, [](int x, int y) { return 0xFF000000u | (x * y); }));
  ASSERT_TRUE(DecodePngBytes(good).surface);
  std::vector<std::uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x55;  // inside the pixel data: its checksum fails

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not a PNG", {'h', 'e', 'l', 'l', 'o'}},
      {"the header alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 33)},
      {"cut in the middle",
       std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"a damaged byte", flipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int level : {0, 2}) {
      DecodedPicture picture = DecodePngBytes(c.bytes, level);
      EXPECT_FALSE(picture.surface);
      EXPECT_FALSE(picture.failure.empty());
      EXPECT_FALSE(picture.tooLarge);
    }
  }

  SdlTest::ScratchDir scratch;
  const std::string cut = scratch.File("cut.png");
  std::ofstream(cut, std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(60));
  DecodedPicture fromFile = DecodePngFile(cut, 1);
  EXPECT_FALSE(fromFile.surface);
  EXPECT_FALSE(fromFile.failure.empty());
  EXPECT_FALSE(DecodePngFile(scratch.Path()).surface) << "a folder is not a picture";
}

TEST(SdlPngDecoder, WrittenPngsReadBackAsTheSamePixels) {
  SdlTest::ScratchDir scratch;
  SurfacePtr argb(SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(argb);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                   y * argb->pitch);
      row[x] = static_cast<std::uint32_t>(x * 36) << 24 | 0x00102030u * (y + 1) | x;
    }
  }
  const std::string path = scratch.File("shot.png");
  std::string why;
  ASSERT_TRUE(Platform::Sdl::WritePngFile(argb.get(), path, why)) << why;
  DecodedPicture back = DecodePngFile(path);
  ASSERT_TRUE(back.surface) << back.failure;
  EXPECT_EQ(PixelsOf(back.surface), PixelsOf(argb));

  SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24));
  EXPECT_FALSE(Platform::Sdl::WritePngFile(rgb.get(), scratch.File("rgb.png"), why));
  EXPECT_FALSE(why.empty());
  why.clear();
  EXPECT_FALSE(Platform::Sdl::WritePngFile(argb.get(), scratch.File("no/such/folder.png"), why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
