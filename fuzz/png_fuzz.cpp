// PNG bytes through the header reader and the bounded decoder the renderer
// uses: nothing beyond the bound is ever decoded, and what is decoded has the
// size its header declares.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <optional>
#include <span>

#include "fuzz_support.h"
#include "platform/engine/png_header.h"
#include "platform/sdl/sdl_png_decoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  IMG_Init(IMG_INIT_PNG);
  return 0;
}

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
  } else {
    FuzzSupport::Require(!picture.failure.empty(), "a failure says why");
    FuzzSupport::Require(picture.tooLarge == (header && !header->WithinDecodeBound()),
                         "too large exactly when beyond the bound");
  }
  return 0;
}
