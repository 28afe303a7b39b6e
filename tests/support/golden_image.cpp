#include "support/golden_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/render.h"
#include "toolkit/ui.h"

namespace TestSupport {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The picture as 8-bit RGBA, whatever the file holds.
Surface LoadRgba(const std::string& path) {
  Surface loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

const std::uint8_t* Pixel(const SDL_Surface* s, int x, int y) {
  return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

bool UpdateRequested() {
  const char* v = std::getenv("ADDONSHELF_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

std::string OutputPath(const std::string& name, const char* suffix) {
  std::error_code ec;
  std::filesystem::create_directories(GoldenOutputDir(), ec);
  return (std::filesystem::path(GoldenOutputDir()) / (name + suffix)).string();
}

GoldenResult Fail(std::string message) {
  GoldenResult r;
  r.message = std::move(message);
  return r;
}

}  // namespace

std::string GoldenOutputDir() {
  if (const char* dir = std::getenv("ADDONSHELF_GOLDEN_OUT"); dir && *dir) return dir;
  return (std::filesystem::current_path() / "golden_out").string();
}

GoldenResult ComparePng(const std::string& actualPath, const std::string& goldenPath,
                        const std::string& name, const GoldenTolerance& tolerance) {
  Surface actual = LoadRgba(actualPath);
  if (!actual)
    return Fail("cannot read the rendered picture " + actualPath + ": " + IMG_GetError());

  if (UpdateRequested()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(), ec);
    if (IMG_SavePNG(actual.get(), goldenPath.c_str()) != 0) {
      return Fail("cannot write the golden picture " + goldenPath + ": " + IMG_GetError());
    }
    GoldenResult r;
    r.matched = true;
    r.differingFraction = 0;
    r.message = "golden picture written: " + goldenPath;
    return r;
  }

  const std::string actualOut = OutputPath(name, ".actual.png");
  Surface golden = LoadRgba(goldenPath);
  if (!golden) {
    IMG_SavePNG(actual.get(), actualOut.c_str());
    return Fail("no golden picture at " + goldenPath + " (rendered: " + actualOut +
                "; run with ADDONSHELF_UPDATE_GOLDEN=1 to create it)");
  }
  if (golden->w != actual->w || golden->h != actual->h) {
    IMG_SavePNG(actual.get(), actualOut.c_str());
    return Fail("size " + std::to_string(actual->w) + "x" + std::to_string(actual->h) +
                " differs from the golden " + std::to_string(golden->w) + "x" +
                std::to_string(golden->h) + " (rendered: " + actualOut + ")");
  }

  Surface diff(SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!diff) return Fail(std::string("cannot make the diff picture: ") + SDL_GetError());
  long differing = 0;
  for (int y = 0; y < actual->h; ++y) {
    for (int x = 0; x < actual->w; ++x) {
      const std::uint8_t* a = Pixel(actual.get(), x, y);
      const std::uint8_t* g = Pixel(golden.get(), x, y);
      int worst = 0;
      for (int ch = 0; ch < 4; ++ch) worst = std::max(worst, std::abs(a[ch] - g[ch]));
      auto* d = static_cast<std::uint8_t*>(diff->pixels) + y * diff->pitch + x * 4;
      if (worst > tolerance.channel) {
        ++differing;
        d[0] = 255, d[1] = 0, d[2] = 0, d[3] = 255;
      } else {
        const auto grey = static_cast<std::uint8_t>((a[0] + a[1] + a[2]) / 3 / 3);
        d[0] = d[1] = d[2] = grey, d[3] = 255;
      }
    }
  }
  GoldenResult r;
  r.differingFraction =
      static_cast<double>(differing) / (static_cast<double>(actual->w) * actual->h);
  r.matched = r.differingFraction <= tolerance.maxDifferingFraction;
  if (r.matched) return r;
  const std::string diffOut = OutputPath(name, ".diff.png");
  IMG_SavePNG(actual.get(), actualOut.c_str());
  IMG_SavePNG(diff.get(), diffOut.c_str());
  r.message = std::to_string(differing) + " pixels differ (" +
              std::to_string(r.differingFraction * 100) + "%) from " + goldenPath +
              "; rendered: " + actualOut + ", diff: " + diffOut;
  return r;
}

GoldenResult RenderAndCompare(Platform::UiSystem& ui, Platform::RenderDevice& device,
                              const std::string& goldenPath, const std::string& name,
                              const GoldenTolerance& tolerance) {
  ui.Render();
  std::error_code ec;
  const auto shot = std::filesystem::temp_directory_path(ec) /
                    ("addonshelf-golden-" + std::to_string(::getpid()) + "-" + name + ".png");
  if (!device.SaveScreenshot(shot.string())) {
    return Fail("the render device saved no screenshot for " + name);
  }
  GoldenResult r = ComparePng(shot.string(), goldenPath, name, tolerance);
  std::filesystem::remove(shot, ec);
  return r;
}

}  // namespace TestSupport
