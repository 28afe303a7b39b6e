// The catalogue file as the app loads it at start and as --check-assets
// checks it, over a small assets folder of its own.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue/asset_checker.h"
#include "catalogue/catalogue_loader.h"
#include "engine/json_reader.h"
#include "engine/png_header.h"
#include "fuzz_support.h"

namespace {

std::string PngHeaderBytes(std::uint32_t width, std::uint32_t height) {
  // Signature and IHDR with its CRC; enough for every header reader.
  std::string b = "\x89PNG\r\n\x1a\n";
  auto put32 = [&b](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xFF);
  };
  put32(13);
  const std::size_t typeAt = b.size();
  b += "IHDR";
  put32(width);
  put32(height);
  b += std::string("\x08\x06\x00\x00\x00", 5);
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = typeAt; i < b.size(); ++i) {
    crc ^= static_cast<std::uint8_t>(b[i]);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  put32(~crc);
  return b;
}

const std::string& AssetsDir() {
  static const std::string dir = [] {
    const std::string d = FuzzSupport::ScratchDir() + "/assets";
    using FuzzSupport::WriteFile;
    WriteFile(d + "/addons/01_Castle.mcpack", "zip");
    WriteFile(d + "/addons/s1_Extra.mcpack", "zip");
    WriteFile(d + "/gallery/castle_1.png", PngHeaderBytes(1280, 720));
    WriteFile(d + "/gallery/huge.png", PngHeaderBytes(30000, 30000));
    WriteFile(d + "/gallery/broken.png", "GIF89a");
    WriteFile(d + "/locales/index.json",
              R"({"default": "en", "locales": [{"code": "en"}, {"code": "de"}]})");
    WriteFile(d + "/locales/en.json", R"({"versions_1": "1.20+", "versions_2": 2})");
    WriteFile(d + "/locales/de.json", R"({"versions_1": "ab 1.20"})");
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto catalogue = Template_28::Core::ParseCatalogue(std::string(text), "catalogue.json");
    for (const auto& mod : catalogue.data) {
      try {
        (void)mod.GetSaveName();
      } catch (const std::out_of_range&) {
      }
    }
  } catch (const Platform::JsonError&) {
  }

  const std::string& assets = AssetsDir();
  FuzzSupport::WriteFile(assets + "/catalogue.json", text);
  bool loaded = false;
  try {
    const auto catalogue = Template_28::Core::LoadCatalogue(assets);
    loaded = true;
    for (int id = 0; id < static_cast<int>(catalogue.descriptions.data.size()); ++id) {
      const auto gallery = Template_28::Core::GalleryOf(catalogue, id);
      FuzzSupport::Require(
          gallery.Count() == static_cast<int>(catalogue.descriptions.data[id].gallery().size()),
          "a picture per gallery name");
      for (int i = 0; i < gallery.Count(); ++i) {
        const auto& image = gallery.GetByID(i);
        FuzzSupport::Require(image.Width() >= 0 && image.Height() >= 0,
                             "picture sizes are not negative");
        FuzzSupport::Require(image.path.find("/../") == std::string::npos,
                             "no picture path leaves the gallery");
      }
    }
  } catch (const Platform::JsonError&) {
  }
  const auto problems = Template_28::Core::CheckAssets(assets);
  // What the app cannot load, the checker must report.
  FuzzSupport::Require(loaded || !problems.empty(), "an unloadable catalogue is reported");
  for (const std::string& line : problems) {
    for (const char c : line) {
      FuzzSupport::Require(static_cast<unsigned char>(c) >= 0x20, "report lines are printable");
    }
  }
  return 0;
}
