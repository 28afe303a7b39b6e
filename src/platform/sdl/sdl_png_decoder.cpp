#include "platform/sdl/sdl_png_decoder.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/engine/png_header.h"

namespace Platform::Sdl {
namespace {

struct RwDeleter {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwDeleter>;

DecodedPicture Failed(std::string why, bool tooLarge = false) {
  DecodedPicture picture;
  picture.failure = std::move(why);
  picture.tooLarge = tooLarge;
  return picture;
}

// The header is checked on the very bytes the decoder then reads.
DecodedPicture Decode(SDL_RWops* rw) {
  std::array<std::uint8_t, PngHeader::kSize> bytes{};
  if (SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) return Failed("not a PNG");
  const std::optional<PngHeader> header = PngHeader::Parse(bytes);
  if (!header) return Failed("not a PNG");
  if (!header->WithinDecodeBound()) return Failed(header->BoundProblem(), true);
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return Failed(SDL_GetError());
  DecodedPicture picture;
  picture.surface.reset(IMG_LoadPNG_RW(rw));
  if (!picture.surface) picture.failure = IMG_GetError();
  return picture;
}

}  // namespace

DecodedPicture DecodePngFile(const std::string& path) {
  if (path.empty()) return Failed("empty path");
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Failed(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Failed("not a regular file");
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    return Failed(std::strerror(errno));
  }
  RwPtr rw(SDL_RWFromFP(file, SDL_TRUE));
  if (!rw) {
    std::fclose(file);
    return Failed(SDL_GetError());
  }
  return Decode(rw.get());
}

DecodedPicture DecodePngBytes(std::span<const std::uint8_t> bytes) {
  RwPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  if (!rw) return Failed(SDL_GetError());
  return Decode(rw.get());
}

}  // namespace Platform::Sdl
