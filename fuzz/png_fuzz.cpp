// PNG bytes through the header reader and the bounded decoder the renderer
// uses: nothing beyond the bound is ever decoded, and what is decoded has the
// size its header declares, whole or halved.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "backends/sdl/sdl_png_decoder.h"
#include "engine/png_header.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<Platform::PngHeader> header = Platform::PngHeader::Parse(bytes);
  if (header) {
    FuzzSupport::Require(header->width > 0 && header->height > 0, "positive sides");
    if (!header->WithinDecodeBound()) (void)header->BoundProblem();
  }
  const auto picture = Platform::Sdl::DecodePngBytes(bytes);
  if (picture.surface) {
    FuzzSupport::Require(header.has_value(), "only PNGs are decoded");
    FuzzSupport::Require(header->WithinDecodeBound(), "nothing beyond the bound is decoded");
    FuzzSupport::Require(
        picture.surface->w == header->width && picture.surface->h == header->height,
        "the decoded size is the declared one");
    // Halved twice as the rows are read: the same picture, a quarter the size.
    const auto small = Platform::Sdl::DecodePngBytes(bytes, 2);
    FuzzSupport::Require(small.surface != nullptr, "what decodes whole decodes halved");
    FuzzSupport::Require(small.surface->w == std::max(1, std::max(1, header->width / 2) / 2) &&
                             small.surface->h == std::max(1, std::max(1, header->height / 2) / 2),
                         "each halving halves each side, down to a pixel");
  } else {
    FuzzSupport::Require(!picture.failure.empty(), "a failure says why");
    FuzzSupport::Require(picture.tooLarge == (header && !header->WithinDecodeBound()),
                         "too large exactly when beyond the bound");
  }
  return 0;
}
