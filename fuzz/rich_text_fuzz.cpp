// Label texts (translations reach them) through the rich-text parser and the
// line layout, with the layout settings drawn from the input's first bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "toolkit/ui_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Platform::UiDetail::TextLayoutRequest request;
  request.fontSize = input.ConsumeFloatingPointInRange<float>(1, 200);
  request.width = input.ConsumeFloatingPointInRange<float>(0, 4000);
  request.height = input.ConsumeFloatingPointInRange<float>(0, 4000);
  request.wrap = input.ConsumeBool();
  request.ellipsis = input.ConsumeBool();
  request.lineSpacing = input.ConsumeFloatingPointInRange<float>(0.5f, 3);
  request.alignment = static_cast<Platform::TextAlign>(input.ConsumeIntegralInRange<int>(0, 8));
  const bool rich = input.ConsumeBool();
  const std::string text = input.ConsumeRemainingBytesAsString();

  const auto parsed = Platform::UiDetail::ParseRichText(text, rich);
  for (const auto& run : parsed.runs) {
    FuzzSupport::Require(run.link < static_cast<int>(parsed.linkIds.size()), "links are listed");
  }
  const auto layout = Platform::UiDetail::LayoutText(parsed, request, nullptr);
  FuzzSupport::Require(std::isfinite(layout.height) && std::isfinite(layout.width), "finite size");
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    FuzzSupport::Require(line.begin <= line.end && line.end <= parsed.visible.size(),
                         "lines lie in the text");
    FuzzSupport::Require(std::isfinite(layout.LineY(i)) && std::isfinite(line.width),
                         "finite lines");
    // The pieces of the part of the line a screen could show.
    for (const auto& piece :
         Platform::UiDetail::LinePieces(parsed, layout, nullptr, i, 0, request.width + 1)) {
      FuzzSupport::Require(std::isfinite(piece.x) && std::isfinite(piece.width), "finite pieces");
      FuzzSupport::Require(piece.link < static_cast<int>(parsed.linkIds.size()), "links listed");
    }
  }
  return 0;
}
