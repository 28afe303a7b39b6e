// Aspect-preserving fit of a picture into a box.
#include "screens/image_auto_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "backends/sdl/sdl_render_device.h"
#include "engine/engine.h"
#include "support/catalogue_fixtures.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Utils {
namespace {

struct FitCase {
  const char* name;
  int pixelWidth;
  int pixelHeight;
  float boxWidth;
  float boxHeight;
  float expectedWidth;
  float expectedHeight;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

class ImageAutoFitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(ImageAutoFitCases, KeepsTheAspectWithinTheBox) {
  const FitCase& c = GetParam();
  TestSupport::TempTree dir("image-auto-fit");
  dir.Write("picture.png", TestSupport::PngHeaderBytes(c.pixelWidth, c.pixelHeight));

  // The renderer reads a picture's size from its file header.
  auto render = Platform::Sdl::SdlRenderDevice::CreateOffscreen(108, 192);
  Platform::Services services;
  services.render = render.get();
  Platform::Engine engine(services);
  auto& object = engine.CreateObject("currImage");
  auto& rect = object.AddComponent<Platform::RectTransform>();
  auto& image = object.AddComponent<Platform::Image>();
  auto& fit = object.AddComponent<ImageAutoFit>();
  if (c.boxWidth > 0) fit.neededWidth = c.boxWidth;
  if (c.boxHeight > 0) fit.neededHeight = c.boxHeight;
  image.sprite = (dir.path() / "picture.png").string();

  fit.SetAutoSize();

  EXPECT_FLOAT_EQ(rect.rect().width, c.expectedWidth);
  EXPECT_FLOAT_EQ(rect.rect().height, c.expectedHeight);
}

// A box of 0 keeps the component's own default of 456 x 266.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ImageAutoFitCases,
    ::testing::Values(FitCase{"LandscapeIsWidthLimited", 1920, 1080, 0, 0, 456, 256.5f},
                      FitCase{"PortraitIsHeightLimited", 1080, 1920, 0, 0, 149.625f, 266},
                      FitCase{"SquareIsHeightLimited", 100, 100, 0, 0, 266, 266},
                      FitCase{"TallPictureInSquareBox", 50, 200, 100, 100, 25, 100},
                      FitCase{"WidePictureInTallBox", 400, 100, 100, 300, 100, 25}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ImageAutoFit, PictureWithoutASizeLeavesTheRectangleAlone) {
  Platform::Engine engine;
  auto& object = engine.CreateObject("currImage");
  auto& rect = object.AddComponent<Platform::RectTransform>();
  rect.sizeDelta = {320, 180};
  object.AddComponent<Platform::Image>();  // no sprite: size 0 x 0
  auto& fit = object.AddComponent<ImageAutoFit>();

  fit.SetAutoSize();

  EXPECT_FLOAT_EQ(rect.rect().width, 320);
  EXPECT_FLOAT_EQ(rect.rect().height, 180);
}

TEST(ImageAutoFit, WithoutItsImageOrRectangleFailsLoudly) {
  Platform::Engine engine;
  auto& object = engine.CreateObject("bare");
  auto& fit = object.AddComponent<ImageAutoFit>();
  EXPECT_THROW(fit.SetAutoSize(), std::logic_error);
}

}  // namespace
}  // namespace Template_28::UI::Utils
