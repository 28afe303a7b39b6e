#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "backends/sdl/sdl_context.h"
#include "backends/sdl/sdl_font_cache.h"
#include "backends/sdl/sdl_handles.h"
#include "backends/sdl/sdl_texture_cache.h"
#include "backends/sdl/window_placement.h"
#include "platform/render.h"

namespace Platform::Sdl {

struct RenderOptions {
  std::string fontDir = FontCache::kDefaultFontDir;
  // Decoded pictures kept as textures (w * h * 4 bytes each); pictures are
  // decoded at about the size they are drawn, so a screen needs a few MB and
  // this holds several screens' worth: what browsing adds to the process
  // stays within it.
  std::size_t imageBudgetBytes = std::size_t{16} << 20;
  // Rasterised text lines kept as textures (a screenful is well under 1 MB).
  std::size_t textBudgetBytes = std::size_t{4} << 20;
};

// The renderer behind the UI, in a window or offscreen into a surface.
// Pictures are decoded on first draw, at the size drawn (halved as often as
// it stays at least that large), and kept under a budget; text lines are
// rasterised once in white and tinted when drawn.
class SdlRenderDevice final : public RenderDevice {
 public:
  // Below this (window units) the portrait layout cannot be read.
  static constexpr int kMinWindowWidth = Sdl::kMinWindowWidth;
  static constexpr int kMinWindowHeight = Sdl::kMinWindowHeight;
  // Larger than any taskbar or task switcher shows a window's icon.
  static constexpr int kMaxIconSide = 256;

  // A resizable window, never smaller than the minimum, with an accelerated, vsynced renderer, or
  // the software renderer when no accelerated one can be made. Throws std::runtime_error.
  static std::unique_ptr<SdlRenderDevice> CreateWindowed(const std::string& title, int width = 540,
                                                         int height = 960,
                                                         RenderOptions options = {});
  // The window where the placement says, maximised if it says so, with its
  // minimum size; its title bar is then kept on the display once the window
  // manager's frame is known.
  static std::unique_ptr<SdlRenderDevice> CreateWindowed(const std::string& title,
                                                         const WindowPlacement& placement,
                                                         RenderOptions options = {});
  // Renders into a surface of the given size; needs no display. Throws
  // std::runtime_error.
  static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height,
                                                          RenderOptions options = {});

  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  int OutputWidth() const override;
  int OutputHeight() const override;
  void BeginFrame(Color clear) override;
  void EndFrame() override;

  void FillRect(const PixelBox& box, Color color) override;
  void FillRoundedRect(const PixelBox& box, float radius, Color color) override;
  void StrokeRoundedRect(const PixelBox& box, float radius, float thickness, Color color) override;
  void DrawImage(const std::string& path, const PixelBox& dst, Color tint,
                 const PixelBox* src = nullptr, float rotationDeg = 0) override;
  ImageInfo GetImageInfo(const std::string& path) override;

  void PushClip(const PixelBox& box) override;
  void PopClip() override;

  TextMetrics MeasureText(std::string_view utf8, const FontStyle& style) override;
  void DrawText(std::string_view utf8, const FontStyle& style, float x, float y,
                Color color) override;

  bool SaveScreenshot(const std::string& path) override;
  // The next windowed frame is drawn into a texture as well, which the next
  // SaveScreenshot reads and frees; every other frame goes straight to the
  // window.
  void CaptureNextFrame() override { captureRequested_ = true; }

  bool IsOffscreen() const { return window_ == nullptr; }
  SDL_Window* window() const { return window_.get(); }
  // Sets the window's (and so the taskbar's) icon from a PNG, halved while
  // larger than kMaxIconSide (SDL keeps its own copy); false offscreen or
  // when the file cannot be read.
  bool SetWindowIcon(const std::string& path);
  SDL_Renderer* renderer() const { return renderer_.get(); }

  void SetImageBudget(std::size_t bytes) { images_.SetBudget(bytes); }
  void SetTextBudget(std::size_t bytes) { texts_.SetBudget(bytes); }
  TextureCacheStats ImageCacheStats() const { return images_.Stats(); }
  // Pictures decoded and text lines rasterised since creation.
  long ImageDecodeCount() const { return imageDecodes_; }
  long TextRasterCount() const { return textRasters_; }
  std::uint64_t FrameCount() const { return frame_; }

 private:
  SdlRenderDevice(SdlContext::Mode mode, const RenderOptions& options);

  // What is known about a file that failed to load, to notice when it
  // changes and to report it once.
  struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const std::string& path);

  // The picture's cache entry at a level (each level halves both sides),
  // decoded on first use; null when unreadable.
  const TextureCache::Entry* ImageTexture(const std::string& path, int level);
  // The most halvings that keep a picture at least the size of target.
  static int LevelFor(int width, int height, const SDL_Rect& target);
  static std::string LevelKey(const std::string& path, int level);
  // Picture sizes remembered at once (a size is a few bytes).
  static constexpr std::size_t kMaxKnownSizes = 8192;
  // A disk of the radius in the colour (0xRRGGBB), alpha its coverage.
  SDL_Texture* CornerTexture(int radius, Uint32 rgb);
  // A ring of the radius and width (pixels) in the colour, alpha its coverage.
  SDL_Texture* RingTexture(int radius, int width, Uint32 rgb);
  // The four quarters of a 2r-wide corner picture at the rectangle's corners.
  void DrawCorners(SDL_Texture* corner, const SDL_Rect& rect, int r);
  TextureCache::Entry* TextTexture(std::string_view utf8, const FontStyle& style, Color color);
  SDL_Texture* PlaceholderTexture();
  TexturePtr TextureFromSurface(SDL_Surface* surface, SDL_ScaleMode scale);
  void ApplyClip();
  void SetFillColor(Color color);
  // Whether a rectangle can touch a pixel of the output inside the clip.
  bool Visible(const SDL_Rect& rect) const;
  SDL_Rect OutputRect() const;

  // Declared first so that it outlives every SDL object below.
  SdlContext context_;
  WindowPtr window_;
  SurfacePtr surface_;  // offscreen target
  RendererPtr renderer_;
  // The software renderer blends plain textures much faster than colour
  // modulated ones, so it gets textures already in their colour.
  bool pretint_ = false;
  // A windowed frame asked for a screenshot is drawn into this texture and
  // then shown, so it can be read back after it was presented.
  TexturePtr frameTexture_;
  bool captureRequested_ = false;
  int frameWidth_ = 0;
  int frameHeight_ = 0;

  FontCache fonts_;
  TextureCache images_;
  TextureCache texts_;
  std::map<std::pair<int, Uint32>, TexturePtr> corners_;
  std::map<std::tuple<int, int, Uint32>, TexturePtr> rings_;
  TexturePtr placeholder_;
  std::unordered_map<std::string, FileStamp> failedImages_;
  std::unordered_map<std::string, ImageInfo> sizes_;  // pixel size by path
  std::set<std::string> reportedImages_;
  std::set<std::string> failedTexts_;
  std::vector<SDL_Rect> clips_;

  std::uint64_t frame_ = 0;
  bool inFrame_ = false;
  bool hasFinishedFrame_ = false;
  long imageDecodes_ = 0;
  long textRasters_ = 0;
};

}  // namespace Platform::Sdl
