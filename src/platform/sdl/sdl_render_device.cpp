#include "platform/sdl/sdl_render_device.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/png_header.h"
#include "platform/sdl/sdl_png_decoder.h"

namespace Platform::Sdl {
namespace {

// Corner textures kept at once; a UI uses a handful of radii per scale.
constexpr std::size_t kMaxCornerTextures = 32;
// Text lines that failed to rasterise, remembered so each is reported once.
constexpr std::size_t kMaxFailedTexts = 256;
constexpr int kPlaceholderSize = 32;
constexpr int kPlaceholderCell = 8;

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

// Pixel edge nearest to a coordinate; out-of-range values are pinned so the
// conversion is always defined.
int Px(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -1.0e7f, 1.0e7f)));
}

// Boxes snap to whole pixels so the pieces of a shape meet without seams or
// double-blended lines. Anything with a positive size keeps at least a pixel.
SDL_Rect Snap(const PixelBox& box) {
  int x0 = Px(box.x), y0 = Px(box.y);
  int x1 = Px(box.x + box.width), y1 = Px(box.y + box.height);
  if (box.width > 0 && x1 <= x0) x1 = x0 + 1;
  if (box.height > 0 && y1 <= y0) y1 = y0 + 1;
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

Uint32 RgbOf(Color c) {
  return (Uint32{Channel(c.r)} << 16) | (Uint32{Channel(c.g)} << 8) | Uint32{Channel(c.b)};
}

void ModulateTexture(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

SurfacePtr NewSurface(int width, int height) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

void PutPixel(SDL_Surface* surface, int x, int y, Uint32 argb) {
  auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
  reinterpret_cast<Uint32*>(row)[x] = argb;
}

}  // namespace

// Leaves window_, surface_ and renderer_ null. The factories fill them in and throw when they
// cannot, so a caller never receives a device without a renderer.
SdlRenderDevice::SdlRenderDevice(SdlContext::Mode mode, const RenderOptions& options)
    : context_(mode),
      fonts_(options.fontDir),
      images_(options.imageBudgetBytes),
      texts_(options.textBudgetBytes) {}

// Members are destroyed in reverse order of declaration: textures and caches first, then the
// renderer, the surface it draws into, the window, and context_ last. Moving the fields in the
// class changes this order, and a texture must not outlive its renderer.
SdlRenderDevice::~SdlRenderDevice() = default;

// Tries an accelerated renderer first and a software one second; only when both fail does it
// throw. The unique_ptr already owns the half-built device, so a throw at any step releases what
// was made before it.
std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateWindowed(const std::string& title,
                                                                 int width, int height,
                                                                 RenderOptions options) {
  if (width <= 0 || height <= 0) throw std::runtime_error("Window size must be positive");
  std::unique_ptr<SdlRenderDevice> device(new SdlRenderDevice(SdlContext::Mode::Windowed, options));

  device->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!device->window_) {
    throw std::runtime_error(std::string("Cannot create the window: ") + SDL_GetError());
  }
  SDL_SetWindowMinimumSize(device->window_.get(), kMinWindowWidth, kMinWindowHeight);

  device->renderer_.reset(SDL_CreateRenderer(
      device->window_.get(), -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  // Recorded before the software attempt, which also fills renderer_ and would make the test true.
  device->accelerated_ = device->renderer_ != nullptr;
  if (!device->renderer_) {
    Log::Warning(std::string("No accelerated renderer, drawing in software -> ") + SDL_GetError());
    device->renderer_.reset(SDL_CreateRenderer(device->window_.get(), -1,
                                               SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!device->renderer_) {
    throw std::runtime_error(std::string("Cannot create a renderer: ") + SDL_GetError());
  }

  SDL_RendererInfo info{};
  // Asks the renderer what it really is instead of relying on accelerated_, since pretint_ decides
  // how corner and ring textures are coloured. If the query fails, pretint_ stays false and colour
  // modulation is used.
  if (SDL_GetRendererInfo(device->renderer_.get(), &info) == 0) {
    Log::Info(std::string("Renderer -> ") + info.name);
    device->pretint_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  SDL_SetRenderDrawBlendMode(device->renderer_.get(), SDL_BLENDMODE_BLEND);
  return device;
}

// The software renderer writes straight into surface_, so a finished frame can be saved from there
// without reading anything back. surface_ is declared before renderer_ and therefore outlives it.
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
  SurfacePtr icon(IMG_Load(path.c_str()));
  if (!icon) {
    Log::Warning("Cannot read the window icon " + path + " -> " + IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_.get(), icon.get());
  return true;
}

// Inside a windowed frame this returns the size taken by BeginFrame, so a layout keeps one size
// even if the window is resized meanwhile. Between frames the renderer is asked afresh.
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

// For a window this is the size of the latest frame, and empty before the first BeginFrame, so
// Visible then rejects any shape drawn without a clip.
SDL_Rect SdlRenderDevice::OutputRect() const {
  if (surface_) return SDL_Rect{0, 0, surface_->w, surface_->h};
  return SDL_Rect{0, 0, frameWidth_, frameHeight_};
}

void SdlRenderDevice::BeginFrame(Color clear) {
  // A frame left open is finished and shown first, so its EndFrame work is not skipped.
  if (inFrame_) EndFrame();
  ++frame_;
  inFrame_ = true;
  clips_.clear();
  SDL_Renderer* r = renderer_.get();

  if (window_) {
    // The target goes back to the window before the size is queried, because SDL reports the size
    // of a target texture while one is set.
    SDL_SetRenderTarget(r, nullptr);
    SDL_GetRendererOutputSize(r, &frameWidth_, &frameHeight_);
    // A kept frame is only good until the next one is drawn.
    hasFinishedFrame_ = false;
    if (captureRequested_ && frameWidth_ > 0 && frameHeight_ > 0) {
      frameTexture_.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            frameWidth_, frameHeight_));
      if (frameTexture_) {
        // Without blending the copy in EndFrame replaces the window's pixels exactly, even where
        // the frame is translucent.
        SDL_SetTextureBlendMode(frameTexture_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frameTexture_.get(), SDL_ScaleModeNearest);
        SDL_SetRenderTarget(r, frameTexture_.get());
      } else {
        Log::Warning(std::string("Cannot keep the frame for a screenshot -> ") + SDL_GetError());
      }
    } else {
      frameTexture_.reset();
    }
    // Cleared even if the texture could not be made, so one request covers one frame and a failure
    // is not retried on each frame after it.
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
    // A captured frame has so far been drawn only into its texture; this copy puts it on the
    // window before presenting.
    if (frameTexture_) {
      SDL_SetRenderTarget(r, nullptr);
      SDL_RenderCopy(r, frameTexture_.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(r);
  } else {
    // SDL may still hold draw commands in a batch; the flush makes sure they have reached surface_
    // before anyone reads it.
    SDL_RenderFlush(r);
  }
  // The caches are trimmed after the present or flush, when the frame's draws no longer need their
  // textures.
  images_.Trim();
  texts_.Trim();
  inFrame_ = false;
  // Offscreen, each ended frame stays readable in surface_. In a window only a captured one does,
  // because the back buffer cannot be relied on after presenting.
  hasFinishedFrame_ = !window_ || frameTexture_ != nullptr;
}

// Testing the top clip is enough, since PushClip has already cut it to the ones beneath.
bool SdlRenderDevice::Visible(const SDL_Rect& rect) const {
  if (Empty(rect)) return false;
  SDL_Rect area = clips_.empty() ? OutputRect() : clips_.back();
  return SDL_HasIntersection(&rect, &area) == SDL_TRUE;
}

// Colour and blend mode are renderer state that lasts until changed, so this has to run before a
// group of fills.
void SdlRenderDevice::SetFillColor(Color color) {
  const Uint8 alpha = Channel(color.a);
  SDL_Renderer* r = renderer_.get();
  // Opaque fills replace what is beneath; the software renderer then fills
  // whole rows instead of blending pixel by pixel.
  SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
}

void SdlRenderDevice::FillRect(const PixelBox& box, Color color) {
  // Written as a negation so that a NaN alpha is dropped along with zero and negative ones.
  if (!(color.a > 0)) return;
  SDL_Rect rect = Snap(box);
  if (!Visible(rect)) return;
  SetFillColor(color);
  SDL_RenderFillRect(renderer_.get(), &rect);
}

// Returns a pointer the cache owns. A later call may empty the cache, so use it at once and do not
// store it. Null means the surface or texture could not be made; that is not remembered, and the
// next call tries again.
SDL_Texture* SdlRenderDevice::CornerTexture(int radius, Uint32 rgb) {
  const auto key = std::make_pair(radius, rgb);
  if (auto it = corners_.find(key); it != corners_.end()) return it->second.get();
  // The whole cache is dropped when full, with no tracking of use. With pretint_ each colour takes
  // its own entry, so many colours fill it sooner.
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
      // Coverage falls from 1 to 0 across one pixel around the edge, measured from pixel centres.
      // With radius 4, pixel (0, 0) is 4.95 from the centre and gets 0, (0, 2) is 3.81 away and
      // gets 0.69, and (1, 1) is 3.54 away and gets 0.96.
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
  const int x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w - r, y1 = rect.y + rect.h - r;
  const SDL_Rect sources[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
  const SDL_Rect targets[4] = {{x0, y0, r, r}, {x1, y0, r, r}, {x0, y1, r, r}, {x1, y1, r, r}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, corner, &sources[i], &targets[i]);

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

// Cached like CornerTexture, with the same limit and the same short-lived pointer, but the line
// width is part of the key.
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
      // The outer disk's coverage minus the inner one's. With radius 8 and width 2 the inner
      // radius is 6: a pixel 7 from the centre gets 1 - 0 = 1, one at 6 gets 1 - 0.5 = 0.5, and
      // one at 5 gets 1 - 1 = 0.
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
  const int x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w - r, y1 = rect.y + rect.h - r;
  const SDL_Rect sources[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
  const SDL_Rect targets[4] = {{x0, y0, r, r}, {x1, y0, r, r}, {x0, y1, r, r}, {x1, y1, r, r}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, corner, &sources[i], &targets[i]);
  const SDL_Rect sides[4] = {{x0 + r, y0, rect.w - 2 * r, t},
                             {x0 + r, y0 + rect.h - t, rect.w - 2 * r, t},
                             {x0, y0 + r, t, rect.h - 2 * r},
                             {x0 + rect.w - t, y0 + r, t, rect.h - 2 * r}};
  SetFillColor(color);
  for (const SDL_Rect& side : sides) {
    if (!Empty(side)) SDL_RenderFillRect(renderer, &side);
  }
}

// SDL copies the pixels, so the caller may free the surface straight after. Null when the texture
// cannot be made.
TexturePtr SdlRenderDevice::TextureFromSurface(SDL_Surface* surface, SDL_ScaleMode scale) {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.get(), surface));
  if (!texture) return texture;
  // Always blended: opaque pictures fade through their alpha modulation too.
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), scale);
  return texture;
}

SdlRenderDevice::FileStamp SdlRenderDevice::StampOf(const std::string& path) {
  std::error_code ec;
  FileStamp stamp;
  stamp.exists = std::filesystem::is_regular_file(path, ec);
  if (!stamp.exists) return stamp;
  stamp.size = std::filesystem::file_size(path, ec);
  stamp.modified = std::filesystem::last_write_time(path, ec);
  return stamp;
}

namespace {

// Each halving averages 2 x 2 pixels in premultiplied alpha, so edges against
// transparency keep their colour.
SurfacePtr HalfSize(SDL_Surface* from) {
  const int w = std::max(1, from->w / 2), h = std::max(1, from->h / 2);
  SurfacePtr to = NewSurface(w, h);
  if (!to) return to;
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min(2 * y, from->h - 1), y1 = std::min(2 * y + 1, from->h - 1);
    const auto* row0 =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y0 * from->pitch);
    const auto* row1 =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y1 * from->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, from->w - 1), x1 = std::min(2 * x + 1, from->w - 1);
      const Uint32 px[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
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
      const Uint32 half = a / 2;
      out[x] =
          ((a + 2) / 4) << 24 | ((r + half) / a) << 16 | ((g + half) / a) << 8 | ((b + half) / a);
    }
  }
  return to;
}

}  // namespace

int SdlRenderDevice::LevelFor(int width, int height, const SDL_Rect& target) {
  // Halve while the picture stays at least as large as it is drawn.
  int level = 0;
  while (level < kMaxImageLevel && (width >> (level + 1)) >= target.w &&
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

  DecodedPicture picture = DecodePngFile(path);
  SurfacePtr surface = std::move(picture.surface);
  TexturePtr texture;
  bool opaque = false;
  if (surface) {
    const SDL_PixelFormat* format = surface->format;
    opaque = format->Amask == 0 && !format->palette && !SDL_HasColorKey(surface.get());
    sizes_[path] = ImageInfo{surface->w, surface->h, true};
    if (level > 0) {
      SurfacePtr pixels(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      for (int i = 0; pixels && i < level; ++i) pixels = HalfSize(pixels.get());
      surface = std::move(pixels);
    }
  }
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
  entry.opaque = opaque;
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

void SdlRenderDevice::ApplyClip() {
  SDL_RenderSetClipRect(renderer_.get(), clips_.empty() ? nullptr : &clips_.back());
}

// Width and height come from converting both edges, not the size, so boxes that share an edge get
// clips that meet there without a gap or overlap. A negative size becomes zero.
void SdlRenderDevice::PushClip(const PixelBox& box) {
  int x0 = Px(box.x), y0 = Px(box.y);
  SDL_Rect rect{x0, y0, std::max(0, Px(box.x + box.width) - x0),
                std::max(0, Px(box.y + box.height) - y0)};
  if (!clips_.empty()) {
    SDL_Rect inner{};
    if (SDL_IntersectRect(&rect, &clips_.back(), &inner) == SDL_TRUE) {
      rect = inner;
    } else {
      // No overlap with the clip below: an empty rectangle is still pushed, so nothing inside it
      // is drawn and the matching PopClip removes the right entry.
      rect = SDL_Rect{clips_.back().x, clips_.back().y, 0, 0};
    }
  }
  clips_.push_back(rect);
  ApplyClip();
}

// An extra pop is ignored. The rectangle below is already fully intersected, so it can be applied
// again as it is.
void SdlRenderDevice::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

TextMetrics SdlRenderDevice::MeasureText(std::string_view utf8, const FontStyle& style) {
  TTF_Font* font = fonts_.Get(FontCache::PixelSize(style.sizePx), style.bold);
  if (!font) return TextMetrics{};
  TextMetrics metrics;
  metrics.lineHeight = static_cast<float>(TTF_FontHeight(font));
  if (utf8.empty()) return metrics;
  std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) metrics.width = static_cast<float>(w);
  return metrics;
}

TextureCache::Entry* SdlRenderDevice::TextTexture(std::string_view utf8, const FontStyle& style,
                                                  Color color) {
  const int pixelSize = FontCache::PixelSize(style.sizePx);
  std::string key = std::to_string(pixelSize);
  key += style.bold ? "b|" : "r|";
  key += utf8;
  // Tinted copies are keyed by colour and made from the white raster, so a
  // colour change never rasterises again.
  std::string tintKey;
  if (pretint_) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(RgbOf(color)));
    tintKey = hex + key;
    if (TextureCache::Entry* tinted = texts_.Find(tintKey, frame_)) {
      // The raster stays as long as a tint of it is drawn, ready for the next
      // colour.
      texts_.Find(key, frame_);
      return tinted;
    }
  }

  TextureCache::Entry* master = texts_.Find(key, frame_);
  if (!master) {
    if (failedTexts_.count(key)) return nullptr;
    TTF_Font* font = fonts_.Get(pixelSize, style.bold);
    if (!font) return nullptr;
    std::string text(utf8);
    // Rasterised once in white; the colour is applied when drawn.
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    TexturePtr texture;
    if (surface && !pretint_) texture = TextureFromSurface(surface.get(), SDL_ScaleModeNearest);
    if (!surface || (!pretint_ && !texture)) {
      if (failedTexts_.size() >= kMaxFailedTexts) failedTexts_.clear();
      failedTexts_.insert(key);
      Log::Warning("Cannot draw text -> " + text + " (" + SDL_GetError() + ")");
      return nullptr;
    }
    ++textRasters_;
    if (pretint_) {
      master = &texts_.InsertPixels(key, std::move(surface), frame_);
    } else {
      master = &texts_.Insert(key, std::move(texture), surface->w, surface->h, frame_);
    }
  }
  if (!pretint_) return master;

  // The white raster's coverage with the colour's channels.
  SDL_Surface* white = master->pixels.get();
  SurfacePtr tinted = NewSurface(white->w, white->h);
  if (!tinted) return nullptr;
  const Uint32 rgb = RgbOf(color);
  for (int y = 0; y < white->h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) +
                                                       y * white->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(tinted->pixels) + y * tinted->pitch);
    for (int x = 0; x < white->w; ++x) to[x] = (from[x] & 0xFF000000u) | rgb;
  }
  TexturePtr texture = TextureFromSurface(tinted.get(), SDL_ScaleModeNearest);
  if (!texture) return nullptr;
  return &texts_.Insert(tintKey, std::move(texture), white->w, white->h, frame_);
}

void SdlRenderDevice::DrawText(std::string_view utf8, const FontStyle& style, float x, float y,
                               Color color) {
  if (utf8.empty() || !(color.a > 0)) return;
  // A line that cannot reach the clip is neither looked up nor rasterised:
  // its box runs right from x, one line high.
  TTF_Font* font = fonts_.Get(FontCache::PixelSize(style.sizePx), style.bold);
  if (!font) return;
  const SDL_Rect reach{Px(x), Px(y), 1 << 24, TTF_FontHeight(font)};
  if (!Visible(reach)) return;
  TextureCache::Entry* entry = TextTexture(utf8, style, color);
  if (!entry) return;
  SDL_Rect target{Px(x), Px(y), entry->width, entry->height};
  if (!Visible(target)) return;
  ModulateTexture(entry->texture.get(), pretint_ ? Color{1, 1, 1, color.a} : color);
  SDL_RenderCopy(renderer_.get(), entry->texture.get(), nullptr, &target);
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

  // Written under a temporary name and renamed, so no torn PNG is left behind.
  std::string temporary = path + ".part";
  if (IMG_SavePNG(source, temporary.c_str()) != 0) {
    Log::Error("Cannot write screenshot -> " + path + " (" + IMG_GetError() + ")");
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
