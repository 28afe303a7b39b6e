#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/sdl_render_device.h"
#include "engine/engine.h"
#include "peak_memory_meter.h"
#include "toolkit/builders.h"
#include "toolkit/ui.h"

// A long text shown by a label in a scrolling column, as a mod's description
// is: the frame that lays it out and draws what shows, against a lower bound
// measured in the same run: one pass decoding the text's UTF-8 plus one
// measure of each of its words on the same device, which any layout that
// wraps at words must at least do.
//   ms_per_mb       our frame, per MiB of text
//   bound_ms_per_mb the lower bound, per MiB
//   ratio           ours / the bound
//   bytes_per_byte  peak resident memory the frame adds, per byte of text
//                   (the label already holds the text; a screen of drawn
//                   lines is a fixed part of it)
//   layouts         times the frame laid the text out

namespace {

using Clock = std::chrono::steady_clock;
using Platform::Build::Rect;
using Platform::Build::UiObject;

constexpr float kFontSize = 40;
constexpr float kLineSpacing = 1.3f;

// Prose over a vocabulary of a few thousand words, with sentences and
// paragraphs, as descriptions are written.
std::string Prose(std::size_t bytes) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    std::string w;
    const int length = 1 + static_cast<int>(next() % 11);
    for (int c = 0; c < length; ++c) w += static_cast<char>('a' + next() % 26);
    if (i % 50 == 0) w += "\xC3\xA9";  // some words outside ASCII
    words.push_back(std::move(w));
  }
  std::string out;
  out.reserve(bytes + 16);
  int inSentence = 0, inParagraph = 0;
  while (out.size() < bytes) {
    std::string w = words[next() % words.size()];
    if (inSentence == 0 && !w.empty()) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    out += w;
    if (++inSentence >= 12) {
      out += '.';
      inSentence = 0;
      if (++inParagraph >= 8) {
        out += "\n\n";
        inParagraph = 0;
        continue;
      }
    }
    out += ' ';
  }
  out.resize(bytes);
  // Whole code points only.
  while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
  if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
  return out;
}

// Decodes every code point and measures every word once.
double LowerBound(const std::string& text, Platform::RenderDevice& device, float sizePx) {
  const auto t0 = Clock::now();
  std::uint32_t sum = 0;
  std::size_t wordStart = 0;
  float width = 0;
  const Platform::FontStyle style{sizePx, false};
  for (std::size_t i = 0; i <= text.size();) {
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::uint32_t cp = c;
    for (std::size_t k = 1; k < n && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    sum += cp;
    if (c == ' ' || c == '\n') {
      if (i > wordStart) {
        width += device.MeasureText(std::string_view(text).substr(wordStart, i - wordStart), style)
                     .width;
      }
      wordStart = i + 1;
    }
    i += n;
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(width);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_LayoutLongText(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::string text = Prose(bytes);
  auto device = Platform::Sdl::SdlRenderDevice::CreateOffscreen(1080, 1920);
  Platform::Services services;
  services.render = device.get();
  Platform::Engine engine(services);
  Platform::UiSystem ui(engine);

  auto& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Platform::Canvas>();
  auto& view = UiObject(canvas, "scroll");
  Rect(view).Stretch();
  auto& scroll = view.AddComponent<Platform::ScrollRect>();
  view.AddComponent<Platform::RectMask>();
  auto& content = UiObject(view, "content");
  auto& contentRect = Rect(content);
  contentRect.anchorMin = {0, 1};
  contentRect.anchorMax = {1, 1};
  contentRect.pivot = {0.5f, 1};
  contentRect.sizeDelta = {0, 0};
  auto& column = content.AddComponent<Platform::VerticalLayoutGroup>();
  column.controlChildWidth = true;
  column.padding = {40, 40, 40, 40};
  content.AddComponent<Platform::ContentSizeFitter>().verticalFit =
      Platform::FitMode::PreferredSize;
  scroll.content = &contentRect;
  scroll.vertical = true;
  scroll.horizontal = false;
  auto& label = Platform::Build::PlainText(content, "description", "", kFontSize,
                                           Platform::Color{1, 1, 1, 1});
  label.lineSpacing = kLineSpacing;
  engine.RunFrame(1.0f / 60);

  double ours = 0, bound = 0, peakBytes = 0;
  int lines = 0;
  long layouts = 0;
  for (auto _ : state) {
    label.SetText("");
    engine.RunFrame(1.0f / 60);
    label.SetText(text);
    ::malloc_trim(0);
    BenchSupport::PeakMemoryMeter meter;
    const long before = Platform::UiSystem::TextLayoutCount();
    const auto t0 = Clock::now();
    engine.RunFrame(1.0f / 60);
    layouts = Platform::UiSystem::TextLayoutCount() - before;
    ours += std::chrono::duration<double>(Clock::now() - t0).count();
    peakBytes = std::max(peakBytes, meter.AddedMb() * (1 << 20));
    lines = label.LineCount();
    bound += LowerBound(text, *device, kFontSize * ui.Scale());
  }
  const double mb = static_cast<double>(bytes) / (1 << 20);
  const double runs = static_cast<double>(state.iterations());
  state.counters["ms_per_mb"] = ours / runs / mb * 1e3;
  state.counters["bound_ms_per_mb"] = bound / runs / mb * 1e3;
  state.counters["ratio"] = ours / bound;
  state.counters["bytes_per_byte"] = peakBytes / static_cast<double>(bytes);
  state.counters["lines"] = lines;
  state.counters["layouts"] = static_cast<double>(layouts);
  engine.Shutdown();
}
BENCHMARK(BM_LayoutLongText)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
