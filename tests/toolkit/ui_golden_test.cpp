#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "support/golden_image.h"
#include "toolkit/ui.h"

#if __has_include("backends/sdl/sdl_render_device.h")
#include "backends/sdl/sdl_render_device.h"
#endif

namespace {

namespace fs = std::filesystem;
using Platform::Color;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::Vector2;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A picture whose pixels follow from their place, so every run draws the same.
Surface Pattern(int w, int h, int seed) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw std::runtime_error(SDL_GetError());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<Uint8>((x * 255) / std::max(1, w - 1));
      p[1] = static_cast<Uint8>((y * 255) / std::max(1, h - 1));
      p[2] = static_cast<Uint8>(((x / 8 + y / 8 + seed) % 2) * 200);
      p[3] = 255;
    }
  }
  return s;
}

fs::path ScratchDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("addonshelf-ui-golden-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct OutputDir {
  explicit OutputDir(const fs::path& dir) { setenv("ADDONSHELF_GOLDEN_OUT", dir.c_str(), 1); }
  ~OutputDir() { unsetenv("ADDONSHELF_GOLDEN_OUT"); }
};

TEST(UiGoldenImageTest, ComparisonHonoursTheToleranceAndWritesActualAndDiffOnFailure) {
  if (const char* update = std::getenv("ADDONSHELF_UPDATE_GOLDEN"); update && *update == '1') {
    GTEST_SKIP() << "golden pictures are being rewritten";
  }
  const fs::path dir = ScratchDir("compare");
  OutputDir out(dir / "out");
  Surface golden = Pattern(40, 30, 0);
  ASSERT_EQ(IMG_SavePNG(golden.get(), (dir / "golden.png").c_str()), 0);

  struct Case {
    const char* name;
    int changedPixels;
    int by;
    bool matched;
  };
  const Case cases[] = {
      {"identical", 0, 0, true},
      {"within the channel tolerance", 1200, 8, true},
      {"a few pixels beyond it", 2, 9, true},  // 2 / 1200 within 0.2 %
      {"too many pixels beyond it", 3, 60, false},
  };
  for (const Case& c : cases) {
    Surface actual = Pattern(40, 30, 0);
    for (int i = 0; i < c.changedPixels; ++i) {
      auto* p = static_cast<Uint8*>(actual->pixels) + (i / 40) * actual->pitch + (i % 40) * 4;
      p[0] = static_cast<Uint8>(p[0] > 128 ? p[0] - c.by : p[0] + c.by);
    }
    const fs::path actualPath = dir / (std::string(c.name) + ".png");
    ASSERT_EQ(IMG_SavePNG(actual.get(), actualPath.c_str()), 0);
    const auto result = TestSupport::ComparePng(actualPath.string(), (dir / "golden.png").string(),
                                                "case", TestSupport::GoldenTolerance{8, 0.002});
    EXPECT_EQ(result.matched, c.matched) << c.name << ": " << result.message;
    EXPECT_EQ(fs::exists(dir / "out" / "case.diff.png"), !c.matched) << c.name;
    if (!c.matched) {
      EXPECT_NEAR(result.differingFraction, 3.0 / 1200, 1e-9);
      EXPECT_NE(result.message.find("case.actual.png"), std::string::npos);
      Surface diff(IMG_Load((dir / "out" / "case.diff.png").c_str()));
      ASSERT_TRUE(diff);
      EXPECT_EQ(diff->w, 40);
    }
  }

  // Another size, or no golden picture at all, fails with the reason.
  Surface small = Pattern(20, 30, 0);
  ASSERT_EQ(IMG_SavePNG(small.get(), (dir / "small.png").c_str()), 0);
  auto sized =
      TestSupport::ComparePng((dir / "small.png").string(), (dir / "golden.png").string(), "small");
  EXPECT_FALSE(sized.matched);
  EXPECT_NE(sized.message.find("20x30"), std::string::npos);
  auto missing =
      TestSupport::ComparePng((dir / "small.png").string(), (dir / "none.png").string(), "missing");
  EXPECT_FALSE(missing.matched);
  EXPECT_TRUE(fs::exists(dir / "out" / "missing.actual.png"));
  fs::remove_all(dir);
}

#if __has_include("backends/sdl/sdl_render_device.h")

RectTransform& Box(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                   Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  auto& rt = parent.CreateChild(name).AddComponent<RectTransform>();
  rt.Place(anchor, pos, size, pivot);
  return rt;
}

Platform::Image& Fill(RectTransform& rt, Color c, float radius = 0) {
  auto& image = rt.gameObject().AddComponent<Platform::Image>();
  image.color = c;
  image.cornerRadius = radius;
  return image;
}

Platform::Label& Text(RectTransform& rt, const std::string& text, float size, Color c,
                      Platform::TextAlign align = Platform::TextAlign::TopLeft, bool bold = false) {
  auto& label = rt.gameObject().AddComponent<Platform::Label>();
  label.SetText(text);
  label.fontSize = size;
  label.color = c;
  label.alignment = align;
  label.bold = bold;
  return label;
}

// A store-like screen: header, cards with pictures, a scrolled list clipped
// by its view, a disabled button, a spinner and a dimming popup.
void BuildSampleCanvas(Platform::Engine& engine, const fs::path& pictures) {
  const Color surface = Color::Hex(0x1F2533), raised = Color::Hex(0x2A3244);
  const Color text = Color::Hex(0xF4F6FA), secondary = Color::Hex(0xA9B3C6);
  auto& root = engine.CreateObject("Canvas");
  root.AddComponent<Platform::Canvas>();

  auto& header = Box(root, "header", {0.5f, 1}, {0, 0}, {1080, 180}, {0.5f, 1});
  Fill(header, surface);
  auto& title = Box(header.gameObject(), "title", {0.5f, 0.5f}, {0, 0}, {720, 80});
  Text(title, "Addon <color=#5FBF4A>Shelf</color>", 64, text, Platform::TextAlign::Center, true);

  auto& list = Box(root, "list", {0.5f, 1}, {0, -228}, {984, 1100}, {0.5f, 1});
  list.gameObject().AddComponent<Platform::RectMask>();
  Fill(list, Color::Hex(0x141821));
  auto& scroll = list.gameObject().AddComponent<Platform::ScrollRect>();
  auto& content = Box(list.gameObject(), "content", {0.5f, 1}, {0, 0}, {984, 0}, {0.5f, 1});
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.sizeDelta = {0, 0};
  auto& column = content.gameObject().AddComponent<Platform::VerticalLayoutGroup>();
  column.spacing = 24;
  content.gameObject().AddComponent<Platform::ContentSizeFitter>();
  scroll.content = &content;
  for (int i = 0; i < 5; ++i) {
    auto& card = Box(content.gameObject(), "card" + std::to_string(i), {0, 1}, {0, 0}, {984, 260});
    Fill(card, raised, 32);
    auto& thumb = Box(card.gameObject(), "thumb", {0, 0.5f}, {130, 0}, {212, 212});
    auto& picture = thumb.gameObject().AddComponent<Platform::Image>();
    picture.sprite = (pictures / ("thumb" + std::to_string(i % 2) + ".png")).string();
    picture.preserveAspect = true;
    auto& name = Box(card.gameObject(), "name", {0, 1}, {264, -36}, {680, 60}, {0, 1});
    Text(name, "Mod number " + std::to_string(i + 1), 44, text, Platform::TextAlign::TopLeft, true)
        .ellipsis = true;
    auto& summary = Box(card.gameObject(), "summary", {0, 1}, {264, -108}, {680, 80}, {0, 1});
    auto& body = Text(summary,
                      "A longer summary that wraps over two lines and is cut with an ellipsis "
                      "where it runs out of room",
                      32, secondary);
    body.ellipsis = true;
  }
  scroll.SetVerticalNormalizedPosition(1);

  auto& button = Box(root, "installButton", {0.5f, 0}, {0, 380}, {600, 132});
  auto& buttonFill = Fill(button, Color::Hex(0x5FBF4A), 28);
  auto& install = button.gameObject().AddComponent<Platform::Button>();
  install.targetGraphic = &buttonFill;
  install.SetInteractable(false);
  auto& buttonText = Box(button.gameObject(), "label", {0.5f, 0.5f}, {0, 0}, {560, 100});
  Text(buttonText, "Install", 44, Color::Hex(0x141821), Platform::TextAlign::Center, true);

  auto& sliced = Box(root, "sliced", {0.5f, 0}, {-300, 160}, {360, 140});
  auto& slicedImage = sliced.gameObject().AddComponent<Platform::Image>();
  slicedImage.sprite = (pictures / "frame.png").string();
  slicedImage.sliceBorder = 16;

  auto& spinner = Box(root, "spinner", {0.5f, 0}, {260, 160}, {120, 120});
  spinner.localEulerAngles.z = -30;
  spinner.gameObject().AddComponent<Platform::Image>().sprite = (pictures / "thumb0.png").string();

  auto& popupObject = engine.CreateObject("Popup");
  popupObject.AddComponent<Platform::Canvas>().sortOrder = 1;
  auto& dim = Box(popupObject, "dim", {0, 0}, {0, 0}, {0, 0});
  dim.Stretch();
  Fill(dim, Color{0, 0, 0, 0.6f});
  auto& card = Box(popupObject, "card", {0.5f, 0.5f}, {0, -700}, {800, 300});
  Fill(card, surface, 32);
  auto& message = Box(card.gameObject(), "message", {0.5f, 0.5f}, {0, 0}, {720, 220});
  Text(message, "File saved.\nOpen Minecraft to use it.", 40, text, Platform::TextAlign::Center);
}

TEST(UiGoldenImageTest, SampleCanvasRendersAsTheGoldenPicture) {
  std::unique_ptr<Platform::Sdl::SdlRenderDevice> device;
  try {
    device = Platform::Sdl::SdlRenderDevice::CreateOffscreen(540, 960);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no offscreen render device: " << e.what();
  }
  const fs::path pictures = ScratchDir("pictures");
  Surface wide = Pattern(320, 180, 0), tall = Pattern(180, 320, 1), frame = Pattern(64, 64, 1);
  ASSERT_EQ(IMG_SavePNG(wide.get(), (pictures / "thumb0.png").c_str()), 0);
  ASSERT_EQ(IMG_SavePNG(tall.get(), (pictures / "thumb1.png").c_str()), 0);
  ASSERT_EQ(IMG_SavePNG(frame.get(), (pictures / "frame.png").c_str()), 0);

  Platform::Services services;
  services.render = device.get();
  Platform::Engine engine(services);
  engine.SetRenderEveryFrame(false);
  Platform::UiSystem ui(engine);
  ui.background = Platform::Color::Hex(0x141821);  // the app's, as the scene sets it
  engine.BeginSceneLoad();
  BuildSampleCanvas(engine, pictures);
  engine.EndSceneLoad();
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);

  const std::string golden =
      std::string(ADDONSHELF_TEST_DIR) + "/toolkit/golden/ui_sample_canvas.png";
  const auto result = TestSupport::RenderAndCompare(ui, *device, golden, "ui_sample_canvas");
  EXPECT_TRUE(result.matched) << result.message;
  engine.Shutdown();
  fs::remove_all(pictures);
}

#else

TEST(UiGoldenImageTest, SampleCanvasRendersAsTheGoldenPicture) {
  GTEST_SKIP() << "no SDL offscreen render device in this build";
}

#endif

}  // namespace
