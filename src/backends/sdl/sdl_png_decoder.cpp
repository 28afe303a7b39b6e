#include "backends/sdl/sdl_png_decoder.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/png_header.h"

namespace Platform::Sdl {
namespace {

DecodedPicture Failed(std::string why, bool tooLarge = false) {
  DecodedPicture picture;
  picture.failure = std::move(why);
  picture.tooLarge = tooLarge;
  return picture;
}

// Where libpng reads from: a file or bytes in memory.
struct Source {
  std::FILE* file = nullptr;
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

// libpng reports errors by calling back and never returning; the message is
// kept for the failure and control goes back to the setjmp of the step that
// was running. The steps below keep every C++ object outside their setjmp.
struct PngError {
  char message[200] = "";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message ? message : "PNG error");
  png_longjmp(png, 1);
}

// Warnings (say, an odd colour profile) do not stop the picture; libpng would
// print them.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadSource(png_structp png, png_bytep data, std::size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (source->file) {
    if (std::fread(data, 1, length, source->file) != length) png_error(png, "truncated file");
    return;
  }
  if (source->bytes.size() - source->offset < length) png_error(png, "truncated data");
  std::memcpy(data, source->bytes.data() + source->offset, length);
  source->offset += length;
}

class PngReader {
 public:
  PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error_, OnPngError, OnPngWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool ok() const { return png_ && info_; }
  const char* error() const { return error_.message[0] ? error_.message : "cannot decode"; }

  // Reads the header and asks for 8-bit BGRA rows, whatever the file holds.
  bool Start(Source& source) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_read_fn(png_, &source, ReadSource);
    png_read_info(png_, info_);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png_, info_, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    const bool transparentColour = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    opaque_ = (colour & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour;
    png_set_scale_16(png_);
    png_set_packing(png_);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
    if (transparentColour) png_set_tRNS_to_alpha(png_);
    if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png_);
    if (opaque_) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png_);
    passes_ = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    width_ = static_cast<int>(w);
    height_ = static_cast<int>(h);
    return png_get_rowbytes(png_, info_) == static_cast<std::size_t>(width_) * 4;
  }

  // The next row of BGRA bytes. Interlaced pictures come in passes, each
  // filling in rows read before, so those are read whole into rows.
  bool ReadRow(std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_row(png_, row, nullptr);
    return true;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int passes() const { return passes_; }
  bool opaque() const { return opaque_; }

 private:
  PngError error_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int passes_ = 1;
  bool opaque_ = false;
};

// One row of the next level down from two rows of this one (the same row
// twice for a picture one row high).
void HalveRows(const Uint32* row0, const Uint32* row1, int width, Uint32* out) {
  const int half = std::max(1, width / 2);
  for (int x = 0; x < half; ++x) {
    const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
    const Uint32 px[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
    if ((px[0] & px[1] & px[2] & px[3]) >> 24 == 0xFF) {
      // Opaque, the common case: the same rounding without the divisions.
      Uint32 r = 2, g = 2, b = 2;
      for (Uint32 p : px) {
        r += (p >> 16) & 0xFF;
        g += (p >> 8) & 0xFF;
        b += p & 0xFF;
      }
      out[x] = 0xFF000000u | (r / 4) << 16 | (g / 4) << 8 | b / 4;
      continue;
    }
    Uint32 a = 0, r = 0, g = 0, b = 0;
    for (Uint32 p : px) {
      const Uint32 pa = p >> 24;
      a += pa;
      r += ((p >> 16) & 0xFF) * pa;
      g += ((p >> 8) & 0xFF) * pa;
      b += (p & 0xFF) * pa;
    }
    if (a == 0) {
      out[x] = 0;
      continue;
    }
    const Uint32 round = a / 2;
    out[x] =
        ((a + 2) / 4) << 24 | ((r + round) / a) << 16 | ((g + round) / a) << 8 | ((b + round) / a);
  }
}

// Rows go in at full size and come out into the surface halved level times,
// each level keeping only the row that waits for its pair.
class RowHalver {
 public:
  RowHalver(int width, int height, int level, SDL_Surface* out) : out_(out) {
    for (int i = 0; i < level; ++i) {
      Stage stage;
      stage.width = width;
      stage.height = height;
      stage.pending.resize(static_cast<std::size_t>(width));
      stage.halved.resize(static_cast<std::size_t>(std::max(1, width / 2)));
      stages_.push_back(std::move(stage));
      width = std::max(1, width / 2);
      height = std::max(1, height / 2);
    }
  }

  // The next row of the full-size picture, in ARGB.
  void Push(const Uint32* row) { Feed(0, row); }

 private:
  struct Stage {
    int width = 0;
    int height = 0;
    int rows = 0;  // rows received
    std::vector<Uint32> pending;
    std::vector<Uint32> halved;
  };

  Uint32* OutRow() {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(out_->pixels) + outRows_ * out_->pitch);
  }

  void Feed(std::size_t i, const Uint32* row) {
    if (i == stages_.size()) {
      if (outRows_ >= out_->h) return;
      std::copy(row, row + out_->w, OutRow());
      ++outRows_;
      return;
    }
    Stage& s = stages_[i];
    const int y = s.rows++;
    if (s.height == 1) {
      HalveRows(row, row, s.width, s.halved.data());
    } else if (y >= (s.height / 2) * 2) {
      return;  // the odd last row has no pair
    } else if (y % 2 == 0) {
      std::copy(row, row + s.width, s.pending.begin());
      return;
    } else {
      HalveRows(s.pending.data(), row, s.width, s.halved.data());
    }
    Feed(i + 1, s.halved.data());
  }

  SDL_Surface* out_;
  std::vector<Stage> stages_;
  int outRows_ = 0;
};

// The header is checked on the very bytes the decoder then reads.
DecodedPicture Decode(Source& source, std::span<const std::uint8_t> headerBytes, int level) {
  const std::optional<PngHeader> header = PngHeader::Parse(headerBytes);
  if (!header) return Failed("not a PNG");
  if (!header->WithinDecodeBound()) return Failed(header->BoundProblem(), true);

  PngReader reader;
  if (!reader.ok()) return Failed("out of memory");
  if (!reader.Start(source)) return Failed(reader.error());
  if (reader.width() != header->width || reader.height() != header->height) {
    return Failed("not a PNG");
  }
  const int w = reader.width(), h = reader.height();
  level = std::clamp(level, 0, kMaxPictureLevel);
  int outW = w, outH = h;
  for (int i = 0; i < level; ++i) {
    outW = std::max(1, outW / 2);
    outH = std::max(1, outH / 2);
  }

  DecodedPicture picture;
  picture.width = w;
  picture.height = h;
  picture.opaque = reader.opaque();
  picture.surface.reset(
      SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!picture.surface) return Failed(SDL_GetError());
  RowHalver halver(w, h, level, picture.surface.get());
  const std::size_t width = static_cast<std::size_t>(w);
  // Rows arrive as B, G, R, A bytes: ARGB8888 words on a little-endian
  // machine, turned around on a big-endian one.
  auto toArgb = [&](Uint32* row) {
    if constexpr (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
      for (std::size_t x = 0; x < width; ++x) row[x] = SDL_Swap32(row[x]);
    }
  };

  if (reader.passes() > 1) {
    std::vector<Uint32> rows(width * static_cast<std::size_t>(h));
    for (int pass = 0; pass < reader.passes(); ++pass) {
      for (int y = 0; y < h; ++y) {
        if (!reader.ReadRow(reinterpret_cast<std::uint8_t*>(rows.data() + y * width))) {
          return Failed(reader.error());
        }
      }
    }
    for (int y = 0; y < h; ++y) {
      toArgb(rows.data() + y * width);
      halver.Push(rows.data() + y * width);
    }
    return picture;
  }

  std::vector<Uint32> row(width);
  for (int y = 0; y < h; ++y) {
    if (!reader.ReadRow(reinterpret_cast<std::uint8_t*>(row.data()))) {
      return Failed(reader.error());
    }
    toArgb(row.data());
    halver.Push(row.data());
  }
  return picture;
}

class PngWriter {
 public:
  PngWriter() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, OnPngError, OnPngWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngWriter() { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  bool ok() const { return png_ && info_; }
  const char* error() const { return error_.message[0] ? error_.message : "cannot encode"; }

  bool Start(std::FILE* file, int width, int height) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_init_io(png_, file);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png_, info_);
    return true;
  }
  bool WriteRow(const std::uint8_t* rgba) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_row(png_, rgba);
    return true;
  }
  bool Finish() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_end(png_, nullptr);
    return true;
  }

 private:
  PngError error_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

bool WritePngFile(SDL_Surface* argb, const std::string& path, std::string& why) {
  if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) {
    why = "not an ARGB picture";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  bool written = false;
  {
    PngWriter writer;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(argb->w) * 4);
    if (!writer.ok()) {
      why = "out of memory";
    } else if (!writer.Start(file, argb->w, argb->h)) {
      why = writer.error();
    } else {
      written = true;
      for (int y = 0; written && y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
          const Uint32 p = row[x];
          rgba[4 * x] = static_cast<std::uint8_t>(p >> 16);
          rgba[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          rgba[4 * x + 2] = static_cast<std::uint8_t>(p);
          rgba[4 * x + 3] = static_cast<std::uint8_t>(p >> 24);
        }
        written = writer.WriteRow(rgba.data());
      }
      if (written) written = writer.Finish();
      if (!written) why = writer.error();
    }
  }
  if (std::fclose(file) != 0 && written) {
    why = std::strerror(errno);
    written = false;
  }
  return written;
}

DecodedPicture DecodePngFile(const std::string& path, int level) {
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
  std::array<std::uint8_t, PngHeader::kSize> bytes{};
  DecodedPicture picture;
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    picture = Failed("not a PNG");
  } else if (std::fseek(file, 0, SEEK_SET) != 0) {
    picture = Failed(std::strerror(errno));
  } else {
    Source source;
    source.file = file;
    picture = Decode(source, bytes, level);
  }
  std::fclose(file);
  return picture;
}

DecodedPicture DecodePngBytes(std::span<const std::uint8_t> bytes, int level) {
  if (bytes.size() < PngHeader::kSize) return Failed("not a PNG");
  Source source;
  source.bytes = bytes;
  return Decode(source, bytes.first(PngHeader::kSize), level);
}

}  // namespace Platform::Sdl
