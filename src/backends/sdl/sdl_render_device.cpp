#include "backends/sdl/sdl_render_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "backends/sdl/sdl_png_decoder.h"
#include "backends/sdl/sdl_render_helpers.h"
#include "backends/sdl/sdl_window.h"
#include "engine/log.h"
#include "engine/png_header.h"
#include "platform/files.h"

namespace Platform::Sdl {
namespace {

// Corner textures kept at once; a UI uses a handful of radii per scale.
constexpr std::size_t kMaxCornerTextures = 32;

}  // namespace

SdlRenderDevice::SdlRenderDevice(SdlContext::Mode mode, const RenderOptions& options)
    : context_(mode),
      fonts_(options.fontDir),
      images_(options.imageBudgetBytes),
      texts_(options.textBudgetBytes) {}

SdlRenderDevice::~SdlRenderDevice() = default;

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindowed(const std::string& title,
                                                                 int width, int height,
                                                                 RenderOptions options) {
  WindowPlacement placement;
  placement.rect = ScreenRect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  placement.minWidth = kMinWindowWidth;
  placement.minHeight = kMinWindowHeight;
  return CreateWindowed(title, placement, std::move(options));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindowed(const std::string& title,
                                                                 const WindowPlacement& placement,
                                                                 RenderOptions options) {
  const ScreenRect& rect = placement.rect;
  if (rect.width <= 0 || rect.height <= 0) throw std::runtime_error("Window size must be positive");
  std::unique_ptr<SdlRenderDevice> device(new SdlRenderDevice(SdlContext::Mode::Windowed, options));

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (placement.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  device->window_.reset(
      SDL_CreateWindow(title.c_str(), rect.x, rect.y, rect.width, rect.height, flags));
  if (!device->window_) {
    throw std::runtime_error(std::string("Cannot create the window: ") + SDL_GetError());
  }
  SDL_SetWindowMinimumSize(device->window_.get(), placement.minWidth, placement.minHeight);
  KeepTitleBarOnScreen(device->window_.get());

  device->renderer_.reset(SDL_CreateRenderer(
      device->window_.get(), -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (!device->renderer_) {
    Log::Warning(std::string("No accelerated renderer, drawing in software -> ") + SDL_GetError());
    device->renderer_.reset(SDL_CreateRenderer(device->window_.get(), -1,
                                               SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!device->renderer_) {
    throw std::runtime_error(std::string("Cannot create a renderer: ") + SDL_GetError());
  }

  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(device->renderer_.get(), &info) == 0) {
    Log::Info(std::string("Renderer -> ") + info.name);
    device->pretint_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  SDL_SetRenderDrawBlendMode(device->renderer_.get(), SDL_BLENDMODE_BLEND);
  return device;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height,
                                                                  RenderOptions options) {
  if (width <= 0 || height <= 0) throw std::runtime_error("Offscreen size must be positive");
  std::unique_ptr<SdlRenderDevice> device(
      new SdlRenderDevice(SdlContext::Mode::Offscreen, options));

  device->surface_ = NewSurface(width, height);
  if (!device->surface_) {
    throw std::runtime_error(std::string("Cannot create the offscreen surface: ") + SDL_GetError());
  }
  device->renderer_.reset(SDL_CreateSoftwareRenderer(device->surface_.get()));
  if (!device->renderer_) {
    throw std::runtime_error(std::string("Cannot create the offscreen renderer: ") +
                             SDL_GetError());
  }
  device->pretint_ = true;
  SDL_SetRenderDrawBlendMode(device->renderer_.get(), SDL_BLENDMODE_BLEND);
  return device;
}

bool SdlRenderDevice::SetWindowIcon(const std::string& path) {
  if (!window_) return false;
  int level = 0;
  if (std::optional<PngHeader> header = PngHeader::Read(path)) {
    while (level < kMaxPictureLevel &&
           std::max(header->width, header->height) >> level > kMaxIconSide) {
      ++level;
    }
  }
  DecodedPicture icon = DecodePngFile(path, level);
  if (!icon.surface) {
    Log::Warning("Cannot read the window icon " + path + " -> " + icon.failure);
    return false;
  }
  SDL_SetWindowIcon(window_.get(), icon.surface.get());
  return true;
}

int SdlRenderDevice::OutputWidth() const {
  if (surface_) return surface_->w;
  if (inFrame_) return frameWidth_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return w;
}

int SdlRenderDevice::OutputHeight() const {
  if (surface_) return surface_->h;
  if (inFrame_) return frameHeight_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return h;
}

SDL_Rect SdlRenderDevice::OutputRect() const {
  if (surface_) return SDL_Rect{0, 0, surface_->w, surface_->h};
  return SDL_Rect{0, 0, frameWidth_, frameHeight_};
}

void SdlRenderDevice::BeginFrame(Color clear) {
  if (inFrame_) EndFrame();
  ++frame_;
  inFrame_ = true;
  clips_.clear();
  SDL_Renderer* r = renderer_.get();

  if (window_) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_GetRendererOutputSize(r, &frameWidth_, &frameHeight_);
    // A kept frame is only good until the next one is drawn.
    hasFinishedFrame_ = false;
    if (captureRequested_ && frameWidth_ > 0 && frameHeight_ > 0) {
      frameTexture_.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            frameWidth_, frameHeight_));
      if (frameTexture_) {
        SDL_SetTextureBlendMode(frameTexture_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frameTexture_.get(), SDL_ScaleModeNearest);
        SDL_SetRenderTarget(r, frameTexture_.get());
      } else {
        Log::Warning(std::string("Cannot keep the frame for a screenshot -> ") + SDL_GetError());
      }
    } else {
      frameTexture_.reset();
    }
    captureRequested_ = false;
  }

  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
  SDL_RenderClear(r);
}

void SdlRenderDevice::EndFrame() {
  if (!inFrame_) return;
  SDL_Renderer* r = renderer_.get();
  clips_.clear();
  SDL_RenderSetClipRect(r, nullptr);
  if (window_) {
    if (frameTexture_) {
      SDL_SetRenderTarget(r, nullptr);
      SDL_RenderCopy(r, frameTexture_.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(r);
  } else {
    SDL_RenderFlush(r);
  }
  images_.Trim();
  texts_.Trim();
  inFrame_ = false;
  hasFinishedFrame_ = !window_ || frameTexture_ != nullptr;
}

bool SdlRenderDevice::Visible(const SDL_Rect& rect) const {
  if (Empty(rect)) return false;
  SDL_Rect area = clips_.empty() ? OutputRect() : clips_.back();
  return SDL_HasIntersection(&rect, &area) == SDL_TRUE;
}

void SdlRenderDevice::SetFillColor(Color color) {
  const Uint8 alpha = Channel(color.a);
  SDL_Renderer* r = renderer_.get();
  // Opaque fills replace what is beneath; the software renderer then fills
  // whole rows instead of blending pixel by pixel.
  SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
}

void SdlRenderDevice::FillRect(const PixelBox& box, Color color) {
  if (!(color.a > 0)) return;
  SDL_Rect rect = Snap(box);
  if (!Visible(rect)) return;
  SetFillColor(color);
  SDL_RenderFillRect(renderer_.get(), &rect);
}

SDL_Texture* SdlRenderDevice::CornerTexture(int radius, Uint32 rgb) {
  const auto key = std::make_pair(radius, rgb);
  if (auto it = corners_.find(key); it != corners_.end()) return it->second.get();
  if (corners_.size() >= kMaxCornerTextures) corners_.clear();

  // A disk whose alpha is the pixel's coverage; its four quadrants are the
  // corners of every rounded rectangle with this radius.
  int size = radius * 2;
  SurfacePtr disk = NewSurface(size, size);
  if (!disk) return nullptr;
  float r = static_cast<float>(radius);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      PutPixel(disk.get(), x, y, (Uint32{Channel(coverage)} << 24) | rgb);
    }
  }
  TexturePtr texture = TextureFromSurface(disk.get(), SDL_ScaleModeNearest);
  SDL_Texture* raw = texture.get();
  if (texture) corners_[key] = std::move(texture);
  return raw;
}

void SdlRenderDevice::FillRoundedRect(const PixelBox& box, float radius, Color color) {
  if (!(color.a > 0)) return;
  SDL_Rect rect = Snap(box);
  if (!Visible(rect)) return;
  int r = std::clamp(Px(radius), 0, std::min(rect.w, rect.h) / 2);
  SDL_Texture* corner = nullptr;
  if (r > 0) corner = CornerTexture(r, pretint_ ? RgbOf(color) : 0xFFFFFFu);
  if (!corner) {
    FillRect(box, color);
    return;
  }

  SDL_Renderer* renderer = renderer_.get();
  ModulateTexture(corner, pretint_ ? Color{1, 1, 1, color.a} : color);
  DrawCorners(corner, rect, r);
  const int x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w - r;

  // The middle column at full height, then the two side columns between the
  // corners; none overlaps another or a corner.
  SDL_Rect body[3] = {{x0 + r, y0, rect.w - 2 * r, rect.h},
                      {x0, y0 + r, r, rect.h - 2 * r},
                      {x1, y0 + r, r, rect.h - 2 * r}};
  SetFillColor(color);
  for (const SDL_Rect& part : body) {
    if (!Empty(part)) SDL_RenderFillRect(renderer, &part);
  }
}

void SdlRenderDevice::DrawCorners(SDL_Texture* corner, const SDL_Rect& rect, int r) {
  const int x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w - r, y1 = rect.y + rect.h - r;
  const SDL_Rect sources[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
  const SDL_Rect targets[4] = {{x0, y0, r, r}, {x1, y0, r, r}, {x0, y1, r, r}, {x1, y1, r, r}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_.get(), corner, &sources[i], &targets[i]);
}

SDL_Texture* SdlRenderDevice::RingTexture(int radius, int width, Uint32 rgb) {
  const auto key = std::make_tuple(radius, width, rgb);
  if (auto it = rings_.find(key); it != rings_.end()) return it->second.get();
  if (rings_.size() >= kMaxCornerTextures) rings_.clear();
  const int size = radius * 2;
  SurfacePtr ring = NewSurface(size, size);
  if (!ring) return nullptr;
  const float outer = static_cast<float>(radius), inner = outer - static_cast<float>(width);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - outer, dy = y + 0.5f - outer;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float coverage =
          std::clamp(outer - d + 0.5f, 0.0f, 1.0f) - std::clamp(inner - d + 0.5f, 0.0f, 1.0f);
      PutPixel(ring.get(), x, y, (Uint32{Channel(coverage)} << 24) | rgb);
    }
  }
  TexturePtr texture = TextureFromSurface(ring.get(), SDL_ScaleModeNearest);
  SDL_Texture* raw = texture.get();
  if (texture) rings_[key] = std::move(texture);
  return raw;
}

void SdlRenderDevice::StrokeRoundedRect(const PixelBox& box, float radius, float thickness,
                                        Color color) {
  if (!(color.a > 0)) return;
  SDL_Rect rect = Snap(box);
  if (!Visible(rect)) return;
  const int t = std::clamp(Px(thickness), 1, std::max(1, std::min(rect.w, rect.h) / 2));
  // The corners must be at least as wide as the line for the sides to meet them.
  const int r = std::clamp(Px(radius), t, std::max(t, std::min(rect.w, rect.h) / 2));
  SDL_Texture* corner = RingTexture(r, t, pretint_ ? RgbOf(color) : 0xFFFFFFu);
  if (!corner) {
    RenderDevice::StrokeRoundedRect(box, radius, thickness, color);
    return;
  }
  SDL_Renderer* renderer = renderer_.get();
  ModulateTexture(corner, pretint_ ? Color{1, 1, 1, color.a} : color);
  DrawCorners(corner, rect, r);
  const int x0 = rect.x, y0 = rect.y;
  const SDL_Rect sides[4] = {{x0 + r, y0, rect.w - 2 * r, t},
                             {x0 + r, y0 + rect.h - t, rect.w - 2 * r, t},
                             {x0, y0 + r, t, rect.h - 2 * r},
                             {x0 + rect.w - t, y0 + r, t, rect.h - 2 * r}};
  SetFillColor(color);
  for (const SDL_Rect& side : sides) {
    if (!Empty(side)) SDL_RenderFillRect(renderer, &side);
  }
}

TexturePtr SdlRenderDevice::TextureFromSurface(SDL_Surface* surface, SDL_ScaleMode scale) {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.get(), surface));
  if (!texture) return texture;
  // Always blended: opaque pictures fade through their alpha modulation too.
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), scale);
  return texture;
}

void SdlRenderDevice::ApplyClip() {
  SDL_RenderSetClipRect(renderer_.get(), clips_.empty() ? nullptr : &clips_.back());
}

void SdlRenderDevice::PushClip(const PixelBox& box) {
  int x0 = Px(box.x), y0 = Px(box.y);
  SDL_Rect rect{x0, y0, std::max(0, Px(box.x + box.width) - x0),
                std::max(0, Px(box.y + box.height) - y0)};
  if (!clips_.empty()) {
    SDL_Rect inner{};
    if (SDL_IntersectRect(&rect, &clips_.back(), &inner) == SDL_TRUE) {
      rect = inner;
    } else {
      rect = SDL_Rect{clips_.back().x, clips_.back().y, 0, 0};
    }
  }
  clips_.push_back(rect);
  ApplyClip();
}

void SdlRenderDevice::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

bool SdlRenderDevice::SaveScreenshot(const std::string& path) {
  if (inFrame_) {
    Log::Error("Screenshot asked for while a frame is drawn -> " + path);
    return false;
  }
  if (!hasFinishedFrame_) {
    Log::Error(std::string(window_ ? "No frame kept for a screenshot (CaptureNextFrame) -> "
                                   : "No finished frame to save -> ") +
               path);
    return false;
  }

  SDL_Surface* source = surface_.get();
  SurfacePtr readBack;
  if (window_) {
    readBack = NewSurface(frameWidth_, frameHeight_);
    if (!readBack) return false;
    SDL_Renderer* r = renderer_.get();
    SDL_SetRenderTarget(r, frameTexture_.get());
    int read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, readBack->pixels,
                                    readBack->pitch);
    SDL_SetRenderTarget(r, nullptr);
    // The texture is a whole frame of video memory; it goes once read.
    frameTexture_.reset();
    hasFinishedFrame_ = false;
    if (read != 0) {
      Log::Error("Cannot read the frame back -> " + path + " (" + SDL_GetError() + ")");
      return false;
    }
    source = readBack.get();
  }

  // Written under a temporary name of the app's one form and renamed, so no
  // torn PNG is left behind, and one a crash leaves is known as ours.
  const std::string temporary = Platform::TemporaryNameFor(path);
  std::string why;
  if (!WritePngFile(source, temporary, why)) {
    Log::Error("Cannot write screenshot -> " + path + " (" + why + ")");
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    Log::Error("Cannot write screenshot -> " + path + " (" + ec.message() + ")");
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace Platform::Sdl
