#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_handles.h"
#include "backends/sdl/sdl_png_decoder.h"
#include "backends/sdl/sdl_render_device.h"
#include "bench_folder.h"
#include "engine/engine.h"
#include "peak_memory_meter.h"
#include "platform/render.h"
#include "toolkit/ui.h"

namespace {

using Platform::Color;
using Platform::FontStyle;
using Platform::GameObject;
using Platform::PixelBox;
using Platform::Vector2;
using Platform::Sdl::SdlRenderDevice;

// Every call a frame made on the device, with its arguments, so the same
// frame can be drawn again straight on the device.
struct DrawCall {
  enum class Kind { Fill, Rounded, Image, Clip, Unclip, Text };
  Kind kind = Kind::Fill;
  PixelBox box{};
  Color color{};
  float value = 0;   // radius or rotation
  std::string text;  // picture path or text
  bool hasSource = false;
  PixelBox source{};
  FontStyle style;
};

DrawCall Call(DrawCall::Kind kind, PixelBox box = {}, Color color = {}, float value = 0) {
  DrawCall c;
  c.kind = kind;
  c.box = box;
  c.color = color;
  c.value = value;
  return c;
}

// Passes every call on to the real device and notes it.
class RecordingDevice final : public Platform::RenderDevice {
 public:
  explicit RecordingDevice(SdlRenderDevice& inner) : inner_(inner) {}
  std::vector<DrawCall> calls;

  int OutputWidth() const override { return inner_.OutputWidth(); }
  int OutputHeight() const override { return inner_.OutputHeight(); }
  void BeginFrame(Color clear) override {
    calls.clear();
    inner_.BeginFrame(clear);
  }
  void EndFrame() override { inner_.EndFrame(); }
  void FillRect(const PixelBox& box, Color color) override {
    calls.push_back(Call(DrawCall::Kind::Fill, box, color));
    inner_.FillRect(box, color);
  }
  void FillRoundedRect(const PixelBox& box, float radius, Color color) override {
    calls.push_back(Call(DrawCall::Kind::Rounded, box, color, radius));
    inner_.FillRoundedRect(box, radius, color);
  }
  void DrawImage(const std::string& path, const PixelBox& dst, Color tint, const PixelBox* src,
                 float rotationDeg) override {
    DrawCall c = Call(DrawCall::Kind::Image, dst, tint, rotationDeg);
    c.text = path;
    c.hasSource = src != nullptr;
    if (src) c.source = *src;
    calls.push_back(std::move(c));
    inner_.DrawImage(path, dst, tint, src, rotationDeg);
  }
  Platform::ImageInfo GetImageInfo(const std::string& path) override {
    return inner_.GetImageInfo(path);
  }
  void PushClip(const PixelBox& box) override {
    calls.push_back(Call(DrawCall::Kind::Clip, box));
    inner_.PushClip(box);
  }
  void PopClip() override {
    calls.push_back(Call(DrawCall::Kind::Unclip));
    inner_.PopClip();
  }
  Platform::TextMetrics MeasureText(std::string_view utf8, const FontStyle& style) override {
    return inner_.MeasureText(utf8, style);
  }
  void DrawText(std::string_view utf8, const FontStyle& style, float x, float y,
                Color color) override {
    calls.push_back({DrawCall::Kind::Text,
                     PixelBox{x, y, 0, 0},
                     color,
                     0,
                     std::string(utf8),
                     false,
                     {},
                     style});
    inner_.DrawText(utf8, style, x, y, color);
  }
  bool SaveScreenshot(const std::string& path) override { return inner_.SaveScreenshot(path); }

 private:
  SdlRenderDevice& inner_;
};

// The lower bound: the recorded frame drawn again, call for call, on the same
// device with the textures it already holds. All that is left out is what
// the UI does to find the calls (walking the scene, layout, text layout).
void DrawRecorded(SdlRenderDevice& device, const std::vector<DrawCall>& calls) {
  device.BeginFrame(Color::Hex(0x141821));
  for (const DrawCall& c : calls) {
    switch (c.kind) {
      case DrawCall::Kind::Fill:
        device.FillRect(c.box, c.color);
        break;
      case DrawCall::Kind::Rounded:
        device.FillRoundedRect(c.box, c.value, c.color);
        break;
      case DrawCall::Kind::Image:
        device.DrawImage(c.text, c.box, c.color, c.hasSource ? &c.source : nullptr, c.value);
        break;
      case DrawCall::Kind::Clip:
        device.PushClip(c.box);
        break;
      case DrawCall::Kind::Unclip:
        device.PopClip();
        break;
      case DrawCall::Kind::Text:
        device.DrawText(c.text, c.style, c.box.x, c.box.y, c.color);
        break;
    }
  }
  device.EndFrame();
}

Platform::RectTransform& Place(GameObject& object, Vector2 topLeft, Vector2 size) {
  auto& rt = object.AddComponent<Platform::RectTransform>();
  rt.Place({0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
  return rt;
}

Platform::Image& Panel(GameObject& parent, const char* name, Vector2 topLeft, Vector2 size,
                       Color color, float radius = 0) {
  auto& object = parent.CreateChild(name);
  Place(object, topLeft, size);
  auto& image = object.AddComponent<Platform::Image>();
  image.color = color;
  image.cornerRadius = radius;
  return image;
}

Platform::Label& Text(GameObject& parent, const std::string& text, Vector2 topLeft, Vector2 size,
                      float fontSize, bool bold, Color color) {
  auto& object = parent.CreateChild("label");
  Place(object, topLeft, size);
  auto& label = object.AddComponent<Platform::Label>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.bold = bold;
  label.color = color;
  label.wrap = false;
  return label;
}

// The mod list as the app draws it: ten cards of twenty widgets each (four
// labels, a thumbnail and fifteen panels) in a masked scroll view.
Platform::ScrollRect& BuildModList(GameObject& canvas, const std::vector<std::string>& thumbs) {
  auto& view = canvas.CreateChild("view");
  view.AddComponent<Platform::RectTransform>().Stretch(0, 0, 0, 180);
  view.AddComponent<Platform::Image>().color = Color{0, 0, 0, 0};
  view.AddComponent<Platform::RectMask>();
  auto& scroll = view.AddComponent<Platform::ScrollRect>();

  auto& content = view.CreateChild("content");
  constexpr float kCard = 300, kGap = 24;
  scroll.content = &Place(content, {0, 0}, {1080, 10 * (kCard + kGap) + kGap});

  const Color surface = Color::Hex(0x1F2533), raised = Color::Hex(0x2A3244);
  const Color primary = Color::Hex(0x5FBF4A), accent = Color::Hex(0xF2B33D);
  const Color text = Color::Hex(0xF4F6FA), secondary = Color::Hex(0xA9B3C6);
  for (int i = 0; i < 10; ++i) {
    auto& card = Panel(content, "card", {48, kGap + i * (kCard + kGap)}, {984, kCard}, surface, 32)
                     .gameObject();
    Panel(card, "frame", {24, 24}, {252, 252}, raised, 28);
    auto& thumb = Panel(card, "thumb", {30, 30}, {240, 240}, Color{1, 1, 1, 1});
    thumb.sprite = thumbs[i];
    Text(card, "Mod number " + std::to_string(i + 1), {300, 28}, {640, 70}, 56, true, text);
    Text(card, "Adds castles, gardens and " + std::to_string(i * 7) + " new blocks", {300, 104},
         {640, 50}, 32, false, secondary);
    Panel(card, "button", {300, 176}, {300, 96}, primary, 28);
    Text(card, "Install", {370, 196}, {200, 60}, 44, true, Color::Hex(0x141821));
    Panel(card, "badge", {624, 176}, {200, 96}, accent, 28);
    Text(card, "New", {684, 196}, {120, 60}, 40, true, Color::Hex(0x141821));
    for (int star = 0; star < 5; ++star) {
      Panel(card, "star", {850.0f + (star % 2) * 48, 40.0f + (star / 2) * 48}, {36, 36}, accent, 8);
    }
    for (int line = 0; line < 5; ++line) {
      Panel(card, "rule", {300, 160.0f + line * 2}, {640, 1}, raised);
    }
    Panel(card, "corner", {900, 200}, {48, 48}, raised, 12);
    Panel(card, "shade", {0, 290}, {984, 10}, Color{0, 0, 0, 0.2f}, 5);
  }
  return scroll;
}

void BM_RenderBusyCanvas(benchmark::State& state) {
  BenchSupport::BenchFolder folder;
  auto device = SdlRenderDevice::CreateOffscreen(1080, 1920);
  std::vector<std::string> thumbs;
  for (int i = 0; i < 10; ++i) {
    thumbs.push_back(folder.File("thumb" + std::to_string(i) + ".png"));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 512; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 512; ++x)
        row[x] = 0xFF000000u | ((x / 2) << 16) | ((y / 2) << 8) | (i * 25);
    }
    IMG_SavePNG(s, thumbs.back().c_str());
    SDL_FreeSurface(s);
  }

  RecordingDevice recorder(*device);
  Platform::Services services;
  services.render = &recorder;
  Platform::Engine engine(services);
  Platform::UiSystem ui(engine);
  auto& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<Platform::Canvas>();
  auto& header = canvasObject.CreateChild("header");
  header.AddComponent<Platform::RectTransform>().Place({0, 1}, {0, 0}, {1080, 180}, {0, 1});
  header.AddComponent<Platform::Image>().color = Color::Hex(0x1F2533);
  Platform::ScrollRect& scroll = BuildModList(canvasObject, thumbs);

  // Warm up: pictures decoded, texts rasterised; this frame's calls are the
  // ones the lower bound draws again.
  scroll.SetVerticalNormalizedPosition(0.5f);
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  const std::vector<DrawCall> recorded = recorder.calls;
  engine.mutableServices().render = device.get();

  double ours = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // Scroll a little each frame, as a user would, so layout has work to do.
    scroll.SetVerticalNormalizedPosition(0.5f + 0.02f * std::sin(frames * 0.3f));
    engine.RunFrame(1.0f / 60);
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  }

  constexpr int kLowerRuns = 30;
  DrawRecorded(*device, recorded);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kLowerRuns; ++i) DrawRecorded(*device, recorded);
  const double bound =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kLowerRuns;

  state.counters["ratio"] = (ours / frames) / bound;
  state.counters["frame_ms"] = ours / frames * 1e3;
  state.counters["bound_ms"] = bound * 1e3;
  state.counters["calls"] = static_cast<double>(recorded.size());
  state.counters["text_rasters"] = static_cast<double>(device->TextRasterCount());
  engine.Shutdown();
}
BENCHMARK(BM_RenderBusyCanvas)->Unit(benchmark::kMillisecond);

// A gallery picture (1280 x 720, RGB) decoded for the mod list's thumbnail,
// at level 2 (320 x 180), against SDL_image decoding it whole, which is what
// halving afterwards would start from.
//   peak_mb   peak RSS added while decoding (VmHWM after a reset)
//   full_mb   the whole picture's ARGB pixels, for comparison
//   ratio     our time / SDL_image's whole decode
void BM_DecodeThumbnail(benchmark::State& state) {
  BenchSupport::BenchFolder folder;
  const std::string path = folder.File("gallery.png");
  constexpr int kW = 1280, kH = 720;
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < kH; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < kW; ++x) {
        row[3 * x] = static_cast<Uint8>(x * 7 + y);
        row[3 * x + 1] = static_cast<Uint8>(y * 3);
        row[3 * x + 2] = static_cast<Uint8>((x ^ y) & 0xFF);
      }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
  }
  double ours = 0, whole = 0, peakMb = 0;
  for (auto _ : state) {
    BenchSupport::PeakMemoryMeter meter;
    auto t0 = std::chrono::steady_clock::now();
    Platform::Sdl::DecodedPicture picture = Platform::Sdl::DecodePngFile(path, 2);
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peakMb = std::max(peakMb, meter.AddedMb());
    if (!picture.surface || picture.surface->w != kW / 4) state.SkipWithError("not decoded");
    picture.surface.reset();

    t0 = std::chrono::steady_clock::now();
    SDL_Surface* full = IMG_Load(path.c_str());
    whole += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    SDL_FreeSurface(full);
  }
  state.counters["peak_mb"] = peakMb;
  state.counters["full_mb"] = kW * kH * 4 / double(1 << 20);
  state.counters["ratio"] = ours / whole;
}
BENCHMARK(BM_DecodeThumbnail)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
