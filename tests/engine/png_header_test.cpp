#include "engine/png_header.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "backends/sdl/sdl_render_device.h"
#include "backends/sdl/sdl_test_pixels.h"

namespace {

using Platform::PngHeader;
using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc(const Bytes& data, std::size_t from, std::size_t count) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < from + count; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// Signature and an IHDR chunk for an 8-bit RGBA picture, CRC included.
Bytes Header(std::uint32_t width, std::uint32_t height, const char* type = "IHDR") {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Put32(b, 13);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(type[i]));
  Put32(b, width);
  Put32(b, height);
  for (std::uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);
  Put32(b, Crc(b, 12, 17));
  return b;
}

TEST(PngHeaderTest, ParsesOnlyAWellFormedHeader) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::optional<std::pair<int, int>> size;
  };
  Bytes badSignature = Header(10, 20);
  badSignature[1] = 'Q';
  Bytes badCrc = Header(10, 20);
  badCrc.back() ^= 0x01;
  Bytes changedWidth = Header(10, 20);
  changedWidth[19] = 11;  // the CRC no longer matches
  Bytes badLength = Header(10, 20);
  badLength[11] = 14;
  Bytes truncated = Header(10, 20);
  truncated.pop_back();
  Bytes longer = Header(1080, 1920);
  longer.insert(longer.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});

  const Case cases[] = {
      {"valid", Header(300, 200), std::pair{300, 200}},
      {"followed by more chunks", longer, std::pair{1080, 1920}},
      {"largest allowed side", Header(0x7FFFFFFF, 1), std::pair{0x7FFFFFFF, 1}},
      {"bad signature", badSignature, std::nullopt},
      {"first chunk is not IHDR", Header(10, 20, "IDAT"), std::nullopt},
      {"wrong chunk length", badLength, std::nullopt},
      {"bad CRC", badCrc, std::nullopt},
      {"data changed under its CRC", changedWidth, std::nullopt},
      {"zero width", Header(0, 20), std::nullopt},
      {"zero height", Header(20, 0), std::nullopt},
      {"side beyond the format's limit", Header(0x80000000u, 1), std::nullopt},
      {"truncated", truncated, std::nullopt},
      {"empty", Bytes{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto header = PngHeader::Parse(c.bytes);
    ASSERT_EQ(header.has_value(), c.size.has_value());
    if (header) {
      EXPECT_EQ(header->width, c.size->first);
      EXPECT_EQ(header->height, c.size->second);
    }
  }
}

TEST(PngHeaderTest, TheDecodeBoundHoldsEachSideAndThePixelCount) {
  const struct {
    int width, height;
    bool within;
  } cases[] = {
      {1080, 1920, true},  {8192, 4096, true},    {4096, 8192, true},
      {8192, 4097, false}, {8193, 1, false},      {1, 8193, false},
      {6000, 6000, false}, {30000, 30000, false}, {0x7FFFFFFF, 1, false},
  };
  for (const auto& c : cases) {
    const PngHeader header{c.width, c.height};
    EXPECT_EQ(header.WithinDecodeBound(), c.within) << c.width << " x " << c.height;
    if (!c.within) {
      EXPECT_EQ(
          header.BoundProblem().rfind(
              std::to_string(c.width) + " x " + std::to_string(c.height) + " pixels: more than", 0),
          0u)
          << header.BoundProblem();
    }
  }
}

TEST(PngHeaderTest, ReadsTheHeaderOfARealFile) {
  // The device brings up SDL; the test writes its file with SDL_image.
  auto device = Platform::Sdl::SdlRenderDevice::CreateOffscreen(1, 1);
  SdlTest::ScratchDir dir;
  ASSERT_TRUE(SdlTest::WritePng(dir.File("a.png"), 37, 11, [](int, int) { return 0xFF123456u; }));
  auto header = PngHeader::Read(dir.File("a.png"));
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->width, 37);
  EXPECT_EQ(header->height, 11);

  EXPECT_FALSE(PngHeader::Read(dir.File("missing.png")).has_value());
  EXPECT_FALSE(PngHeader::Read(dir.Path()).has_value()) << "a directory";
  std::ofstream(dir.File("short.png"), std::ios::binary) << "\x89PNG";
  EXPECT_FALSE(PngHeader::Read(dir.File("short.png")).has_value());
  ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
  EXPECT_FALSE(PngHeader::Read(dir.File("fifo.png")).has_value()) << "refused, not waited on";
}

}  // namespace
