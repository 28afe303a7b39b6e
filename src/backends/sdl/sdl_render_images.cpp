// The render device's pictures: decoded when first drawn, at about the size
// they are drawn, cached by level, and a failed file remembered until it changes.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "backends/sdl/sdl_png_decoder.h"
#include "backends/sdl/sdl_render_device.h"
#include "backends/sdl/sdl_render_helpers.h"
#include "engine/log.h"
#include "engine/png_header.h"

namespace Platform::Sdl {
namespace {

constexpr int kPlaceholderSize = 32;
constexpr int kPlaceholderCell = 8;

}  // namespace

SdlRenderDevice::FileStamp SdlRenderDevice::StampOf(const std::string& path) {
  std::error_code ec;
  FileStamp stamp;
  stamp.exists = std::filesystem::is_regular_file(path, ec);
  if (!stamp.exists) return stamp;
  stamp.size = std::filesystem::file_size(path, ec);
  stamp.modified = std::filesystem::last_write_time(path, ec);
  return stamp;
}

int SdlRenderDevice::LevelFor(int width, int height, const SDL_Rect& target) {
  // Halve while the picture stays at least as large as it is drawn.
  int level = 0;
  while (level < kMaxPictureLevel && (width >> (level + 1)) >= target.w &&
         (height >> (level + 1)) >= target.h) {
    ++level;
  }
  return level;
}

std::string SdlRenderDevice::LevelKey(const std::string& path, int level) {
  return level == 0 ? path : path + "#" + std::to_string(level);
}

const TextureCache::Entry* SdlRenderDevice::ImageTexture(const std::string& path, int level) {
  const std::string key = LevelKey(path, level);
  if (TextureCache::Entry* entry = images_.Find(key, frame_)) return entry;
  // A file that failed is tried again only once it changed (say, a download
  // finished), not on every frame.
  if (auto it = failedImages_.find(path); it != failedImages_.end()) {
    if (StampOf(path) == it->second) return nullptr;
    failedImages_.erase(it);
  }

  DecodedPicture picture = DecodePngFile(path, level);
  SurfacePtr surface = std::move(picture.surface);
  TexturePtr texture;
  if (surface) sizes_[path] = ImageInfo{picture.width, picture.height, true};
  if (surface) texture = TextureFromSurface(surface.get(), SDL_ScaleModeLinear);
  if (!texture) {
    const std::string reason = surface ? std::string(SDL_GetError()) : picture.failure;
    failedImages_[path] = StampOf(path);
    sizes_.erase(path);
    if (reportedImages_.insert(path).second) {
      // Too large is the picture's own fault, not the app's: a warning.
      if (picture.tooLarge) {
        Log::Warning("Picture too large to show -> " + Printable(path) + " (" + reason + ")");
      } else {
        Log::Error("Cannot load image -> " + Printable(path) + " (" + reason + ")");
      }
    }
    return nullptr;
  }
  ++imageDecodes_;
  TextureCache::Entry& entry =
      images_.Insert(key, std::move(texture), surface->w, surface->h, frame_);
  entry.opaque = picture.opaque;
  return &entry;
}

SDL_Texture* SdlRenderDevice::PlaceholderTexture() {
  if (placeholder_) return placeholder_.get();
  // Magenta and dark checks with a white cross: unmistakably not a picture.
  SurfacePtr surface = NewSurface(kPlaceholderSize, kPlaceholderSize);
  if (!surface) return nullptr;
  for (int y = 0; y < kPlaceholderSize; ++y) {
    for (int x = 0; x < kPlaceholderSize; ++x) {
      bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
      bool cross = std::abs(x - y) <= 1 || std::abs(x + y - (kPlaceholderSize - 1)) <= 1;
      Uint32 argb = cross ? 0xFFFFFFFFu : magenta ? 0xFFFF00FFu : 0xFF202020u;
      PutPixel(surface.get(), x, y, argb);
    }
  }
  placeholder_ = TextureFromSurface(surface.get(), SDL_ScaleModeNearest);
  return placeholder_.get();
}

void SdlRenderDevice::DrawImage(const std::string& path, const PixelBox& dst, Color tint,
                                const PixelBox* src, float rotationDeg) {
  if (!(tint.a > 0)) return;
  SDL_Rect target = Snap(dst);
  if (Empty(target)) return;
  bool rotated = std::isfinite(rotationDeg) && std::fmod(rotationDeg, 360.0f) != 0.0f;
  if (rotated) {
    // Any rotation stays within the circle through the corners.
    int reach = static_cast<int>(std::ceil(std::hypot(target.w, target.h) / 2));
    int cx = target.x + target.w / 2, cy = target.y + target.h / 2;
    if (!Visible(SDL_Rect{cx - reach, cy - reach, 2 * reach, 2 * reach})) return;
  } else if (!Visible(target)) {
    return;
  }

  // A whole picture drawn smaller is decoded at about the size it is drawn;
  // parts of one (nine slices) come from the picture as it is.
  int level = 0;
  if (!src) {
    const ImageInfo info = GetImageInfo(path);
    if (info.ok) level = LevelFor(info.width, info.height, target);
  }
  const TextureCache::Entry* entry = ImageTexture(path, level);
  SDL_Texture* texture = entry ? entry->texture.get() : nullptr;
  SDL_Rect source{};
  const SDL_Rect* sourcePtr = nullptr;
  if (texture) {
    ModulateTexture(texture, tint);
    // A picture without alpha, drawn opaque and upright, is copied rather
    // than blended.
    const bool copy = entry->opaque && !rotated && Channel(tint.a) == 255;
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (src) {
      source = Snap(*src);
      if (Empty(source)) return;
      sourcePtr = &source;
    }
  } else {
    texture = PlaceholderTexture();
    if (!texture) return;
    ModulateTexture(texture, Color{1, 1, 1, tint.a});
  }

  if (rotated) {
    SDL_RenderCopyEx(renderer_.get(), texture, sourcePtr, &target, rotationDeg, nullptr,
                     SDL_FLIP_NONE);
  } else {
    SDL_RenderCopy(renderer_.get(), texture, sourcePtr, &target);
  }
}

ImageInfo SdlRenderDevice::GetImageInfo(const std::string& path) {
  if (auto it = sizes_.find(path); it != sizes_.end()) return it->second;
  if (auto it = failedImages_.find(path);
      it != failedImages_.end() && StampOf(path) == it->second) {
    return ImageInfo{};
  }
  std::optional<PngHeader> header = PngHeader::Read(path);
  if (!header) return ImageInfo{};
  // Sizes are kept, as pictures are named by path and never change under one
  // once read; only what could not be read is looked at again.
  if (sizes_.size() >= kMaxKnownSizes) sizes_.clear();
  const ImageInfo info{header->width, header->height, true};
  sizes_[path] = info;
  return info;
}

}  // namespace Platform::Sdl
